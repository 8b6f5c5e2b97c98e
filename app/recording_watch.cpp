#include "app/recording_watch.h"

#include "core/failure_notice.h"
#include "core/unwritable_folder_text.h"
#include "platform/files.h"

namespace lumidor {

std::optional<FolderFailure> RecordingStartFailure(const App& app,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored) {
    if (folders)
        return folders;
    if (sessionStored)
        return std::nullopt;
    if (app.endedSessionWaits)
        return ProbeDataFolders(app.DataFolder);
    // A clock that gives no date stores no session; the folder is not to blame.
    if (app.currentSession.switchOn < 0)
        return std::nullopt;
    return FolderFailure{StripTrailingSeparators(app.DataFolder), platform::LastFileFailure()};
}

void TellRecordingStartFailure(App& app) {
    if (!app.notices.recordingStart)
        return;
    const FolderFailure failure = *app.notices.recordingStart;
    app.notices.recordingStart.reset();
    if (ShowFailureNotice(app, RecordingStartFailureText(failure)))
        app.notices.recordingTold = true;
}

void WatchRecording(App& app, const Recorder& recorder) {
    // The tick that counted a minute set the counter back to 0.
    if (!app.recordingMode || recorder.TickCounter != 0)
        return;
    FailureNotices& notices = app.notices;
    if (recorder.waitingWeekMinutes.empty() && recorder.waitingYearMinutes.empty()) {
        notices.minutesUnwritten = 0;
        return;
    }
    // Taken before the folders are tried, whose failure would replace it.
    const FolderFailure failure{StripTrailingSeparators(app.DataFolder),
                                platform::LastFileFailure()};
    if (app.dataFoldersMissing)
        app.dataFoldersMissing = CreateDataFolders(app.DataFolder).has_value();
    if (notices.minutesUnwritten < StalledMinutes)
        ++notices.minutesUnwritten;
    if (notices.minutesUnwritten < StalledMinutes || notices.recordingTold)
        return;
    // Ticks go on while the box is open; the flag keeps a second one away.
    if (ShowFailureNotice(app, RecordingStalledText(failure)))
        notices.recordingTold = true;
}

} // namespace lumidor
