#include "ui/shutdown_sequence.h"

#include "core/control_numbers.h"
#include "recording/retention.h"
#include "settings/limits_at_end.h"
#include "settings/settings.h"
#include "ui/unsaved_limits.h"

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

// How a session ends with the Windows session: an installer's or update's
// request to close ends the program, not Windows.
SessionEnd SessionEndOf(platform::SessionEndKind kind) {
    switch (kind) {
    case platform::SessionEndKind::LogOff:
        return SessionEnd::LogOff;
    case platform::SessionEndKind::CloseApp:
        return SessionEnd::Closed;
    case platform::SessionEndKind::ShutDown:
        break;
    }
    return SessionEnd::ShutDown;
}

} // namespace

void RunShutdownSequence(App& app, SessionEnd end) {
    app.phase.shutdownRan = true;
    // No minute may be counted once the end has begun.
    platform::StopTimer(app.phase.timer);
    app.phase.timer = 0;
    // A minute whose file was held at its count waits in memory; no later tick
    // will store it.
    StoreUnsavedRecords(app.start.DataFolder, app.recorder);
    if (platform::NotificationIconExists())
        platform::RemoveNotificationIcon();

    // The limits changed in this run, onto what Settings.ini holds now: another
    // copy may have saved its own since this run's start.
    const LimitsAtEnd limits = DecideLimitsAtEnd(app.limits.shown,
                                                 {LimitFieldValue(control::WeekLimitField),
                                                  LimitFieldValue(control::YearLimitField),
                                                  LimitFieldValue(control::HistoryLimitField)},
                                                 ReadSettings(app.start.DataFolder));
    // Each step runs even when the one before it failed.
    PruneUsageFiles(app.start.DataFolder, CurrentDate(),
                    limits.inForce.calendarWeeks.value_or(KeepEveryFile),
                    limits.inForce.years.value_or(KeepEveryFile));
    // Limits that are not all known leave the file as it is: a change of this
    // run is then not saved either.
    std::optional<platform::FileFailure> saveFailure = platform::FileFailure::Other;
    if (limits.toSave)
        saveFailure = SaveSettings(app.start.DataFolder, *limits.toSave);
    // The last step of a viewing copy's end.
    if (!app.start.recordingMode && limits.changed.Any() && saveFailure)
        TellUnsavedLimits(app.notices, app.start.DataFolder, *saveFailure);
    EndRecording(app.session, app.start, app.recorder, end);
}

void EndWithWindowsSession(App& app, platform::SessionEndKind kind) {
    if (!app.phase.shutdownRan)
        RunShutdownSequence(app, SessionEndOf(kind));
    if (kind == platform::SessionEndKind::CloseApp)
        platform::EndEventLoop();
}

} // namespace lumidor
