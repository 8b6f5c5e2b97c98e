// The sessions of a simulated year of recording: when each run starts, how its
// ticks and clock jumps follow each other, and how it ends.
#pragma once

#include "core/date.h"

#include <vector>

namespace lumidor::testing {

// What comes between two stretches of ticks.
enum class Pause {
    // The wall clock jumps and nothing else: set back or on, or a
    // daylight-saving change. The session goes on.
    ClockChange,
    // Windows announces the sleep, the computer sleeps (both clocks go on,
    // no tick comes), and Windows announces the resume.
    Sleep,
    // The program is frozen without a message (modern standby): both clocks
    // go on, no tick comes.
    Freeze,
};

// Ticks delivered one second apart, then a pause of jumpAfter seconds.
struct Segment {
    int ticks = 0;
    int jumpAfter = 0;
    Pause pause = Pause::ClockChange;
};

enum class SessionEnd {
    // Another program closes the window.
    Close,
    // Windows asks to end the session and ends it; the window is closed after.
    EndOfWindowsSession,
    // Windows asks to end the session, another program cancels that end, the
    // run records on, and later the window is closed.
    CancelledEndThenClose,
    // The process ends without its shutdown after its last tick: a power cut,
    // a crash, a kill from the Task Manager.
    Killed,
};

struct Session {
    DateValue start = 0;
    std::vector<Segment> segments;
    SessionEnd end = SessionEnd::Close;
};

// Every day from Monday 29 December 2014 to Sunday 3 January 2016: one or two
// runs of up to an hour and a half, with sleeps and freezes (each a new
// session), a clock set back across a week change,
// both daylight-saving days of 2015 (a 23-hour and a 25-hour day), runs
// across both New Years, and hard ends at tick counts spread over whole runs.
// Sessions follow each other without overlapping.
std::vector<Session> SimulatedYearPlan();

} // namespace lumidor::testing
