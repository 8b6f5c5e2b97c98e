#include "app/lumidor.h"

#include "app/recording_watch.h"
#include "core/command_line.h"
#include "core/control_numbers.h"
#include "core/data_folder.h"
#include "core/date.h"
#include "history/ended_session.h"
#include "history/history.h"
#include "platform/drawing.h"
#include "platform/recorder_claim.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "recording/running_session.h"
#include "session/recording_session.h"
#include "settings/settings.h"
#include "ui/event_loop.h"
#include "ui/main_window.h"
#include "ui/window_callback.h"

#include <optional>

namespace lumidor {
namespace {

// The session's start, and what the user is told once the start has finished
// when the data folder cannot take the recorder's files.
void StartRecordingRun(App& app, const std::optional<FolderFailure>& foldersMissing) {
    const bool sessionStored = StartRecording(app);
    if (app.anotherRecorderRuns)
        return;
    app.dataFoldersMissing = foldersMissing.has_value();
    app.notices.recordingStart = RecordingStartFailure(app, foldersMissing, sessionStored);
}

// A viewing copy never keeps the claim: it takes it only to be sure that no
// recorder owns the running session it brings back.
void RecoverWhileNoRecorderRuns(const App& app) {
    if (platform::ClaimRecorder(app.DataFolder, std::chrono::milliseconds{0}) !=
        platform::RecorderClaim::Taken)
        return;
    RecoverEndedSession(app.DataFolder);
    platform::ReleaseRecorderClaim();
}

// The trim rewrites History.dat, which a recorder appends to: a viewing copy
// rewrites it only while it holds the claim, so that no append can come
// between the trim's read and its rename; otherwise a later start trims it. A
// recorder holds the claim anyway. Limits that were not read trim nothing.
void LoadHistory(const App& app) {
    bool claimed = false;
    if (!app.recordingMode && app.settingsRead)
        claimed = platform::ClaimRecorder(app.DataFolder, std::chrono::milliseconds{0}) ==
                  platform::RecorderClaim::Taken;
    LoadAndTrimHistory(app, app.settingsRead && (app.recordingMode || claimed));
    if (claimed)
        platform::ReleaseRecorderClaim();
}

} // namespace

void PrepareApp(App& app, const std::filesystem::path& programFile, std::string_view commandLine) {
    app.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
    app.ExportImage = MakeImage(ExportImageWidth, ExportImageHeight);
    app.ChartFont.reset(platform::LoadFont(ChartFontFamily, ChartFontPoints));

    app.programFile = programFile;
    app.programFolder = FolderPartOf(programFile);
    app.DataFolder = DataFolderFor(programFile);
    // Without the program's path the data folder would lie in the working
    // folder, which is never where the data lives.
    std::optional<FolderFailure> foldersMissing;
    if (!app.programFolder.empty())
        foldersMissing = CreateDataFolders(app.DataFolder);

    app.recordingMode = IsRecordingCommandLine(commandLine);
    if (app.recordingMode)
        StartRecordingRun(app, foldersMissing);
    else
        RecoverWhileNoRecorderRuns(app);
}

void RunStartedApp(App& app, Recorder& recorder) {
    // Without a window nothing else runs: no settings, timer or history, and
    // the run records no session.
    if (!BuildMainWindow(app, recorder)) {
        if (app.recordingMode && !app.endedSessionWaits)
            RemoveRunningSession(app.DataFolder);
        return;
    }

    // The three limits go into their fields before the history is trimmed to
    // the third of them; the fields bring values out of range to 1..100. A file
    // that cannot be read shows the defaults, which trim nothing.
    const std::optional<Limits> read = ReadSettings(app.DataFolder);
    const Limits limits = read.value_or(Limits{});
    platform::SetControlState(control::WeekLimitField, limits.calendarWeeks);
    platform::SetControlState(control::YearLimitField, limits.years);
    platform::SetControlState(control::HistoryLimitField, limits.historyItems);
    app.limitsAtStart = {platform::ControlState(control::WeekLimitField),
                         platform::ControlState(control::YearLimitField),
                         platform::ControlState(control::HistoryLimitField)};
    app.settingsRead = read.has_value();

    // Its first tick comes once the event loop waits, after the history step.
    app.timer = platform::StartTimer(1000, [&app, &recorder] {
        OnSessionTick(app, recorder);
        WatchRecording(app, recorder);
    });

    LoadHistory(app);
    if (app.recordingMode)
        ShowRunningSession(app);
    app.started = true;
    // An end of the Windows session that came, and was confirmed, during the start.
    if (app.endOfSessionWaits)
        RunShutdownSequence(app, recorder);
    TellRecordingStartFailure(app);

    RunEventLoop(app);
    // A quit message, or a failure to get the next message, ends the loop
    // without a close: the session and the settings must be kept all the same.
    if (!app.shutdownRan)
        RunShutdownSequence(app, recorder);
    // No minute is counted once the run is over.
    if (app.timer != 0) {
        platform::StopTimer(app.timer);
        app.timer = 0;
    }
}

int RunLumidor() {
    // The app owns the chart font, which goes with the run however it ends.
    App app;
    Recorder recorder;
    PrepareApp(app, platform::ProgramFilePath(), platform::CommandLineText());
    if (app.anotherRecorderRuns)
        platform::ShowRunningRecorder(app.DataFolder);
    else
        RunStartedApp(app, recorder);

    // Removes a notification icon still present and destroys the window.
    platform::ReleaseToolkit();
    platform::ReleaseRecorderClaim();
    return 0;
}

} // namespace lumidor
