// The data folder "Data" beside the program file, never in the working folder,
// so a start through the Startup shortcut finds the same data as one by hand.
#pragma once

#include "platform/files.h"

#include <filesystem>
#include <optional>

namespace lumidor {

// The folder part of a path up to and including its last "\" or "/" (both
// kinds count on Windows); empty when it has none. For the program file, its
// folder with a trailing separator.
std::filesystem::path FolderPartOf(const std::filesystem::path& path);
// FolderPartOf(programFile) + "Data" with a trailing separator.
std::filesystem::path DataFolderFor(const std::filesystem::path& programFile);

// Trailing backslashes, slashes and spaces removed, for creating a folder.
std::filesystem::path StripTrailingSeparators(const std::filesystem::path& path);

// A folder the program cannot write to, and why; or, where `file` says so, a
// file in the data folder (History.dat) that the folder would take.
struct FolderFailure {
    std::filesystem::path folder;
    platform::FileFailure why = platform::FileFailure::Other;
    bool file = false;
    friend bool operator==(const FolderFailure&, const FolderFailure&) = default;
};

// Creates the data folder, then "Weeks" and "Months" in it. Existing folders
// are kept; no parent folder is created. Gives the first of the three that is
// no folder afterwards, with the reason its creation failed.
std::optional<FolderFailure> CreateDataFolders(const std::filesystem::path& dataFolder);

// Whether the program can store its files: creates the three folders where
// they are missing, then writes a small file into each and removes it again.
// Only a write tells the truth; attributes and access lists do not on shares
// and write-protected media. Gives the first folder that refused, and why.
std::optional<FolderFailure> ProbeDataFolders(const std::filesystem::path& dataFolder);

std::filesystem::path WeeksFolder(const std::filesystem::path& dataFolder);
std::filesystem::path MonthsFolder(const std::filesystem::path& dataFolder);

} // namespace lumidor
