// The session history on the "Verlauf" tab: the list (control 23) shows the
// sessions of "History.dat" as session labels, switch-on and switch-off.
#pragma once

#include "core/date.h"

#include <filesystem>

namespace lumidor {

// Fills the history list with the newest sessions, as many as the history
// limit field (control 30) says, and, when the file holds more and it may be
// rewritten, replaces it with the sessions the list kept, read back from the
// list's texts. A missing file gives an empty list and is not created; a file
// that could not be read to its end shows the rows that were read and stays as
// it is. Without a limit field the list shows up to 100 rows and the file is
// not trimmed.
void LoadAndTrimHistory(const std::filesystem::path& dataFolder, bool mayRewriteFile);

// Recording mode: a row for the running session, switch-on only, at the end of
// the list. It exists on screen only. Returns its index, -1 when none was added.
int AddStartRow(DateValue switchOn);

// The switch-off of an ended session in its row; nothing for row -1.
void ShowSwitchOff(int row, DateValue switchOff);
// A switch-on moved later in its row; nothing for row -1.
void ShowSwitchOn(int row, DateValue switchOn);

} // namespace lumidor
