// The notification icon of a recording run. Without it a hidden recorder can
// be neither shown nor ended, so the run wants it from its start until the
// shutdown begins, also when the notification area does not take it at once:
// at logon the taskbar may not be ready, and a restarted Explorer has to be
// given every icon again.
#pragma once

#include "core/start_values.h"
#include "ui/run_phase.h"

namespace lumidor {

// How often a missing icon is asked for again.
inline constexpr unsigned NotificationIconRetryMilliseconds = 5000;

// Adds the icon with its tooltip when the run wants it and it is missing.
// While the notification area refuses it, a timer asks again every few
// seconds; the timer ends once the icon is there or no longer wanted. Called
// at start, when the taskbar was created anew, and by that timer.
void KeepNotificationIcon(const StartValues& start, RunPhase& phase);

} // namespace lumidor
