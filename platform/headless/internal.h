// Shared by the files of the headless platform only.
#pragma once

#include <filesystem>
#include <string_view>

namespace lumidor::headless {

void ResetClock();
void ResetShell();
void ResetFiles();
void ResetFaults();
void ResetToolkit();
void ResetJournal();
void ResetTextRecord();
void ResetRecorderClaim();

// Moves the wall clock, the performance counter and the tick count on by whole
// seconds, as time passes while the program waits in a call.
void AdvanceClocks(int seconds);

// A path made absolute and normal, so that two spellings of one file or
// folder compare equal.
std::filesystem::path NormalPath(const std::filesystem::path& path);

// Adds a call to the journal once a test started it; a file's path is given
// relative to the journal's folder.
void Note(std::string_view call);
void NoteFile(std::string_view call, const std::filesystem::path& path);

} // namespace lumidor::headless
