// Where a run stands between its start and its end, and the timers that the
// start begins and the shutdown ends.
#pragma once

#include "core/failure_notice.h"
#include "platform/toolkit.h"

#include <optional>

namespace lumidor {

struct RunPhase {
    // Set once the start sequence has finished. A close or an end of the
    // Windows session that comes before must not shut down a half-built run:
    // its limit fields would not hold the loaded limits yet.
    bool started = false;
    // The Windows session ended, in this way, while the run was starting; the
    // shutdown runs as soon as the start has finished.
    std::optional<platform::SessionEndKind> endOfSessionWaits;
    // Set by the shutdown sequence; an event loop that ended without it runs it then.
    bool shutdownRan = false;
    // The question whether recording may end is open (ui/close_question.h).
    bool closeQuestionOpen = false;
    // The one-second timer of the run.
    platform::TimerId timer = 0;
    // Asks for a notification icon that the notification area did not take.
    platform::TimerId iconRetryTimer = 0;
};

// The start has finished: closes and failure notices are served from now on.
inline void FinishStart(RunPhase& phase, FailureNotices& notices) {
    phase.started = true;
    notices.starting = false;
}

} // namespace lumidor
