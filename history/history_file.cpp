/*
 * Reads, appends to and rewrites a file of fixed-size history records, and answers small questions
 * about that file. ReadHistoryTail seeks close to the end and keeps only the newest whole records
 * in a buffer it trims as it reads. LastSwitchOff builds on ReadHistoryTail with a keep of 1.
 * AppendHistoryRecord writes at the last whole-record boundary. ReplaceHistoryFile encodes every
 * record and hands the bytes to an atomic replace. No state is kept between calls, and every
 * opening is closed by ScopedFile when its function returns.
 */
#include "history/history_file.h"

#include "platform/files.h"

#include <array>

namespace lumidor {
namespace {

// Each read asks for this many bytes, so the buffer holds at most keep records and a trailing
// piece, plus one block just before it is trimmed.
constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

std::optional<HistoryTail> ReadHistoryTail(const std::filesystem::path& file, std::size_t keep) {
    const platform::ScopedFile opened(platform::OpenForReading(file));
    if (opened == nullptr)
        return std::nullopt;

    // Start at the first record that can survive; without a length, at the start.
    const std::optional<std::uint64_t> length = platform::FileLength(opened.get());
    std::uint64_t skippedRecords = 0;
    if (length) {
        // For example, a file of 1000 whole records with keep 10 skips 990 records and seeks
        // straight to the 991st.
        const std::uint64_t whole = *length / HistoryRecordSize;
        if (whole > keep)
            skippedRecords = whole - keep;
    }
    // If the seek fails, reading starts from the beginning; the trimming in the loop still arrives
    // at the same newest records, only more slowly.
    if (!platform::SeekTo(opened.get(), skippedRecords * HistoryRecordSize)) {
        skippedRecords = 0;
        platform::SeekTo(opened.get(), 0);
    }

    // Reads to the end in large blocks and keeps only the newest bytes. A read
    // that fails looks like the end, so the position tells the two apart.
    std::uint64_t position = skippedRecords * HistoryRecordSize;
    std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t> block(BlockSize);
    // ReadBytes returns 0 both at the end and on an error, so either one ends the loop.
    while (const std::size_t got = platform::ReadBytes(opened.get(), block.data(), block.size())) {
        position += got;
        kept.insert(kept.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
        const std::size_t whole = kept.size() / HistoryRecordSize;
        // With keep 1 and 2.5 records buffered, whole is 2: one record is dropped and counted,
        // which leaves 1.5 records.
        if (whole > keep) {
            const std::size_t drop = whole - keep;
            kept.erase(kept.begin(),
                       kept.begin() + static_cast<std::ptrdiff_t>(drop * HistoryRecordSize));
            skippedRecords += drop;
        }
    }

    HistoryTail tail;
    const std::size_t whole = kept.size() / HistoryRecordSize;
    // Skipped and kept records together give the file's whole-record count without decoding them
    // all.
    tail.recordCount = skippedRecords + whole;
    // A leftover shorter than a record is reported but never decoded.
    tail.trailingPiece = kept.size() % HistoryRecordSize != 0;
    // An unknown length always gives false; comparing with >= also accepts a file that grew while
    // it was read.
    tail.readToEnd = length.has_value() && position >= *length;
    tail.newest.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i)
        tail.newest.push_back(DecodeHistoryRecord(kept.data() + i * HistoryRecordSize));
    return tail;
}

bool ReplaceHistoryFile(const std::filesystem::path& file, std::span<const HistoryRecord> records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * HistoryRecordSize);
    for (const HistoryRecord& record : records) {
        const auto encoded = EncodeHistoryRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    // Zero records give zero bytes, so the file is replaced by an empty one.
    return platform::ReplaceFileAtomically(file, bytes);
}

AppendOutcome AppendHistoryRecord(const std::filesystem::path& file, const HistoryRecord& record) {
    // Once flushed the record is on disk; a failing close changes nothing.
    const platform::ScopedFile opened(platform::OpenForReadingAndWriting(file));
    if (opened == nullptr)
        return AppendOutcome::NotWritten;
    const std::optional<std::uint64_t> length = platform::FileLength(opened.get());
    const auto encoded = EncodeHistoryRecord(SessionToStore(record));
    // A length of 3 whole records plus a 5-byte piece seeks to the end of record 3, so the new
    // record overwrites the piece. An unknown length writes nothing.
    if (!length || !platform::SeekTo(opened.get(), *length - *length % HistoryRecordSize) ||
        !platform::WriteBytes(opened.get(), encoded.data(), encoded.size()))
        return AppendOutcome::NotWritten;
    // A failed flush is reported apart from a failed write, because the bytes are already in the
    // file and appending them again would duplicate the record.
    return platform::FlushFile(opened.get()) ? AppendOutcome::Stored
                                             : AppendOutcome::WrittenNotFlushed;
}

} // namespace lumidor

namespace lumidor {

bool FlushHistoryFile(const std::filesystem::path& file) {
    const platform::ScopedFile opened(platform::OpenExistingForReadingAndWriting(file));
    // Only an existing file is opened, so a missing file gives false and is never created.
    return opened != nullptr && platform::FlushFile(opened.get());
}

std::optional<platform::FileFailure> HistoryWriteRefusal(const std::filesystem::path& file) {
    // A missing file is checked first because the open below never creates one.
    if (!platform::QueryPath(file).exists)
        return std::nullopt;
    const platform::ScopedFile opened(platform::OpenExistingForReadingAndWriting(file));
    if (opened == nullptr)
        return platform::LastFileFailure();
    return std::nullopt;
}

std::optional<DateValue> LastSwitchOff(const std::filesystem::path& file) {
    const std::optional<HistoryTail> tail = ReadHistoryTail(file, 1);
    if (!tail)
        return platform::QueryPath(file).exists ? std::nullopt
                                                : std::optional<DateValue>(InvalidDate);
    // When the read stopped early, the last record seen may not be the last one in the file.
    if (!tail->readToEnd)
        return std::nullopt;
    // An empty file, or one holding only a piece, gives InvalidDate.
    return tail->newest.empty() ? InvalidDate : tail->newest.back().switchOff;
}

} // namespace lumidor
