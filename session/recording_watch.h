// What a recording run tells the user when its data folder cannot take its
// files: at the start, and when counted minutes keep waiting in memory. The
// recorder runs on either way; its minutes wait until the folder takes them.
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
    // Counted minutes in a row that left minutes waiting for their files.
    int minutesUnwritten = 0;
};

// Why a recording start cannot record, found by writing: the folders it could
// not create, else the running session it could not store. Where an earlier
// recorder's session still holds that file, a probe file tells instead.
std::optional<FolderFailure> RecordingStartFailure(const std::filesystem::path& dataFolder,
                                                   const RecordingSession& session,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored);

// Once the start has finished: tells of a failed recording start.
void TellRecordingStartFailure(FailureNotices& notices);

// After every tick of a recording run. On a tick that counted a minute: makes
// the data folders that were missing at the start once they can be made, and
// once per run tells the user when minutes have waited for StalledMinutes
// counted minutes in a row. A folder that comes back is simply written again.
void WatchRecording(RecordingWatch& watch, FailureNotices& notices, const StartValues& start,
                    const Recorder& recorder);

} // namespace lumidor
