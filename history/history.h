// The session history on the "Verlauf" tab: the list (control 23) shows the
// sessions of "History.dat" as session labels, switch-on and switch-off.
#pragma once

#include "core/app.h"

namespace lumidor {

// Fills the history list with the newest sessions, as many as the history
// limit field (control 30) says, and, when the file holds more and it may be
// rewritten, replaces it with the sessions the list kept, read back from the
// list's texts. A missing file gives an empty list and is not created; a file
// that could not be read to its end shows the rows that were read and stays as
// it is. Without a limit field the list shows up to 100 rows and the file is
// not trimmed.
void LoadAndTrimHistory(const App& app, bool mayRewriteFile);

// Recording mode: a row for the running session, switch-on only, at the end of
// the list. It exists on screen only. Returns its index, -1 when none was added.
int AddStartRow(const App& app);

// Recording mode: ends the current session at the moment, appends it to the
// file and removes the running session from disk. A session is appended at
// most once, however often its end comes; an append that wrote nothing is tried
// again by the next one. Until the record is known to be on disk the running
// session stays on disk, with this switch-off, for the next start to bring
// back or to find in History.dat.
void AppendSession(App& app, DateValue switchOff);
// The same, ending it now.
void AppendSession(App& app);

} // namespace lumidor
