/*
 * Keeps a small file of session-end notes, one fixed-size record per switch-on, held in memory as
 * a map. ReadSessionEnds parses the whole file, passes over malformed records and flags the
 * damage. NoteSessionEnd and KeepSessionEndsFrom each read the file, change the map and rewrite
 * everything through Write, which replaces the file atomically. When a file exists but cannot be
 * read, it is reported unreadable and both writers refuse, so notes the program has not seen are
 * never written over.
 */
#include "history/session_ends.h"

#include "core/bytes.h"
#include "platform/files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumidor {
namespace {

// A file longer than any the program writes is foreign: it is not read whole.
constexpr std::uint64_t LongestFile = 1u << 20;

std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / SessionEndsFileName;
}

std::optional<SessionEnd> EndFromByte(std::uint8_t value) {
    // Only 1 through LastSessionEnd map to an end; 0 or a larger byte marks the record as
    // malformed.
    if (value == 0 || value > static_cast<std::uint8_t>(LastSessionEnd))
        return std::nullopt;
    return static_cast<SessionEnd>(value);
}

bool Write(const std::filesystem::path& dataFolder, const std::map<DateValue, SessionEnd>& ends) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(ends.size() * SessionEndRecordSize);
    for (const auto& [switchOn, end] : ends) {
        std::array<std::uint8_t, SessionEndRecordSize> record{};
        // The map yields ascending switch-ons, so records are written in that order. Bytes 5 to 7
        // stay zero from the value-initialised array, which ReadSessionEnds requires.
        StoreInt32(record.data(), switchOn);
        record[4] = static_cast<std::uint8_t>(end);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return platform::ReplaceFileAtomically(FileIn(dataFolder), bytes);
}

} // namespace

SessionEnds ReadSessionEnds(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = FileIn(dataFolder);
    const platform::ScopedFile file(platform::OpenForReading(path));
    if (file == nullptr)
        return {!platform::QueryPath(path).exists, false, {}};
    const std::optional<std::uint64_t> length = platform::FileLength(file.get());
    if (!length)
        return {false, false, {}};
    SessionEnds notes;
    // An oversized file stays readable but yields no notes, so the next write replaces it with
    // only the new notes.
    if (*length > LongestFile) {
        notes.damaged = true;
        return notes;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    // A short read makes the file unreadable rather than damaged.
    if (platform::ReadBytes(file.get(), bytes.data(), bytes.size()) != bytes.size())
        return {false, false, {}};
    // A trailing piece marks damage; the loop condition stops before it.
    notes.damaged = bytes.size() % SessionEndRecordSize != 0;
    for (std::size_t at = 0; at + SessionEndRecordSize <= bytes.size();
         at += SessionEndRecordSize) {
        const std::uint8_t* record = bytes.data() + at;
        const DateValue switchOn = LoadInt32(record);
        const std::optional<SessionEnd> end = EndFromByte(record[4]);
        // A negative switch-on, an unknown end byte or non-zero padding skips the record and marks
        // damage.
        if (switchOn < 0 || !end || record[5] != 0 || record[6] != 0 || record[7] != 0) {
            notes.damaged = true;
            continue;
        }
        // Assignment lets a later record of the same switch-on win.
        notes.ends[switchOn] = *end;
    }
    return notes;
}

SessionEnd SessionEndOf(const SessionEnds& notes, DateValue switchOn) {
    const auto found = notes.ends.find(switchOn);
    return found == notes.ends.end() ? SessionEnd::Unknown : found->second;
}

bool NoteSessionEnd(const std::filesystem::path& dataFolder, DateValue switchOn, SessionEnd end,
                    bool replace) {
    // A negative switch-on or Unknown is refused, since ReadSessionEnds would drop either one on
    // the next read.
    if (switchOn < 0 || end == SessionEnd::Unknown)
        return false;
    SessionEnds notes = ReadSessionEnds(dataFolder);
    if (!notes.readable)
        return false;
    // try_emplace keeps an existing note. Without replace, or when the note already matches, the
    // call succeeds without writing.
    const auto [place, added] = notes.ends.try_emplace(switchOn, end);
    if (!added) {
        if (!replace || place->second == end)
            return true;
        place->second = end;
    }
    return Write(dataFolder, notes.ends);
}

bool KeepSessionEndsFrom(const std::filesystem::path& dataFolder, DateValue oldestKept) {
    SessionEnds notes = ReadSessionEnds(dataFolder);
    if (!notes.readable)
        return false;
    const auto firstKept = notes.ends.lower_bound(oldestKept);
    // The file is rewritten only when there is something to drop: notes older than oldestKept, or
    // damaged bytes.
    if (firstKept == notes.ends.begin() && !notes.damaged)
        return true;
    notes.ends.erase(notes.ends.begin(), firstKept);
    return Write(dataFolder, notes.ends);
}

} // namespace lumidor
