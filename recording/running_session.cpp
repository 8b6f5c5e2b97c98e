#include "recording/running_session.h"

#include "platform/files.h"

#include <algorithm>
#include <array>
#include <optional>

namespace lumidor {

bool WriteRunningSession(const std::filesystem::path& dataFolder, const HistoryRecord& session) {
    if (session.switchOn < 0 || session.switchOff < 0)
        return false;
    return platform::ReplaceFileAtomically(dataFolder / RunningSessionFileName,
                                           EncodeHistoryRecord(SessionToStore(session)));
}

RunningSessionFile ReadRunningSession(const std::filesystem::path& dataFolder) {
    const std::filesystem::path path = dataFolder / RunningSessionFileName;
    const platform::ScopedFile file(platform::OpenForReading(path));
    if (file == nullptr)
        return {platform::QueryPath(path).exists ? RunningSessionState::Unreadable
                                                 : RunningSessionState::None,
                {}};
    const std::optional<std::uint64_t> length = platform::FileLength(file.get());
    std::array<std::uint8_t, HistoryRecordSize + 1> bytes{};
    // One byte more than a record: a longer file reads as damaged.
    const std::size_t got = platform::ReadBytes(file.get(), bytes.data(), bytes.size());
    if (!length || got != std::min<std::uint64_t>(*length, bytes.size()))
        return {RunningSessionState::Unreadable, {}};
    if (got != HistoryRecordSize)
        return {RunningSessionState::Damaged, {}};
    const HistoryRecord session = DecodeHistoryRecord(bytes.data());
    if (session.switchOn < 0 || session.switchOff < session.switchOn)
        return {RunningSessionState::Damaged, {}};
    return {RunningSessionState::Found, session};
}

bool RemoveRunningSession(const std::filesystem::path& dataFolder) {
    return platform::RemoveFile(dataFolder / RunningSessionFileName);
}

} // namespace lumidor
