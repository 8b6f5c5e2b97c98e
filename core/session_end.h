// How a recorded session ended, as the history list and the export tell it.
// History.dat keeps no such thing; the ends live beside it (history/session_ends.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace lumidor {

// The values are those stored on disk: never change one.
enum class SessionEnd : std::uint8_t {
    Unknown = 0,    // recorded before ends were kept, or the note of it was lost
    ShutDown = 1,   // the end of the Windows session: a shutdown or restart
    LogOff = 2,     // the end of the Windows session: the user logged off
    Sleep = 3,      // a suspend: sleep or hibernation
    Standstill = 4, // more than 90 s without running and without a suspend
    Closed = 5,     // closed by the user or another program, an installer among them
    HardEnd = 6,    // found at the next start: a crash, a power cut, a kill
};

inline constexpr SessionEnd LastSessionEnd = SessionEnd::HardEnd;

// The text of the history list's "Ende" column; empty for Unknown.
std::string_view SessionEndText(SessionEnd end);

} // namespace lumidor
