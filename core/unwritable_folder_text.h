// The texts that tell the user that a folder cannot take the program's files:
// which folder, why in plain words where Windows said why, and what helps.
#pragma once

#include "core/data_folder.h"

#include <filesystem>
#include <string>

namespace lumidor {

// A recording start that could not create its folders or store its session.
std::string RecordingStartFailureText(const FolderFailure& failure);
// Minutes that have waited for their folder for several counted minutes in a row.
std::string RecordingStalledText(const FolderFailure& failure);
// A tick of "Laufzeiten aufzeichnen" refused, since nothing could be recorded there.
std::string AutostartRefusedText(const FolderFailure& failure);
// Limits changed in this run that could not be saved at the close; `failure`
// names the settings file.
std::string LimitsNotSavedText(const FolderFailure& failure);

} // namespace lumidor
