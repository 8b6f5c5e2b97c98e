// The life of a recording run's sessions. A session is one stretch during
// which the computer ran with the recorder: it begins when the recorder starts
// or the computer runs again after a sleep or a freeze, and ends when the
// computer goes to sleep, stops running for a while, or Windows or the user
// ends the run. Each session becomes one record of History.dat.
//
// States (App::sessionState) and the events that move between them:
//
//   Recording --suspend--------------------> Asleep     (ended at the suspend)
//   Recording --tick after a gap-----------> Recording  (ended at the last tick
//                                                        before, a new one begun)
//   Recording --end asked------------------> EndAsked   (made durable)
//   EndAsked  --end cancelled--------------> Recording
//   Asleep    --resume, or a tick after a gap,
//               or a tick over 60 s on-----> Recording  (a new one begun)
//   any       --the run's end (close, end
//               of the Windows session)----> Ended      (appended, claim given up)
//
// Every other event leaves the state as it is. Two steps are shared: ending
// the session at a moment (appended with that switch-off, Session.dat removed,
// the switch-off shown in its row) and beginning one at a moment (a new
// switch-on, Session.dat written, a new row at the end of the list). The usage
// minutes are counted on every 60th tick whatever the state, as before.
#pragma once

#include "core/app.h"
#include "recording/recorder.h"

#include <cstdint>

namespace lumidor {

// More than this many seconds on the monotonic clock between two ticks: the
// computer or the program did not run in between.
inline constexpr std::int64_t GapSeconds = 90;
// Ticks that go on this many seconds after a suspend without a resume: the
// sleep did not happen.
inline constexpr std::int64_t SleepThatDidNotHappenSeconds = 60;

// The start in recording mode, before any window: claims the data folder (or
// sets anotherRecorderRuns and does nothing more), brings back the session of a
// recorder that ended the hard way, and begins the first session now. True
// when that session was stored as the running session on disk.
bool StartRecording(App& app);

// Once the history is loaded: the row of the running session.
void ShowRunningSession(App& app);

// The timer procedure of the run, in both modes. In recording mode a tick after
// a gap, or over a minute into a sleep that did not happen, ends and begins
// sessions before the tick's minute is counted, and a counted minute renews the
// open session on disk.
void OnSessionTick(App& app, Recorder& recorder);

// The computer goes to sleep or hibernation: the open session ends now. Only
// that: Windows gives a program about two seconds here.
void OnSuspend(App& app);
// The computer runs again after a sleep: a new session begins now, unless one
// has begun since (the other resume message, or a tick after the gap).
void OnResume(App& app);

// Windows asks whether its session may end: the minutes waiting in memory and
// the open session, ending now, go to disk, so a process ended right after the
// answer loses nothing. Nothing ends yet.
void OnEndAsked(App& app, Recorder& recorder);
// Another program refused the end: the open session goes on.
void OnEndCancelled(App& app);

// The run's end, inside the shutdown sequence: ends the open session now (or
// stores one ended earlier that could not be stored then), and once it is in
// History.dat gives up the claim of the data folder.
void EndRecording(App& app);

} // namespace lumidor
