// The minute accumulator: the one-second timer procedure, which refreshes the
// uptime fields on every tick and, in recording mode, counts every 60th tick
// as one minute of today's weekday and this month in the usage files.
//
// A counted minute is 60 delivered ticks, not 60 seconds of clock time.
#pragma once

#include "core/date.h"
#include "core/start_values.h"
#include "recording/recorder.h"

namespace lumidor {

inline constexpr int TicksPerMinute = 60;

// The timer procedure without a recording session to follow (viewing mode,
// and tests of the counting alone): reads the uptime first and shows it last,
// and counts the tick in between.
void OnTimerTick(const StartValues& start, Recorder& recorder);

// Counts one tick; in recording mode every 60th is one minute of the moment,
// which names both files and picks both counters. True when a minute was
// counted.
bool CountTick(const StartValues& start, Recorder& recorder, DateValue now);

// The two halves of CountTick. Counts one tick; true when it is the 60th of a
// minute in recording mode, and the count begins anew.
bool TickEndsMinute(const StartValues& start, Recorder& recorder);
// One counted minute of the moment: reads the current files, counts it, and
// writes both records.
void StoreCountedMinute(const StartValues& start, Recorder& recorder, DateValue now);

// Adds one minute of the moment to the records. A record of another week or
// year is first replaced by a fresh one with zero counters, and the minute is
// counted in the fresh record. The minute also waits until a write stores it.
// An invalid moment counts nothing.
void CountMinute(Recorder& recorder, DateValue now);

} // namespace lumidor
