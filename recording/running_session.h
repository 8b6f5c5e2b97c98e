// The sessions on disk that are not yet known to be in History.dat: the ended
// sessions that History.dat could not take yet, oldest first, and last the
// running session with the moment of its last counted minute. 8 bytes each, in
// the layout of a history record, in the data folder beside History.dat; a file
// of one record holds the running session alone. A recording run writes it at
// its start, at every counted minute and at every session's end; it goes once
// every session is in History.dat. A process that ends without its shutdown (a
// power cut, a crash, a kill from outside) leaves it behind for the next start
// to bring back.
#pragma once

#include "core/history_record.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace lumidor {

inline constexpr std::string_view RunningSessionFileName = "Session.dat";

// More records than any run leaves: a longer file keeps its newest ones.
inline constexpr std::size_t MostRunningSessions = 4096;

// Replaces the file in one step, so a crash leaves the old sessions or the new
// ones; without sessions the file is removed. A switch-off before its
// switch-on (the clock was set back) is stored as the switch-on, so no record
// looks damaged; a session with an invalid moment is left out. False when the
// file could not be replaced or removed.
bool WriteRunningSessions(const std::filesystem::path& dataFolder,
                          std::span<const HistoryRecord> sessions);

enum class RunningSessionState {
    None,       // no file
    Unreadable, // a file that cannot be read now (held by another program, a folder)
    Damaged,    // no valid record in it
    Found,
};

struct RunningSessionFile {
    RunningSessionState state = RunningSessionState::None;
    // The valid records, in file order: one with a negative moment or a
    // switch-off before its switch-on is dropped, and a piece of fewer than 8
    // bytes at the end belongs to no record.
    std::vector<HistoryRecord> sessions;
};

RunningSessionFile ReadRunningSessions(const std::filesystem::path& dataFolder);

bool RemoveRunningSession(const std::filesystem::path& dataFolder);

} // namespace lumidor
