#include "session/recording_watch.h"

#include "core/unwritable_folder_text.h"
#include "platform/files.h"

namespace lumidor {

std::optional<FolderFailure> RecordingStartFailure(const std::filesystem::path& dataFolder,
                                                   const RecordingSession& session,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored) {
    if (folders)
        return folders;
    if (sessionStored)
        return std::nullopt;
    if (session.endedSessionWaits)
        return ProbeDataFolders(dataFolder);
    // A clock that gives no date stores no session; the folder is not to blame.
    if (session.current.switchOn < 0)
        return std::nullopt;
    return FolderFailure{StripTrailingSeparators(dataFolder), platform::LastFileFailure()};
}

void TellRecordingStartFailure(FailureNotices& notices) {
    if (!notices.recordingStart)
        return;
    const FolderFailure failure = *notices.recordingStart;
    notices.recordingStart.reset();
    if (ShowFailureNotice(notices, RecordingStartFailureText(failure)))
        notices.recordingTold = true;
}

void WatchRecording(RecordingWatch& watch, FailureNotices& notices, const StartValues& start,
                    const Recorder& recorder) {
    // The tick that counted a minute set the counter back to 0.
    if (!start.recordingMode || recorder.TickCounter != 0)
        return;
    if (recorder.waitingWeekMinutes.empty() && recorder.waitingYearMinutes.empty()) {
        watch.minutesUnwritten = 0;
        return;
    }
    // Taken before the folders are tried, whose failure would replace it.
    const FolderFailure failure{StripTrailingSeparators(start.DataFolder),
                                platform::LastFileFailure()};
    if (watch.dataFoldersMissing)
        watch.dataFoldersMissing = CreateDataFolders(start.DataFolder).has_value();
    if (watch.minutesUnwritten < StalledMinutes)
        ++watch.minutesUnwritten;
    if (watch.minutesUnwritten < StalledMinutes || notices.recordingTold)
        return;
    // Ticks go on while the box is open; the flag keeps a second one away.
    if (ShowFailureNotice(notices, RecordingStalledText(failure)))
        notices.recordingTold = true;
}

} // namespace lumidor
