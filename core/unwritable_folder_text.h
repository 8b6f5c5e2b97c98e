// The texts that tell the user that a folder cannot take the program's files:
// which folder, why in plain words where Windows said why, and what helps.
#pragma once

#include "core/data_folder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor {

// The sentence of why a folder or file cannot be written, with its leading
// blank; empty where Windows named no reason a user could act on.
std::string_view FailureReasonText(platform::FileFailure why);

// A recording start that could not create its folders or store its session,
// or that cannot write History.dat (a failure that names a file).
std::string RecordingStartFailureText(const FolderFailure& failure);
// Minutes that have waited for their folder for several counted minutes in a
// row, or sessions that have waited for History.dat as long (a failure that
// names a file).
std::string RecordingStalledText(const FolderFailure& failure);
// Minutes that have waited for several counted minutes in a row while another
// program holds the recorder's lock file open; `holders` names the programs
// where the system does.
std::string ClaimHeldText(const std::filesystem::path& lockFile,
                          const std::vector<std::string>& holders);
// A tick of "Laufzeiten aufzeichnen" refused, since nothing could be recorded there.
std::string AutostartRefusedText(const FolderFailure& failure);
// Limits changed in this run that could not be saved at the close; `failure`
// names the settings file.
std::string LimitsNotSavedText(const FolderFailure& failure);

} // namespace lumidor
