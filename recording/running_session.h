// The running session on disk: a recorder's switch-on and the moment of its
// last counted minute, 8 bytes in the layout of a history record, in the data
// folder beside History.dat. A recording run writes it at its start and again
// at every counted minute; the shutdown removes it once the session is in
// History.dat. A process that ends without its shutdown (a power cut, a crash,
// a kill from outside) leaves it behind for the next start to bring back.
#pragma once

#include "core/history_record.h"

#include <filesystem>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view RunningSessionFileName = "Session.dat";

// Replaces the file in one step, so a crash leaves the old session or the new
// one. A switch-off before the switch-on (the clock was set back) is stored as
// the switch-on, so the file never looks damaged; an invalid moment is not
// stored. False when nothing was stored.
bool WriteRunningSession(const std::filesystem::path& dataFolder, const HistoryRecord& session);

enum class RunningSessionState {
    None,       // no file
    Unreadable, // a file that cannot be read now (held by another program, a folder)
    Damaged,    // not 8 bytes, a negative value, or a switch-off before its switch-on
    Found,
};

struct RunningSessionFile {
    RunningSessionState state = RunningSessionState::None;
    HistoryRecord session;
};

RunningSessionFile ReadRunningSession(const std::filesystem::path& dataFolder);

bool RemoveRunningSession(const std::filesystem::path& dataFolder);

} // namespace lumidor
