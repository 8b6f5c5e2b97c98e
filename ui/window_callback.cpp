#include "ui/window_callback.h"

#include "recording/retention.h"
#include "session/recording_session.h"
#include "settings/limits_at_end.h"
#include "settings/settings.h"
#include "ui/control_layout.h"
#include "ui/unsaved_limits.h"
#include "ui/window_scale.h"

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
    // Limits that are not all known leave the file as it is: a change of this
    // run is then not saved either.
    std::optional<platform::FileFailure> saveFailure = platform::FileFailure::Other;
    if (limits.toSave)
        saveFailure = SaveSettings(app.DataFolder, *limits.toSave);
    // The last step of a viewing copy's end.
    if (!app.recordingMode && limits.changed.Any() && saveFailure)
        TellUnsavedLimits(app, *saveFailure);
    EndRecording(app);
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
        // No failure notice may hold up the end of the Windows session.
        app.notices.sessionEnds = true;
        // Only a question: the end comes with the next message, or not at
        // all. Windows may end the process once it has the answer, so the
        // record goes to disk first; during the start, what the start stored
        // as the running session comes back at the next start.
        if (app.started)
            OnEndAsked(app, recorder);
        return 1;
    case platform::MessageEndSession:
        if (first == 0) {
            // Nothing ends: failure notices may come again.
            app.notices.sessionEnds = false;
            OnEndCancelled(app);
            return 0;
        }
        // Confirmed during the start: served as soon as the start has finished.
        if (!app.started)
            app.endOfSessionWaits = true;
        else if (!app.shutdownRan)
            RunShutdownSequence(app, recorder);
        return 0;
    case platform::MessagePowerBroadcast:
        // A sleep during the start shows as a gap at the first tick.
        if (!app.started)
            return std::nullopt;
        if (first == platform::PowerSuspend)
            OnSuspend(app);
        else if (first == platform::PowerResumeAutomatic || first == platform::PowerResumeSuspend)
            OnResume(app);
        return std::nullopt;
    case platform::MessageSysCommand: {
        if (!app.recordingMode)
            return std::nullopt;
        // Windows keeps its own bits in the lowest four: a double click on the
        // caption's icon closes with 0xF063.
        const std::uintptr_t command = first & platform::SysCommandMask;
        if (command == platform::SysCommandMinimize) {
            // No taskbar button while recording: the notification icon brings it back.
            platform::HideMainWindow();
            return 0;
        }
        if (command == platform::SysCommandClose) {
            // Yes lets the system send the close message, which ends the run.
            if (ConfirmClose())
                return std::nullopt;
            return 0;
        }
        return std::nullopt;
    }
    case platform::MessageDpiChanged:
        // The toolkit has taken the new scale; the controls follow it.
        if (platform::ControlExists(control::TabPanel))
            ui::LayOutForWindowDpi(app);
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace lumidor
