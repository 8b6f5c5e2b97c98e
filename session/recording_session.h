// The life of a recording run's sessions. A session is one stretch during
// which the computer ran with the recorder: it begins when the recorder starts
// or the computer runs again after a sleep or a freeze, and ends when the
// computer goes to sleep, stops running for a while, or Windows or the user
// ends the run. Each session becomes one record of History.dat.
//
// States (RecordingSession::state) and the events that move between them:
//
//   Recording --suspend--------------------> Asleep     (ended at the suspend, or
//                                                        at the last tick when the
//                                                        suspend comes after a gap)
//   Recording --tick after a gap-----------> Recording  (ended at the last tick
//                                                        before, a new one begun)
//   Recording --end asked------------------> EndAsked   (made durable; after a gap
//                                                        ended at the last tick and
//                                                        a new one begun first)
//   EndAsked  --end cancelled--------------> Recording
//   Asleep    --resume, or a tick after a gap,
//               or a tick over 60 s on-----> Recording  (a new one begun)
//   any       --the run's end (close, end
//               of the Windows session)----> Ended      (appended, claim given up)
//
// Every other event leaves the state as it is. Two steps are shared: ending
// the session at a moment (it joins the ended sessions, which go into
// History.dat in the order they began, the switch-off shown in its row) and
// beginning one at a moment (a new switch-on and a new row at the end of the
// list). Session.dat holds every ended session not yet on disk in History.dat
// and, last, the open one; it follows each end and begin and every counted
// minute, which also tries the ended sessions again.
//
// Apart from the states, a run may wait for the claim of its data folder: a
// start that finds the claim held by something that does not answer as a
// recorder records all the same, but writes nothing into the data folder until
// it holds the claim. Its counted minutes wait in memory with their moments;
// every counted minute tries the claim again, and once it is taken, the minutes
// and sessions that the holder may have recorded itself (up to its last
// counted minute in Session.dat or its last switch-off in History.dat) are
// dropped, and the rest are stored.
#pragma once

#include "core/history_record.h"
#include "core/start_values.h"
#include "history/ended_session.h"
#include "platform/files.h"
#include "recording/recorder.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumidor {

enum class SessionState {
    Recording, // a session is open, and Session.dat follows it
    Asleep,    // the computer went to sleep: the session ended, none is open
    EndAsked,  // Windows asked to end its session: the open session is durable
    Ended,     // the run's end ended the session: nothing more is recorded
};

// The recording session of a run in recording mode; unused in viewing mode.
struct RecordingSession {
    // The open session (Recording, EndAsked); its switch-off is set when it ends.
    HistoryRecord current;
    SessionState state = SessionState::Recording;
    // The history list's row of the current session; -1 for none.
    int row = -1;
    // The wall-clock moment and the monotonic uptime, in seconds, of the end
    // of the last timer tick (after its own writes) or of the session's begin,
    // whichever came later: a stretch without ticks on the monotonic clock is a
    // time the computer or the program did not run.
    DateValue lastTick = InvalidDate;
    std::int64_t lastTickUptime = 0;
    // The monotonic uptime of the suspend that made the run asleep.
    std::int64_t asleepSinceUptime = 0;
    // Ended sessions not yet known to be on disk in History.dat, oldest first:
    // those an earlier recorder left in Session.dat, then this run's.
    std::vector<EndedSession> ended;
    // Why the last try to bring them into History.dat failed.
    platform::FileFailure historyFailure = platform::FileFailure::Other;
    // Session ends whose session History.dat could not take, not yet seen by
    // the watch: each counts as a counted minute left waiting.
    int unstoredEnds = 0;
    // Session.dat could not be read at the start: it may hold sessions of an
    // earlier recorder, so it is not written over until it has been read.
    bool sessionFileUnread = false;
    // Another process holds the claim of the data folder without answering as
    // a recorder: nothing is written into the data folder, and the counted
    // minutes wait here with their moments until the claim is taken.
    bool waitsForClaim = false;
    std::vector<DateValue> unclaimedMinutes;
};

// More than this many seconds on the monotonic clock between two ticks: the
// computer or the program did not run in between.
inline constexpr std::int64_t GapSeconds = 90;
// Ticks that go on this many seconds after a suspend without a resume: the
// sleep did not happen.
inline constexpr std::int64_t SleepThatDidNotHappenSeconds = 60;

enum class RecordingStart {
    Stored,    // the sessions are on disk in Session.dat, the new one last
    NotStored, // the new session runs in memory only
    // Something holds the claim of the data folder and did not answer as a
    // recorder: the run records in memory until it takes the claim.
    WaitsForClaim,
    // A recorder of this data folder runs and was asked to show itself: this
    // process records nothing and ends at once.
    AnotherRecorderRuns,
};

// The start in recording mode, before any window: claims the data folder,
// brings the sessions that an earlier recorder left into History.dat, and
// begins the first session now. A claim held elsewhere is asked to show its
// recorder; when none answers, the run goes on waiting for the claim.
RecordingStart StartRecording(RecordingSession& session, const std::filesystem::path& dataFolder);

// Once the history is loaded: the row of the running session. The first tick
// measures its gap from the switch-on, so a sleep during the start ends the
// first session where it began.
void ShowRunningSession(RecordingSession& session);

// A run whose window could not be made records no session: the open one leaves
// Session.dat, the ended ones stay there.
void DropRunningSession(RecordingSession& session, const StartValues& start);

// The timer procedure of the run, in both modes. In recording mode a tick after
// a gap, or over a minute into a sleep that did not happen, ends and begins
// sessions before the tick's minute is counted; a counted minute tries the
// ended sessions again and renews Session.dat, or, while the run waits for the
// claim, waits in memory and tries the claim again.
void OnSessionTick(RecordingSession& session, const StartValues& start, Recorder& recorder);

// The computer goes to sleep or hibernation: the open session ends now, or at
// the last tick when the message comes only after a gap (it was handled after
// the computer woke). Only that: Windows gives a program about two seconds here.
void OnSuspend(RecordingSession& session, const StartValues& start);
// The computer runs again after a sleep: a new session begins now, unless one
// has begun since (the other resume message, or a tick after the gap).
void OnResume(RecordingSession& session, const StartValues& start);

// Windows asks whether its session may end: the minutes waiting in memory, the
// ended sessions and the open one, ending now, go to disk, so a process ended
// right after the answer loses nothing. After a gap the open session ends at
// the last tick and a new one begins now first. Nothing ends yet.
void OnEndAsked(RecordingSession& session, const StartValues& start, Recorder& recorder);
// Another program refused the end: the open session goes on.
void OnEndCancelled(RecordingSession& session);

// Recording mode: ends the open session now, in the way given, if one is open,
// and brings it, after every session that ended before it, into History.dat.
// A session is appended at most once, however often its end comes; an append
// that wrote nothing is tried again by the next call, with the session's own
// switch-off. Until its record is known to be on disk the session stays in
// Session.dat.
void AppendSession(RecordingSession& session, const StartValues& start, SessionEnd end);

// The run's end, inside the shutdown sequence, in the way given (a close, the
// end of the Windows session): a run that waits for the claim
// tries it once more, then the open session is appended (see AppendSession),
// and once no session waits for History.dat the claim is given up. A run that
// still waits for the claim writes nothing: its minutes and sessions are lost.
void EndRecording(RecordingSession& session, const StartValues& start, Recorder& recorder,
                  SessionEnd end);

} // namespace lumidor
