#include "app/lumidor.h"

#include "core/command_line.h"
#include "core/control_numbers.h"
#include "core/data_folder.h"
#include "core/date.h"
#include "history/ended_session.h"
#include "history/history.h"
#include "platform/recorder_claim.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "reports/chart_surfaces.h"
#include "session/recording_session.h"
#include "session/recording_watch.h"
#include "settings/settings.h"
#include "ui/event_loop.h"
#include "ui/main_window.h"
#include "ui/notification_icon.h"
#include "ui/shutdown_sequence.h"

#include <optional>

namespace lumidor {
namespace {

// The session's start, and what the user is told once the start has finished
// when the data folder cannot take the recorder's files. False when another
// recorder runs; it was asked to show itself.
bool StartRecordingRun(App& app, const std::optional<FolderFailure>& foldersMissing) {
    const RecordingStart started = StartRecording(app.session, app.start.DataFolder);
    if (started == RecordingStart::AnotherRecorderRuns)
        return false;
    app.watch.dataFoldersMissing = foldersMissing.has_value();
    app.notices.recordingStart = RecordingStartFailure(
        app.start.DataFolder, app.session, foldersMissing, started == RecordingStart::Stored);
    return true;
}

// A viewing copy never keeps the claim: it takes it only to be sure that no
// recorder owns the sessions it brings back.
void RecoverWhileNoRecorderRuns(const std::filesystem::path& dataFolder) {
    if (platform::ClaimRecorder(dataFolder, std::chrono::milliseconds{0}) !=
        platform::RecorderClaim::Taken)
        return;
    RecoverEndedSessions(dataFolder);
    platform::ReleaseRecorderClaim();
}

// The trim rewrites History.dat, which a recorder appends to: a viewing copy
// rewrites it only while it holds the claim, so that no append can come
// between the trim's read and its rename; otherwise a later start trims it. A
// recorder holds the claim, unless it still waits for it. Limits that were not
// read trim nothing.
void LoadHistory(const StartValues& start, const LimitsAtStart& limits,
                 const RecordingSession& session) {
    bool claimed = false;
    if (!start.recordingMode && limits.read)
        claimed = platform::ClaimRecorder(start.DataFolder, std::chrono::milliseconds{0}) ==
                  platform::RecorderClaim::Taken;
    const bool recorderClaimed = start.recordingMode && !session.waitsForClaim;
    LoadAndTrimHistory(start.DataFolder, limits.read && (recorderClaimed || claimed));
    if (claimed)
        platform::ReleaseRecorderClaim();
}

// The three limits go into their fields before the history is trimmed to the
// third of them; the fields bring values out of range to 1..100. A file that
// cannot be read shows the defaults, which trim nothing.
LimitsAtStart LoadLimitFields(const std::filesystem::path& dataFolder) {
    const std::optional<Limits> read = ReadSettings(dataFolder);
    const Limits limits = read.value_or(Limits{});
    platform::SetControlState(control::WeekLimitField, limits.calendarWeeks);
    platform::SetControlState(control::YearLimitField, limits.years);
    platform::SetControlState(control::HistoryLimitField, limits.historyItems);
    return {{platform::ControlState(control::WeekLimitField),
             platform::ControlState(control::YearLimitField),
             platform::ControlState(control::HistoryLimitField)},
            read.has_value()};
}

} // namespace

bool PrepareApp(App& app, const std::filesystem::path& programFile, std::string_view commandLine) {
    MakeChartSurfaces(app.charts);

    app.start.programFile = programFile;
    app.start.programFolder = FolderPartOf(programFile);
    app.start.DataFolder = DataFolderFor(programFile);
    // Without the program's path the data folder would lie in the working
    // folder, which is never where the data lives.
    std::optional<FolderFailure> foldersMissing;
    if (!app.start.programFolder.empty())
        foldersMissing = CreateDataFolders(app.start.DataFolder);

    app.start.recordingMode = IsRecordingCommandLine(commandLine);
    if (app.start.recordingMode)
        return StartRecordingRun(app, foldersMissing);
    RecoverWhileNoRecorderRuns(app.start.DataFolder);
    return true;
}

void RunStartedApp(App& app) {
    // Without a window nothing else runs: no settings, timer or history, and
    // the run records no session.
    if (!BuildMainWindow(app)) {
        DropRunningSession(app.session, app.start);
        return;
    }

    app.limits = LoadLimitFields(app.start.DataFolder);

    // Its first tick comes once the event loop waits, after the history step.
    app.phase.timer = platform::StartTimer(1000, [&app] {
        OnSessionTick(app.session, app.start, app.recorder);
        WatchRecording(app.watch, app.notices, app.start, app.recorder, app.session);
        RenewTooltip(app.tooltip, app.start, app.recorder, CurrentDate());
    });

    LoadHistory(app.start, app.limits, app.session);
    if (app.start.recordingMode)
        ShowRunningSession(app.session);
    FinishStart(app.phase, app.notices);
    // An end of the Windows session that came, and was confirmed, during the start.
    if (app.phase.endOfSessionWaits)
        EndWithWindowsSession(app, *app.phase.endOfSessionWaits);
    TellRecordingStartFailure(app.notices);

    RunEventLoop(app);
    // A quit message, or a failure to get the next message, ends the loop
    // without a close: the session and the settings must be kept all the same.
    if (!app.phase.shutdownRan)
        RunShutdownSequence(app, SessionEnd::Closed);
    // No minute is counted once the run is over.
    if (app.phase.timer != 0) {
        platform::StopTimer(app.phase.timer);
        app.phase.timer = 0;
    }
}

int RunLumidor() {
    // The app owns the chart font, which goes with the run however it ends.
    App app;
    if (PrepareApp(app, platform::ProgramFilePath(), platform::CommandLineText()))
        RunStartedApp(app);

    // Removes a notification icon still present and destroys the window.
    platform::ReleaseToolkit();
    platform::ReleaseRecorderClaim();
    return 0;
}

} // namespace lumidor
