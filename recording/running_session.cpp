/*
 * Keeps sessions in Session.dat as fixed-size history records. Writing drops sessions with a
 * negative moment and replaces the file in one step, or removes it when nothing is left to store.
 * Reading takes at most MostRunningSessions of the newest whole records and keeps the valid ones.
 * It reports whether the file was absent, unreadable, damaged or found.
 */
#include "recording/running_session.h"

#include "platform/files.h"

#include <algorithm>
#include <optional>

namespace lumidor {
namespace {

// Unlike Valid, this lets a switch-off before its switch-on through.
bool Storable(const HistoryRecord& session) {
    return session.switchOn >= 0 && session.switchOff >= 0;
}

bool Valid(const HistoryRecord& session) {
    return session.switchOn >= 0 && session.switchOff >= session.switchOn;
}

} // namespace

bool WriteRunningSessions(const std::filesystem::path& dataFolder,
                          std::span<const HistoryRecord> sessions) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sessions.size() * HistoryRecordSize);
    for (const HistoryRecord& session : sessions) {
        if (!Storable(session))
            continue;
        const auto encoded = EncodeHistoryRecord(SessionToStore(session));
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    const std::filesystem::path path = dataFolder / RunningSessionFileName;
    // With nothing storable, an absent file is already the wanted state.
    if (bytes.empty())
        return !platform::QueryPath(path).exists || platform::RemoveFile(path);
    return platform::ReplaceFileAtomically(path, bytes);
}

RunningSessionFile ReadRunningSessions(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / RunningSessionFileName;
    const platform::ScopedFile file(platform::OpenForReading(path));
    // An open that fails on an existing path is Unreadable; when the path does not exist, the
    // state is None.
    if (file == nullptr)
        return {platform::QueryPath(path).exists ? RunningSessionState::Unreadable
                                                 : RunningSessionState::None,
                {}};
    const std::optional<std::uint64_t> length = platform::FileLength(file.get());
    if (!length)
        return {RunningSessionState::Unreadable, {}};
    // A file longer than any run leaves keeps its newest records.
    const std::uint64_t whole = *length / HistoryRecordSize;
    // With 8-byte records, 5000 records plus 3 stray bytes give whole 5000 and kept 4096, so the
    // seek skips the oldest 904 records and the stray bytes are never read.
    const std::uint64_t kept = std::min<std::uint64_t>(whole, MostRunningSessions);
    if (!platform::SeekTo(file.get(), (whole - kept) * HistoryRecordSize))
        return {RunningSessionState::Unreadable, {}};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kept) * HistoryRecordSize);
    if (platform::ReadBytes(file.get(), bytes.data(), bytes.size()) != bytes.size())
        return {RunningSessionState::Unreadable, {}};

    // The state stays Damaged when no record is valid, which includes a file shorter than one
    // record.
    RunningSessionFile found{RunningSessionState::Damaged, {}};
    for (std::size_t at = 0; at < bytes.size(); at += HistoryRecordSize) {
        const HistoryRecord session = DecodeHistoryRecord(bytes.data() + at);
        if (Valid(session))
            found.sessions.push_back(session);
    }
    if (!found.sessions.empty())
        found.state = RunningSessionState::Found;
    return found;
}

bool RemoveRunningSession(const std::filesystem::path& dataFolder) {
    return platform::RemoveFile(dataFolder / RunningSessionFileName);
}

} // namespace lumidor
