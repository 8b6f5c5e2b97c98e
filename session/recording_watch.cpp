#include "session/recording_watch.h"

#include "core/unwritable_folder_text.h"
#include "history/history_file.h"
#include "platform/files.h"
#include "platform/recorder_claim.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lumidor {
namespace {

FolderFailure HistoryFileFailure(const std::filesystem::path& dataFolder,
                                 platform::FileFailure why) {
    return {dataFolder / HistoryFileName, why, true};
}

} // namespace

std::optional<FolderFailure> RecordingStartFailure(const std::filesystem::path& dataFolder,
                                                   const RecordingSession& session,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored) {
    if (folders)
        return folders;
    if (session.waitsForClaim)
        return std::nullopt;
    if (session.sessionFileUnread) {
        if (std::optional<FolderFailure> probed = ProbeDataFolders(dataFolder))
            return probed;
    } else if (!sessionStored) {
        // A clock that gives no date stores no session; the folder is not to blame.
        if (session.current.switchOn < 0)
            return std::nullopt;
        return FolderFailure{StripTrailingSeparators(dataFolder), platform::LastFileFailure()};
    }
    // The folder takes files; History.dat itself may not (read-only, or held
    // by another program for good). A missing one is created by the first
    // append, not here.
    if (SessionsWaitForHistory(session.ended))
        return HistoryFileFailure(dataFolder, session.historyFailure);
    if (const std::optional<platform::FileFailure> refused =
            HistoryWriteRefusal(dataFolder / HistoryFileName))
        return HistoryFileFailure(dataFolder, *refused);
    return std::nullopt;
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
                    const Recorder& recorder, RecordingSession& session) {
    if (!start.recordingMode)
        return;
    watch.minutesUnwritten =
        std::min(StalledMinutes, watch.minutesUnwritten + std::exchange(session.unstoredEnds, 0));
    // The tick that counted a minute set the counter back to 0.
    if (recorder.TickCounter != 0)
        return;
    const bool minutesWait =
        !recorder.waitingWeekMinutes.empty() || !recorder.waitingYearMinutes.empty();
    const bool sessionsWait = SessionsWaitForHistory(session.ended);
    if (!session.waitsForClaim && !minutesWait && !sessionsWait) {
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
    std::string text;
    if (session.waitsForClaim) {
        const std::filesystem::path lockFile = platform::RecorderClaimFile(start.DataFolder);
        text = ClaimHeldText(lockFile, platform::ProgramsHoldingFile(lockFile));
    } else if (minutesWait) {
        text = RecordingStalledText(failure);
    } else {
        text = RecordingStalledText(HistoryFileFailure(start.DataFolder, session.historyFailure));
    }
    // Ticks go on while the box is open; the flag keeps a second one away.
    if (ShowFailureNotice(notices, text))
        notices.recordingTold = true;
}

} // namespace lumidor
