// What a recording run tells the user when its data folder cannot take its
// files: at the start, and when counted minutes or ended sessions keep waiting.
// The recorder runs on either way; what waits is stored once the folder, or
// History.dat, or the claim of the folder, takes it.
#pragma once

#include "core/data_folder.h"
#include "core/failure_notice.h"
#include "core/start_values.h"
#include "recording/recorder.h"
#include "session/recording_session.h"

#include <optional>

namespace lumidor {

// Counted minutes in a row that leave minutes waiting before the user hears of it.
inline constexpr int StalledMinutes = 5;

struct RecordingWatch {
    // A data folder was missing after the start's creation. Such folders are
    // made as soon as they can be, so the minutes waiting for them reach their
    // files; a folder that was there and went away is never made anew, so
    // that the one that comes back is written again.
    bool dataFoldersMissing = false;
    // Counted minutes in a row that left minutes or sessions waiting, each
    // session end that History.dat could not take counted as one of them.
    int minutesUnwritten = 0;
};

// Why a recording start cannot record, found by writing: the folders it could
// not create, else the sessions it could not store in Session.dat (where an
// earlier recorder's file could not be read, a probe file tells instead), else
// a History.dat that cannot be opened for writing or did not take the sessions
// an earlier recorder left. Nothing while the run waits for the claim: the
// folder is not written then, and a claim that stays held is told later.
std::optional<FolderFailure> RecordingStartFailure(const std::filesystem::path& dataFolder,
                                                   const RecordingSession& session,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored);

// Once the start has finished: tells of a failed recording start.
void TellRecordingStartFailure(FailureNotices& notices);

// After every tick of a recording run; the session ends since the last one
// that History.dat could not take count first. On a tick that counted a minute: makes the data
// folders that were missing at the start once they can be made, and once per run tells the user
// when minutes or sessions have waited for StalledMinutes counted minutes in a row: for their
// folder, for History.dat, or for the claim of the folder that something else holds. A folder that
// comes back is simply written again.
void WatchRecording(RecordingWatch& watch, FailureNotices& notices, const StartValues& start,
                    const Recorder& recorder, RecordingSession& session);

} // namespace lumidor
