// Sessions that ended but are not yet known to be on disk in History.dat: the
// sessions a recorder that ended the hard way (a power cut, a crash, a process
// ended from outside) left in Session.dat, and those of a run whose append
// failed. They are appended in the order they began, so History.dat never
// holds a later one before an earlier; until a flush has put a session on disk
// it stays in Session.dat, so at most the last minute of a session is lost.
#pragma once

#include "core/history_record.h"
#include "core/session_end.h"

#include <filesystem>
#include <vector>

namespace lumidor {

struct EndedSession {
    HistoryRecord record;
    // Its bytes are in History.dat, but not known to be on disk: it is never
    // appended again, and leaves Session.dat once a later flush of History.dat
    // succeeds.
    bool inHistoryFile = false;
    // Read from Session.dat, as an earlier run left it: History.dat may hold
    // it already. A run knows what became of its own sessions.
    bool fromSessionFile = false;
    // How it ended, as far as the run knows; one read from Session.dat ended
    // with the hard end of its recorder, unless its own end was noted.
    SessionEnd end = SessionEnd::Unknown;
};

// Brings the ended sessions, oldest first, into History.dat, each after the
// note of how it ended in SessionEnds.dat: an end between the two files leaves
// the right note for the session that the next start brings in, or an empty
// cell, never a wrong one. When the last
// record of History.dat has the switch-on of one read from Session.dat, and a
// switch-off no earlier than it, that one and every one before it are in the
// file already (an end came between an
// append and the rewrite of Session.dat); the ones after it are appended in
// order until an append fails. The sessions known to be on disk leave the list. Nothing
// changes while History.dat exists but cannot be read to its end. True when no
// session waits to be appended any more.
bool BringIntoHistory(std::vector<EndedSession>& ended, const std::filesystem::path& dataFolder);

// Whether a session waits to be appended to History.dat.
bool SessionsWaitForHistory(const std::vector<EndedSession>& ended);

// The sessions of Session.dat, none of them known to be in History.dat yet.
std::vector<EndedSession> EndedSessionsOf(const std::vector<HistoryRecord>& records);
std::vector<HistoryRecord> RecordsOf(const std::vector<EndedSession>& ended);

// A viewing start while no recorder of the data folder runs, before the history
// is loaded: brings the sessions of Session.dat into History.dat and leaves in
// Session.dat only those not yet on disk there. A file without a valid record
// is dropped; one that cannot be read stays for a later start.
void RecoverEndedSessions(const std::filesystem::path& dataFolder);

} // namespace lumidor
