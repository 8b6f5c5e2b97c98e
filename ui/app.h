// The records of one run of the program, each owned by the layer that changes
// it. Only the start, the event loop and the window callback hold them all;
// every other function takes the records it works on.
#pragma once

#include "core/failure_notice.h"
#include "core/start_values.h"
#include "recording/recorder.h"
#include "reports/chart_surfaces.h"
#include "session/recording_session.h"
#include "session/recording_watch.h"
#include "settings/limits_at_end.h"
#include "ui/notification_icon.h"
#include "ui/run_phase.h"

namespace lumidor {

struct App {
    StartValues start;
    ChartSurfaces charts;
    Recorder recorder;
    RecordingSession session;
    RecordingWatch watch;
    LimitsAtStart limits;
    FailureNotices notices;
    RunPhase phase;
    IconTooltip tooltip;
};

} // namespace lumidor
