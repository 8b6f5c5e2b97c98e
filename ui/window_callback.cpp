#include "ui/window_callback.h"

#include "history/ended_session.h"
#include "history/history.h"
#include "platform/recorder_claim.h"
#include "recording/retention.h"
#include "settings/limits_at_end.h"
#include "settings/settings.h"
#include "ui/control_layout.h"

#include <limits>
#include <optional>

namespace lumidor {
namespace {

// The retention limit for a folder whose limit is not known: every file stays.
constexpr std::int32_t KeepEveryFile = std::numeric_limits<std::int32_t>::max();

// A limit field that could not be created has no value; its 0 would delete
// every usage file and be saved as a limit.
std::optional<std::int32_t> LimitFieldValue(int field) {
    if (!platform::ControlExists(field))
        return std::nullopt;
    return platform::ControlState(field);
}

// True when the user confirms that recording may end.
bool ConfirmClose() {
    return platform::ShowMessage(MessageTitle, ui::CloseQuestion, platform::MessageIcon::Warning,
                                 platform::MessageButtons::YesNoDefaultNo) ==
           platform::MessageAnswer::Yes;
}

} // namespace

void RunShutdownSequence(App& app, Recorder& recorder) {
    app.shutdownRan = true;
    // No minute may be counted once the end has begun.
    platform::StopTimer(app.timer);
    app.timer = 0;
    // A minute whose file was held at its count waits in memory; no later tick
    // will store it.
    StoreUnsavedRecords(app.DataFolder, recorder);
    if (platform::NotificationIconExists())
        platform::RemoveNotificationIcon();

    // The limits changed in this run, onto what Settings.ini holds now: another
    // copy may have saved its own since this run's start.
    const LimitsAtEnd limits = DecideLimitsAtEnd(app.limitsAtStart,
                                                 {LimitFieldValue(control::WeekLimitField),
                                                  LimitFieldValue(control::YearLimitField),
                                                  LimitFieldValue(control::HistoryLimitField)},
                                                 ReadSettings(app.DataFolder));
    // Each step runs even when the one before it failed.
    PruneUsageFiles(app.DataFolder, CurrentDate(),
                    limits.inForce.calendarWeeks.value_or(KeepEveryFile),
                    limits.inForce.years.value_or(KeepEveryFile));
    if (limits.toSave)
        SaveSettings(app.DataFolder, *limits.toSave);
    if (!app.recordingMode)
        return;
    // An earlier recorder's session goes before this one, as it began earlier.
    if (app.endedSessionWaits)
        app.endedSessionWaits = !RecoverEndedSession(app.DataFolder);
    AppendSession(app);
    // Nothing is counted any more: another recorder may start.
    if (app.sessionAppended)
        platform::ReleaseRecorderClaim();
}

std::optional<std::intptr_t> HandleWindowMessage(App& app, Recorder& recorder, unsigned message,
                                                 std::uintptr_t first, std::intptr_t) {
    switch (message) {
    case platform::MessageClose:
        // The toolkit then turns the close into the close event. Before the
        // start has finished, that event ends the run at once, and the end
        // steps shut it down.
        if (app.started)
            RunShutdownSequence(app, recorder);
        return std::nullopt;
    case platform::MessageQueryEndSession:
        // Windows may end the process once it has the answer; what the start
        // stored as the running session then comes back at the next start.
        if (!app.started) {
            app.endOfSessionWaits = true;
            return 1;
        }
        RunShutdownSequence(app, recorder);
        return 1;
    case platform::MessageSysCommand:
        if (!app.recordingMode)
            return std::nullopt;
        if (first == platform::SysCommandMinimize) {
            // No taskbar button while recording: the notification icon brings it back.
            platform::HideMainWindow();
            return 0;
        }
        if (first == platform::SysCommandClose) {
            // Yes lets the system send the close message, which ends the run.
            if (ConfirmClose())
                return std::nullopt;
            return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace lumidor
