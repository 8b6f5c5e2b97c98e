// "History.dat": 8-byte records, oldest first, nothing else. A file cut short
// by a crash may end in a piece of fewer than 8 bytes; it belongs to no record.
#pragma once

#include "core/history_record.h"
#include "platform/files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lumidor {

inline constexpr std::string_view HistoryFileName = "History.dat";

struct HistoryTail {
    // The newest records, at most as many as asked for, oldest first.
    std::vector<HistoryRecord> newest;
    // Whole records in the file.
    std::uint64_t recordCount = 0;
    bool trailingPiece = false;
    // False when a read failed before the end of the file, or its length is
    // unknown: the counts then cover only what was read.
    bool readToEnd = false;
};

// Only the newest records are read and decoded, so a huge file costs no more
// than a small one. Empty optional when the file cannot be opened.
std::optional<HistoryTail> ReadHistoryTail(const std::filesystem::path& file, std::size_t keep);

// Replaces the whole file with these records in one step. False when it could
// not; the old file then stays whole.
bool ReplaceHistoryFile(const std::filesystem::path& file, std::span<const HistoryRecord> records);

enum class AppendOutcome {
    NotWritten,
    // The bytes are in the file, but the flush that would put them on disk
    // failed: the record must not be appended again, and a running session
    // file that holds the same session must stay until a later start finds the
    // record in place (or brings the session back).
    WrittenNotFlushed,
    Stored, // written and flushed: a running session file of it may go
};

// Writes the record after the last whole record, over a trailing piece, so the
// records after it stay aligned; creates the file when it is missing. A
// switch-off before the switch-on is stored as the switch-on.
AppendOutcome AppendHistoryRecord(const std::filesystem::path& file, const HistoryRecord& record);

// Makes the bytes of an existing file durable, also those an earlier append
// wrote without being able to flush them. False when they may not be; a
// missing file is not created.
bool FlushHistoryFile(const std::filesystem::path& file);

// Why an existing file cannot be opened for writing; nothing when it can, or
// when it is missing (it is not created).
std::optional<platform::FileFailure> HistoryWriteRefusal(const std::filesystem::path& file);

// The switch-off of the last whole record; InvalidDate for a missing or empty
// file. Nothing when the file exists but could not be read to its end.
std::optional<DateValue> LastSwitchOff(const std::filesystem::path& file);

} // namespace lumidor
