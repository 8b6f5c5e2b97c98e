// Paths of any length for the file functions of Windows. Most of them refuse a
// path of MAX_PATH characters or more (a folder of 248) unless the system
// allows long paths and the program declares it takes them; in the \\?\ form
// they take any length on every system. That form reaches the file system as
// it is, so it must be a full path with backslashes only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumidor::win32 {

// The path as a file function takes it: unchanged while it is short, else
// made full and given the \\?\ form (\\?\UNC\ for a share).
std::wstring FileSystemPath(const std::filesystem::path& path);

// The path in a form of fewer than MAX_PATH characters, for the functions
// that take no longer one in any form (a shell link, some icon readers):
// unchanged while it is short, else its short (8.3) form, which names the same
// file. None where the system keeps no short form that short.
std::optional<std::wstring> ShortEnoughPath(const std::filesystem::path& path);

} // namespace lumidor::win32
