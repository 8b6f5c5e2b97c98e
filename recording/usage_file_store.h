// Storage of a usage record at the start of its file: the read that takes what
// the file holds, and the write that replaces the record in one step and keeps
// whatever lies beyond it.
#pragma once

#include "recording/usage_files.h"

#include <cstdint>
#include <filesystem>

namespace lumidor {

// What a read of a usage file found.
enum class FileRead : std::uint8_t {
    Missing,    // no such file (or no such folder): the record in memory stands
    Empty,      // a file of 0 bytes: the record in memory stands
    Read,       // its bytes replaced the record's
    Unreadable, // it exists but could not be read, so it must not be written over unseen
};

// The record becomes what the file holds; the bytes a short file lacks count
// as zero. Anything but Read leaves the record unchanged.
FileRead LoadRecord(const std::filesystem::path& path, WeekRecord& record);
FileRead LoadRecord(const std::filesystem::path& path, YearRecord& record);

// The record replaces the file's first bytes in one step, so a write cut
// short or a crash leaves the old record whole: a counter carrying into its
// next byte must never be stored half. A new file is exactly one record long;
// a longer one keeps its tail. No folder is created. False when the record may
// not have been stored.
bool StoreRecord(const std::filesystem::path& path, const WeekRecord& record);
bool StoreRecord(const std::filesystem::path& path, const YearRecord& record);

} // namespace lumidor
