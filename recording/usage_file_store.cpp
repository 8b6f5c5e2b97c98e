#include "recording/usage_file_store.h"

#include "platform/files.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

// A longer file keeps what lies beyond its record. Tails beyond this are
// damage nobody reads; copying them every minute would cost more than it keeps.
constexpr std::uint64_t LongestKeptTail = 64 * 1024;

// The bytes after the record in an existing file: empty when there are none,
// no value when they exist but cannot be read or are too long to copy.
std::optional<std::vector<std::uint8_t>> TailBeyond(const std::filesystem::path& path,
                                                    std::size_t recordSize) {
    const platform::PathInfo info = platform::QueryPath(path);
    if (!info.exists || info.size <= recordSize)
        return std::vector<std::uint8_t>{};
    if (info.size - recordSize > LongestKeptTail)
        return std::nullopt;
    const platform::ScopedFile file(platform::OpenForReading(path));
    if (file == nullptr)
        return std::nullopt;
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(info.size - recordSize));
    const bool read = platform::SeekTo(file.get(), recordSize) &&
                      platform::ReadBytes(file.get(), tail.data(), tail.size()) == tail.size();
    if (!read)
        return std::nullopt;
    return tail;
}

// Writes the record at offset 0 in place, keeping any tail however long.
bool StoreRecordInPlace(const std::filesystem::path& path, std::span<const std::uint8_t> record) {
    platform::ScopedFile file(platform::OpenForReadingAndWriting(path));
    if (file == nullptr)
        return false;
    const bool written = platform::SeekTo(file.get(), 0) &&
                         platform::WriteBytes(file.get(), record.data(), record.size());
    // In place, a close that fails may leave the record unwritten.
    return platform::CloseFile(std::move(file)) && written;
}

bool StoreRecordBytes(const std::filesystem::path& path, std::span<const std::uint8_t> record) {
    std::optional<std::vector<std::uint8_t>> tail = TailBeyond(path, record.size());
    if (!tail) {
        if (platform::QueryPath(path).size > record.size() + LongestKeptTail)
            return StoreRecordInPlace(path, record);
        return false;
    }
    std::vector<std::uint8_t> bytes(record.begin(), record.end());
    bytes.insert(bytes.end(), tail->begin(), tail->end());
    return platform::ReplaceFileAtomically(path, bytes);
}

WeekRecordBytes Encode(const WeekRecord& record) {
    return EncodeWeekRecord(record);
}
YearRecordBytes Encode(const YearRecord& record) {
    return EncodeYearRecord(record);
}
WeekRecord Decode(const WeekRecordBytes& bytes) {
    return DecodeWeekRecord(bytes);
}
YearRecord Decode(const YearRecordBytes& bytes) {
    return DecodeYearRecord(bytes);
}

template <class Record>
FileRead LoadRecordBytes(const std::filesystem::path& path, Record& record) {
    const platform::ScopedFile file(platform::OpenForReading(path));
    if (file == nullptr)
        return platform::QueryPath(path).exists ? FileRead::Unreadable : FileRead::Missing;
    // The bytes a short file lacks are zero, those of an empty record: the
    // record in memory may still hold another week's or year's counters,
    // which are not this file's.
    auto bytes = Encode(Record{});
    const std::optional<std::uint64_t> length = platform::FileLength(file.get());
    const std::size_t count = platform::ReadBytes(file.get(), bytes.data(), bytes.size());
    // A read that stops short of the file's end failed; what it gave is not
    // what the file holds.
    if (!length || count < std::min<std::uint64_t>(*length, bytes.size()))
        return FileRead::Unreadable;
    if (count == 0)
        return FileRead::Empty;
    record = Decode(bytes);
    return FileRead::Read;
}

} // namespace

FileRead LoadRecord(const std::filesystem::path& path, WeekRecord& record) {
    return LoadRecordBytes(path, record);
}

FileRead LoadRecord(const std::filesystem::path& path, YearRecord& record) {
    return LoadRecordBytes(path, record);
}

bool StoreRecord(const std::filesystem::path& path, const WeekRecord& record) {
    return StoreRecordBytes(path, EncodeWeekRecord(record));
}

bool StoreRecord(const std::filesystem::path& path, const YearRecord& record) {
    return StoreRecordBytes(path, EncodeYearRecord(record));
}

} // namespace lumidor
