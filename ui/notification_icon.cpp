#include "ui/notification_icon.h"

#include "ui/control_layout.h"

namespace lumidor {
namespace {

// Only a recorder has the icon, and the shutdown removes it for good.
bool IconWanted(const StartValues& start, const RunPhase& phase) {
    return start.recordingMode && !phase.shutdownRan;
}

void StopRetrying(RunPhase& phase) {
    if (phase.iconRetryTimer == 0)
        return;
    platform::StopTimer(phase.iconRetryTimer);
    phase.iconRetryTimer = 0;
}

} // namespace

void KeepNotificationIcon(const StartValues& start, RunPhase& phase) {
    if (IconWanted(start, phase) && !platform::NotificationIconExists() &&
        platform::AddNotificationIcon(start.programFile, 0))
        platform::SetNotificationTooltip(ui::NotificationTooltip);

    if (!IconWanted(start, phase) || platform::NotificationIconExists()) {
        StopRetrying(phase);
        return;
    }
    if (phase.iconRetryTimer == 0)
        phase.iconRetryTimer =
            platform::StartTimer(NotificationIconRetryMilliseconds,
                                 [&start, &phase] { KeepNotificationIcon(start, phase); });
}

} // namespace lumidor
