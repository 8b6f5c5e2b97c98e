#include "session/recording_session.h"

#include "history/ended_session.h"
#include "history/history.h"
#include "history/history_file.h"
#include "platform/recorder_claim.h"
#include "recording/minute_accumulator.h"
#include "recording/running_session.h"
#include "recording/uptime.h"

#include <chrono>

namespace lumidor {
namespace {

// How long a recording start waits for a claim held elsewhere: a viewing copy
// holds it only while it brings back an ended session.
constexpr std::chrono::milliseconds RecorderPatience{2000};

bool SessionOpen(const RecordingSession& session) {
    return session.state == SessionState::Recording || session.state == SessionState::EndAsked;
}

// The open session on disk, for the next start should this run end without its
// shutdown. A file that holds an earlier recorder's session is not written over.
// True when it was stored.
bool StoreRunningSession(const RecordingSession& session, const std::filesystem::path& dataFolder,
                         DateValue lastMoment) {
    return !session.endedSessionWaits &&
           WriteRunningSession(dataFolder, {session.current.switchOn, lastMoment});
}

// The moments the next tick's gap is measured from.
void NoteRunning(RecordingSession& session, DateValue moment, std::int64_t uptime) {
    session.lastTick = moment;
    session.lastTickUptime = uptime;
}

// Ends the current session at the moment: appended to History.dat with that
// switch-off (an earlier recorder's session still waiting goes first, as it
// began earlier), Session.dat removed once it is there, and the switch-off shown
// in the session's row.
void EndSessionAt(RecordingSession& session, const StartValues& start, DateValue moment) {
    if (session.endedSessionWaits)
        session.endedSessionWaits = !RecoverEndedSession(start.DataFolder);
    AppendSession(session, start, moment);
    ShowSwitchOff(session.row, session.current.switchOff);
}

// Begins a new session at the moment: its switch-on, its file and its row. An
// ended session whose append failed stays in Session.dat, where its end left
// it, for a later end or start to bring back; the new one is then not stored
// over it.
void BeginSessionAt(RecordingSession& session, const StartValues& start, DateValue moment,
                    std::int64_t uptime) {
    if (!session.appended) {
        EndSessionAt(session, start, session.current.switchOff);
        if (!session.appended)
            session.endedSessionWaits = true;
    }
    session.current = {moment, InvalidDate};
    session.appended = false;
    session.state = SessionState::Recording;
    NoteRunning(session, moment, uptime);
    StoreRunningSession(session, start.DataFolder, moment);
    session.row = AddStartRow(session.current.switchOn);
}

// Whether the tick shows that the computer ran again after a sleep, or ran
// all along after a suspend that did not put it to sleep.
bool RunsAgain(const RecordingSession& session, std::int64_t uptime) {
    return uptime - session.lastTickUptime > GapSeconds ||
           uptime - session.asleepSinceUptime > SleepThatDidNotHappenSeconds;
}

// A tick in recording mode, before its minute is counted. A gap on the
// monotonic clock ends the open session at its last tick and begins a new one
// now; a wall clock that jumped without such a gap was set, and splits nothing.
void FollowRunningTime(RecordingSession& session, const StartValues& start, DateValue now,
                       std::int64_t uptime) {
    switch (session.state) {
    case SessionState::Recording:
    case SessionState::EndAsked:
        if (uptime - session.lastTickUptime > GapSeconds) {
            EndSessionAt(session, start, session.lastTick);
            BeginSessionAt(session, start, now, uptime);
        }
        break;
    case SessionState::Asleep:
        if (RunsAgain(session, uptime))
            BeginSessionAt(session, start, now, uptime);
        break;
    case SessionState::Ended:
        break;
    }
    NoteRunning(session, now, uptime);
}

} // namespace

RecordingStart StartRecording(RecordingSession& session, const std::filesystem::path& dataFolder) {
    if (platform::ClaimRecorder(dataFolder, RecorderPatience) ==
        platform::RecorderClaim::HeldElsewhere)
        return RecordingStart::AnotherRecorderRuns;
    session.endedSessionWaits = !RecoverEndedSession(dataFolder);
    session.current = {CurrentDate(), InvalidDate};
    session.appended = false;
    session.state = SessionState::Recording;
    NoteRunning(session, session.current.switchOn, MonotonicSeconds());
    return StoreRunningSession(session, dataFolder, session.current.switchOn)
               ? RecordingStart::Stored
               : RecordingStart::NotStored;
}

void ShowRunningSession(RecordingSession& session) {
    session.row = AddStartRow(session.current.switchOn);
    // The run has demonstrably run until now, however long its start took.
    NoteRunning(session, CurrentDate(), MonotonicSeconds());
}

void OnSessionTick(RecordingSession& session, const StartValues& start, Recorder& recorder) {
    if (!start.recordingMode) {
        OnTimerTick(start, recorder);
        return;
    }
    const std::int64_t uptime = CurrentUptime();
    const DateValue now = CurrentDate();
    FollowRunningTime(session, start, now, uptime);
    if (CountTick(start, recorder, now) && SessionOpen(session))
        StoreRunningSession(session, start.DataFolder, now);
    ShowUptime(uptime);
}

void OnSuspend(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode || !SessionOpen(session))
        return;
    EndSessionAt(session, start, CurrentDate());
    session.state = SessionState::Asleep;
    session.asleepSinceUptime = MonotonicSeconds();
}

void OnResume(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode || session.state != SessionState::Asleep)
        return;
    BeginSessionAt(session, start, CurrentDate(), MonotonicSeconds());
}

void OnEndAsked(RecordingSession& session, const StartValues& start, Recorder& recorder) {
    StoreUnsavedRecords(start.DataFolder, recorder);
    if (!start.recordingMode || !SessionOpen(session))
        return;
    StoreRunningSession(session, start.DataFolder, CurrentDate());
    session.state = SessionState::EndAsked;
}

void OnEndCancelled(RecordingSession& session) {
    if (session.state == SessionState::EndAsked)
        session.state = SessionState::Recording;
}

void EndRecording(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode)
        return;
    if (SessionOpen(session))
        EndSessionAt(session, start, CurrentDate());
    else if (!session.appended)
        EndSessionAt(session, start, session.current.switchOff);
    else if (session.endedSessionWaits)
        session.endedSessionWaits = !RecoverEndedSession(start.DataFolder);
    session.state = SessionState::Ended;
    // Nothing is counted any more: another recorder may start.
    if (session.appended)
        platform::ReleaseRecorderClaim();
}

void AppendSession(RecordingSession& session, const StartValues& start) {
    AppendSession(session, start, CurrentDate());
}

void AppendSession(RecordingSession& session, const StartValues& start, DateValue switchOff) {
    if (!start.recordingMode || session.appended)
        return;
    session.current.switchOff = switchOff;
    const AppendOutcome outcome =
        AppendHistoryRecord(start.DataFolder / HistoryFileName, session.current);
    // A record in the file is never appended again, even one not known to be
    // on disk.
    session.appended = outcome != AppendOutcome::NotWritten;
    if (outcome != AppendOutcome::Stored) {
        // The next start brings it back, with this switch-off rather than that
        // of its last counted minute, or finds it in History.dat.
        if (!session.endedSessionWaits)
            WriteRunningSession(start.DataFolder, session.current);
        return;
    }
    // Kept until now, so the session comes back if the end comes before this.
    // A file that holds an earlier recorder's session is not this run's.
    if (!session.endedSessionWaits)
        RemoveRunningSession(start.DataFolder);
}

} // namespace lumidor
