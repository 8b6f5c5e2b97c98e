#include "ui/notification_icon.h"

#include "ui/control_layout.h"

namespace lumidor {
namespace {

// Only a recorder has the icon, and the shutdown removes it for good.
bool IconWanted(const App& app) {
    return app.recordingMode && !app.shutdownRan;
}

void StopRetrying(App& app) {
    if (app.iconRetryTimer == 0)
        return;
    platform::StopTimer(app.iconRetryTimer);
    app.iconRetryTimer = 0;
}

} // namespace

void KeepNotificationIcon(App& app) {
    if (IconWanted(app) && !platform::NotificationIconExists() &&
        platform::AddNotificationIcon(app.programFile, 0))
        platform::SetNotificationTooltip(ui::NotificationTooltip);

    if (!IconWanted(app) || platform::NotificationIconExists()) {
        StopRetrying(app);
        return;
    }
    if (app.iconRetryTimer == 0)
        app.iconRetryTimer = platform::StartTimer(NotificationIconRetryMilliseconds,
                                                  [&app] { KeepNotificationIcon(app); });
}

} // namespace lumidor
