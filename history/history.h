// The session history on the "Verlauf" tab: the list (control 23) shows the
// sessions of "History.dat" as session labels, switch-on and switch-off, then
// how long each ran and how it ended (history/session_ends.h).
#pragma once

#include "core/date.h"
#include "core/history_record.h"
#include "core/session_end.h"

#include <string>

#include <filesystem>

namespace lumidor {

// The "Ende" text of the running session's row.
inline constexpr std::string_view RunningSessionEndText = "läuft";

// How long a session ran, in hours and minutes: "9:25", "31:05" past a day,
// "0:00" under a minute or for a switch-off before the switch-on; empty for a
// session without a valid moment.
std::string SessionDurationText(const HistoryRecord& session);

// Fills the history list with the newest sessions, as many as the history
// limit field (control 30) says, and, when the file holds more and it may be
// rewritten, replaces it with the sessions the list kept, read back from the
// texts of their two moments, and keeps SessionEnds.dat in step with it. A missing file gives an
// empty list and is not created; a file that could not be read to its end shows the rows that were
// read and stays as it is. Without a limit field the list shows up to 100 rows and the file is not
// trimmed.
void LoadAndTrimHistory(const std::filesystem::path& dataFolder, bool mayRewriteFile);

// Recording mode: a row for the running session, its switch-on and "läuft",
// at the end of the list. It exists on screen only. Returns its index, -1 when
// none was added.
int AddStartRow(DateValue switchOn);

// The switch-off, the duration and the end of an ended session in its row;
// nothing for row -1.
void ShowSessionEnd(int row, const HistoryRecord& session, SessionEnd end);
// A switch-on moved later in its row; nothing for row -1.
void ShowSwitchOn(int row, DateValue switchOn);

} // namespace lumidor
