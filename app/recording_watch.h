// What a recording run tells the user when its data folder cannot take its
// files: at the start, and when counted minutes keep waiting in memory. The
// recorder runs on either way; its minutes wait until the folder takes them.
#pragma once

#include "core/app.h"
#include "core/data_folder.h"
#include "recording/recorder.h"

#include <optional>

namespace lumidor {

// Counted minutes in a row that leave minutes waiting before the user hears of it.
inline constexpr int StalledMinutes = 5;

// Why a recording start cannot record, found by writing: the folders it could
// not create, else the running session it could not store. Where an earlier
// recorder's session still holds that file, a probe file tells instead.
std::optional<FolderFailure> RecordingStartFailure(const App& app,
                                                   const std::optional<FolderFailure>& folders,
                                                   bool sessionStored);

// Once the start has finished: tells of a failed recording start.
void TellRecordingStartFailure(App& app);

// After every tick of a recording run. On a tick that counted a minute: makes
// the data folders that were missing at the start once they can be made, and
// once per run tells the user when minutes have waited for StalledMinutes
// counted minutes in a row. A folder that comes back is simply written again.
void WatchRecording(App& app, const Recorder& recorder);

} // namespace lumidor
