#include "session/recording_session.h"

#include "history/history.h"
#include "history/history_file.h"
#include "platform/recorder_claim.h"
#include "recording/minute_accumulator.h"
#include "recording/running_session.h"
#include "recording/uptime.h"

#include <algorithm>
#include <chrono>

namespace lumidor {
namespace {

// How long a recording start waits for a claim held elsewhere: a viewing copy
// holds it only while it brings back an ended session.
constexpr std::chrono::milliseconds RecorderPatience{2000};

bool SessionOpen(const RecordingSession& session) {
    return session.state == SessionState::Recording || session.state == SessionState::EndAsked;
}

// The run's end gave up the claim: another recorder may own the data folder now.
bool RunIsOver(const RecordingSession& session) {
    return session.state == SessionState::Ended && session.ended.empty();
}

// Session.dat: the ended sessions, then the open one up to the moment. Nothing
// is written while the claim is held elsewhere, or while the file may hold
// sessions of an earlier recorder that were never read. True when stored.
bool StoreSessions(const RecordingSession& session, const std::filesystem::path& dataFolder,
                   DateValue lastMoment) {
    if (session.waitsForClaim || session.sessionFileUnread)
        return false;
    std::vector<HistoryRecord> records = RecordsOf(session.ended);
    if (SessionOpen(session))
        records.push_back({session.current.switchOn, lastMoment});
    return WriteRunningSessions(dataFolder, records);
}

// A Session.dat that could not be read before, read now: its sessions began
// before this run's. False while it still cannot be read.
bool ReadSessionFileLeftUnread(RecordingSession& session, const std::filesystem::path& dataFolder) {
    if (!session.sessionFileUnread)
        return true;
    const RunningSessionFile file = ReadRunningSessions(dataFolder);
    if (file.state == RunningSessionState::Unreadable)
        return false;
    session.sessionFileUnread = false;
    const std::vector<EndedSession> earlier = EndedSessionsOf(file.sessions);
    session.ended.insert(session.ended.begin(), earlier.begin(), earlier.end());
    return true;
}

// Tries to bring the ended sessions into History.dat, in the order they began;
// why it failed is kept for the watch.
void RetryEndedSessions(RecordingSession& session, const std::filesystem::path& dataFolder) {
    if (session.waitsForClaim || !ReadSessionFileLeftUnread(session, dataFolder))
        return;
    if (!session.ended.empty() && !BringIntoHistory(session.ended, dataFolder))
        session.historyFailure = platform::LastFileFailure();
}

// The moments the next tick's gap is measured from.
void NoteRunning(RecordingSession& session, DateValue moment, std::int64_t uptime) {
    session.lastTick = moment;
    session.lastTickUptime = uptime;
}

// Ends the open session at the moment: it joins the ended sessions, which go
// into History.dat in the order they began, its switch-off is shown in its row,
// and Session.dat follows. One that History.dat cannot take counts for the watch.
void EndSessionAt(RecordingSession& session, const StartValues& start, DateValue moment,
                  SessionState next, SessionEnd end) {
    session.current.switchOff = moment;
    session.ended.push_back({session.current, false, false, end});
    session.state = next;
    ShowSessionEnd(session.row, session.current, end);
    RetryEndedSessions(session, start.DataFolder);
    if (!session.waitsForClaim && SessionsWaitForHistory(session.ended))
        ++session.unstoredEnds;
    StoreSessions(session, start.DataFolder, moment);
}

// Begins a new session at the moment: its switch-on, its place in Session.dat
// and its row.
void BeginSessionAt(RecordingSession& session, const StartValues& start, DateValue moment,
                    std::int64_t uptime) {
    session.current = {moment, InvalidDate};
    session.state = SessionState::Recording;
    NoteRunning(session, moment, uptime);
    StoreSessions(session, start.DataFolder, moment);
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
            EndSessionAt(session, start, session.lastTick, SessionState::Asleep,
                         SessionEnd::Standstill);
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
}

// Session.dat at the start, once the claim is held: the sessions an earlier
// recorder left go into History.dat before this run's. A file that cannot be
// read now is read later, and not written over until then.
void TakeOverSessionFile(RecordingSession& session, const std::filesystem::path& dataFolder) {
    const RunningSessionFile file = ReadRunningSessions(dataFolder);
    session.sessionFileUnread = file.state == RunningSessionState::Unreadable;
    session.ended = EndedSessionsOf(file.sessions);
    RetryEndedSessions(session, dataFolder);
}

// A run that waits for the claim tries it again. Once taken, what the holder
// may have recorded itself, up to its last counted minute in Session.dat or
// the switch-off that ends History.dat, is dropped from what this run kept in
// memory, so nothing counts twice and no session overlaps another; the rest is
// stored. While Session.dat or History.dat cannot be read, that moment is not
// known: the claim is given back and tried again later. True once taken.
bool TryTakeClaim(RecordingSession& session, const StartValues& start, Recorder& recorder,
                  DateValue now) {
    const std::filesystem::path& dataFolder = start.DataFolder;
    if (platform::ClaimRecorder(dataFolder, std::chrono::milliseconds{0}) !=
        platform::RecorderClaim::Taken)
        return false;
    const RunningSessionFile file = ReadRunningSessions(dataFolder);
    const std::optional<DateValue> historyEnd = LastSwitchOff(dataFolder / HistoryFileName);
    if (file.state == RunningSessionState::Unreadable || !historyEnd) {
        platform::ReleaseRecorderClaim();
        platform::AwaitRecorderClaim(dataFolder);
        return false;
    }
    DateValue recorded = *historyEnd;
    for (const HistoryRecord& left : file.sessions)
        recorded = std::max(recorded, left.switchOff);

    std::erase_if(session.ended,
                  [&](const EndedSession& own) { return own.record.switchOff <= recorded; });
    for (EndedSession& own : session.ended)
        own.record.switchOn = std::max(own.record.switchOn, recorded);
    if (SessionOpen(session) && session.current.switchOn < recorded) {
        session.current.switchOn = recorded;
        ShowSwitchOn(session.row, recorded);
    }
    const std::vector<EndedSession> holders = EndedSessionsOf(file.sessions);
    session.ended.insert(session.ended.begin(), holders.begin(), holders.end());
    for (const DateValue minute : session.unclaimedMinutes)
        if (minute > recorded)
            CountMinute(recorder, minute);
    session.unclaimedMinutes.clear();
    session.waitsForClaim = false;

    RetryEndedSessions(session, dataFolder);
    StoreSessions(session, dataFolder, now);
    StoreUnsavedRecords(dataFolder, recorder);
    return true;
}

} // namespace

RecordingStart StartRecording(RecordingSession& session, const std::filesystem::path& dataFolder) {
    if (platform::ClaimRecorder(dataFolder, RecorderPatience) ==
        platform::RecorderClaim::HeldElsewhere) {
        // A recorder that answers runs; a holder that does not may be anything.
        if (platform::ShowRunningRecorder(dataFolder))
            return RecordingStart::AnotherRecorderRuns;
        platform::AwaitRecorderClaim(dataFolder);
        session.waitsForClaim = true;
    } else {
        TakeOverSessionFile(session, dataFolder);
    }
    session.current = {CurrentDate(), InvalidDate};
    session.state = SessionState::Recording;
    NoteRunning(session, session.current.switchOn, MonotonicSeconds());
    if (session.waitsForClaim)
        return RecordingStart::WaitsForClaim;
    return StoreSessions(session, dataFolder, session.current.switchOn) ? RecordingStart::Stored
                                                                        : RecordingStart::NotStored;
}

void ShowRunningSession(RecordingSession& session) {
    session.row = AddStartRow(session.current.switchOn);
}

void DropRunningSession(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode)
        return;
    session.state = SessionState::Ended;
    StoreSessions(session, start.DataFolder, InvalidDate);
}

void OnSessionTick(RecordingSession& session, const StartValues& start, Recorder& recorder) {
    if (!start.recordingMode) {
        OnTimerTick(start, recorder);
        return;
    }
    const std::int64_t uptime = CurrentUptime();
    const DateValue now = CurrentDate();
    FollowRunningTime(session, start, now, uptime);
    if (TickEndsMinute(start, recorder)) {
        if (session.waitsForClaim) {
            if (now >= 0)
                session.unclaimedMinutes.push_back(now);
            TryTakeClaim(session, start, recorder, now);
        } else {
            StoreCountedMinute(start, recorder, now);
            RetryEndedSessions(session, start.DataFolder);
            StoreSessions(session, start.DataFolder, now);
        }
    }
    // Taken after the tick's own writes: time spent writing is no gap.
    NoteRunning(session, CurrentDate(), MonotonicSeconds());
    ShowUptime(uptime);
}

void OnSuspend(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode || !SessionOpen(session))
        return;
    // Handled only after the computer woke (the thread was busy when Windows
    // sent it): the sleep began after the last tick, not now.
    const std::int64_t uptime = MonotonicSeconds();
    const DateValue end =
        uptime - session.lastTickUptime > GapSeconds ? session.lastTick : CurrentDate();
    EndSessionAt(session, start, end, SessionState::Asleep, SessionEnd::Sleep);
    session.asleepSinceUptime = uptime;
}

void OnResume(RecordingSession& session, const StartValues& start) {
    if (!start.recordingMode || session.state != SessionState::Asleep)
        return;
    BeginSessionAt(session, start, CurrentDate(), MonotonicSeconds());
}

void OnEndAsked(RecordingSession& session, const StartValues& start, Recorder& recorder) {
    if (start.recordingMode && session.waitsForClaim)
        TryTakeClaim(session, start, recorder, CurrentDate());
    StoreUnsavedRecords(start.DataFolder, recorder);
    if (!start.recordingMode || RunIsOver(session))
        return;
    const std::int64_t uptime = MonotonicSeconds();
    const DateValue now = CurrentDate();
    if (SessionOpen(session) && uptime - session.lastTickUptime > GapSeconds) {
        EndSessionAt(session, start, session.lastTick, SessionState::Asleep,
                     SessionEnd::Standstill);
        BeginSessionAt(session, start, now, uptime);
    }
    RetryEndedSessions(session, start.DataFolder);
    StoreSessions(session, start.DataFolder, now);
    if (SessionOpen(session))
        session.state = SessionState::EndAsked;
}

void OnEndCancelled(RecordingSession& session) {
    if (session.state == SessionState::EndAsked)
        session.state = SessionState::Recording;
}

void AppendSession(RecordingSession& session, const StartValues& start, SessionEnd end) {
    if (!start.recordingMode || RunIsOver(session))
        return;
    if (SessionOpen(session)) {
        EndSessionAt(session, start, CurrentDate(), SessionState::Ended, end);
        return;
    }
    session.state = SessionState::Ended;
    RetryEndedSessions(session, start.DataFolder);
    StoreSessions(session, start.DataFolder, InvalidDate);
}

void EndRecording(RecordingSession& session, const StartValues& start, Recorder& recorder,
                  SessionEnd end) {
    if (!start.recordingMode || RunIsOver(session))
        return;
    if (session.waitsForClaim)
        TryTakeClaim(session, start, recorder, CurrentDate());
    AppendSession(session, start, end);
    if (session.waitsForClaim)
        return;
    // Nothing is counted any more: another recorder may start once no session
    // waits to be appended. One whose bytes are in History.dat without a flush
    // stays in Session.dat, where the next start finds it in place.
    if (!SessionsWaitForHistory(session.ended)) {
        session.ended.clear();
        platform::ReleaseRecorderClaim();
    }
}

} // namespace lumidor
