// "SessionEnds.dat" beside History.dat: how each session ended, keyed by its
// switch-on. History.dat keeps its 8-byte records as they always were; a
// session whose end is not noted here shows an empty cell, never a wrong one.
//
// A record is 8 bytes: the switch-on (little-endian DateValue), the end (one
// byte, 1 .. 6 of SessionEnd) and three zero bytes. Records that are not of
// that form, and a piece of fewer than 8 bytes, are passed over when the file
// is read and left out when it is next written. The whole file is replaced in
// one step at every write.
#pragma once

#include "core/date.h"
#include "core/session_end.h"

#include <filesystem>
#include <map>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view SessionEndsFileName = "SessionEnds.dat";
inline constexpr std::size_t SessionEndRecordSize = 8;

struct SessionEnds {
    // False for a file that exists but could not be read now: it must not be
    // written over, since it may hold notes the program has not seen.
    bool readable = true;
    // The file held something else too: the next write leaves it out.
    bool damaged = false;
    // By switch-on; of two notes of one switch-on the later one counts.
    std::map<DateValue, SessionEnd> ends;
};

SessionEnds ReadSessionEnds(const std::filesystem::path& dataFolder);

// The end noted for the session that began then; Unknown where none is.
SessionEnd SessionEndOf(const SessionEnds& notes, DateValue switchOn);

// Notes how the session that began at switchOn ended. Unless `replace`, a note
// already there stays: a session brought back after a hard end may have been
// noted when it ended. False when nothing was stored (the file could not be
// read or replaced).
bool NoteSessionEnd(const std::filesystem::path& dataFolder, DateValue switchOn, SessionEnd end,
                    bool replace = true);

// Keeps the notes of the sessions that began at `oldestKept` or later, the
// sessions History.dat holds after its trim and the ones still to come into it,
// and mends a damaged file. Writes only when something changes.
bool KeepSessionEndsFrom(const std::filesystem::path& dataFolder, DateValue oldestKept);

} // namespace lumidor
