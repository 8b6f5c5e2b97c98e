// The life of a recording run's sessions. A session is one stretch during
// which the computer ran with the recorder: it begins when the recorder starts
// or the computer runs again after a sleep or a freeze, and ends when the
// computer goes to sleep, stops running for a while, or Windows or the user
// ends the run. Each session becomes one record of History.dat.
//
// States (RecordingSession::state) and the events that move between them:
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

#include "core/history_record.h"
#include "core/start_values.h"
#include "recording/recorder.h"

#include <cstdint>
#include <filesystem>

namespace lumidor {

enum class SessionState {
    Recording, // a session is open, and Session.dat follows it
    Asleep,    // the computer went to sleep: the session is appended, none is open
    EndAsked,  // Windows asked to end its session: the open session is durable
    Ended,     // the run's end appended the session: nothing more is recorded
};

// The recording session of a run in recording mode; unused in viewing mode.
struct RecordingSession {
    // The running session; its switch-off is set when it is appended.
    HistoryRecord current;
    // The current session is in History.dat: it is appended at most once,
    // however often its end comes.
    bool appended = false;
    SessionState state = SessionState::Recording;
    // The history list's row of the current session; -1 for none.
    int row = -1;
    // The wall-clock moment and the monotonic uptime, in seconds, of the last
    // timer tick or of the session's begin, whichever came later: a stretch
    // without ticks on the monotonic clock is a time the computer or the
    // program did not run.
    DateValue lastTick = InvalidDate;
    std::int64_t lastTickUptime = 0;
    // The monotonic uptime of the suspend that made the run asleep.
    std::int64_t asleepSinceUptime = 0;
    // The running session of an earlier recorder is still on disk, because
    // History.dat could not take it at the start: this run's own running
    // session is not stored over it, and the shutdown tries it again first.
    bool endedSessionWaits = false;
};

// More than this many seconds on the monotonic clock between two ticks: the
// computer or the program did not run in between.
inline constexpr std::int64_t GapSeconds = 90;
// Ticks that go on this many seconds after a suspend without a resume: the
// sleep did not happen.
inline constexpr std::int64_t SleepThatDidNotHappenSeconds = 60;

enum class RecordingStart {
    Stored,    // the first session is stored as the running session on disk
    NotStored, // it runs in memory only
    // Another process records into this data folder: this one records
    // nothing and ends at once.
    AnotherRecorderRuns,
};

// The start in recording mode, before any window: claims the data folder (or
// does nothing more when another recorder holds it), brings back the session
// of a recorder that ended the hard way, and begins the first session now.
RecordingStart StartRecording(RecordingSession& session, const std::filesystem::path& dataFolder);

// Once the history is loaded: the row of the running session.
void ShowRunningSession(RecordingSession& session);

// The timer procedure of the run, in both modes. In recording mode a tick after
// a gap, or over a minute into a sleep that did not happen, ends and begins
// sessions before the tick's minute is counted, and a counted minute renews the
// open session on disk.
void OnSessionTick(RecordingSession& session, const StartValues& start, Recorder& recorder);

// The computer goes to sleep or hibernation: the open session ends now. Only
// that: Windows gives a program about two seconds here.
void OnSuspend(RecordingSession& session, const StartValues& start);
// The computer runs again after a sleep: a new session begins now, unless one
// has begun since (the other resume message, or a tick after the gap).
void OnResume(RecordingSession& session, const StartValues& start);

// Windows asks whether its session may end: the minutes waiting in memory and
// the open session, ending now, go to disk, so a process ended right after the
// answer loses nothing. Nothing ends yet.
void OnEndAsked(RecordingSession& session, const StartValues& start, Recorder& recorder);
// Another program refused the end: the open session goes on.
void OnEndCancelled(RecordingSession& session);

// The run's end, inside the shutdown sequence: ends the open session now (or
// stores one ended earlier that could not be stored then), and once it is in
// History.dat gives up the claim of the data folder.
void EndRecording(RecordingSession& session, const StartValues& start);

// Recording mode: ends the current session at the moment, appends it to
// History.dat and removes the running session from disk. A session is
// appended at most once, however often its end comes; an append that wrote
// nothing is tried again by the next one. Until the record is known to be on
// disk the running session stays on disk, with this switch-off, for the next
// start to bring back or to find in History.dat.
void AppendSession(RecordingSession& session, const StartValues& start, DateValue switchOff);
// The same, ending it now.
void AppendSession(RecordingSession& session, const StartValues& start);

} // namespace lumidor
