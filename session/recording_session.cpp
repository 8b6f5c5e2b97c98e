#include "session/recording_session.h"

#include "core/control_numbers.h"
#include "core/date_text.h"
#include "history/ended_session.h"
#include "history/history.h"
#include "platform/recorder_claim.h"
#include "platform/toolkit.h"
#include "recording/minute_accumulator.h"
#include "recording/running_session.h"
#include "recording/uptime.h"

#include <chrono>

namespace lumidor {
namespace {

// How long a recording start waits for a claim held elsewhere: a viewing copy
// holds it only while it brings back an ended session.
constexpr std::chrono::milliseconds RecorderPatience{2000};

bool SessionOpen(const App& app) {
    return app.sessionState == SessionState::Recording ||
           app.sessionState == SessionState::EndAsked;
}

// The open session on disk, for the next start should this run end without its
// shutdown. A file that holds an earlier recorder's session is not written over.
// True when it was stored.
bool StoreRunningSession(const App& app, DateValue lastMoment) {
    return !app.endedSessionWaits &&
           WriteRunningSession(app.DataFolder, {app.currentSession.switchOn, lastMoment});
}

// The moments the next tick's gap is measured from.
void NoteRunning(App& app, DateValue moment, std::int64_t uptime) {
    app.lastTick = moment;
    app.lastTickUptime = uptime;
}

// Ends the current session at the moment: appended to History.dat with that
// switch-off (an earlier recorder's session still waiting goes first, as it
// began earlier), Session.dat removed once it is there, and the switch-off shown
// in the session's row.
void EndSessionAt(App& app, DateValue moment) {
    if (app.endedSessionWaits)
        app.endedSessionWaits = !RecoverEndedSession(app.DataFolder);
    AppendSession(app, moment);
    if (app.startRow >= 0)
        platform::SetCellText(control::HistoryList, app.startRow, 1,
                              SessionLabel(app.currentSession.switchOff));
}

// Begins a new session at the moment: its switch-on, its file and its row. An
// ended session whose append failed stays in Session.dat, where its end left
// it, for a later end or start to bring back; the new one is then not stored
// over it.
void BeginSessionAt(App& app, DateValue moment, std::int64_t uptime) {
    if (!app.sessionAppended) {
        EndSessionAt(app, app.currentSession.switchOff);
        if (!app.sessionAppended)
            app.endedSessionWaits = true;
    }
    app.currentSession = {moment, InvalidDate};
    app.sessionAppended = false;
    app.sessionState = SessionState::Recording;
    NoteRunning(app, moment, uptime);
    StoreRunningSession(app, moment);
    app.startRow = AddStartRow(app);
}

// Whether the tick shows that the computer ran again after a sleep, or ran
// all along after a suspend that did not put it to sleep.
bool RunsAgain(const App& app, std::int64_t uptime) {
    return uptime - app.lastTickUptime > GapSeconds ||
           uptime - app.asleepSinceUptime > SleepThatDidNotHappenSeconds;
}

// A tick in recording mode, before its minute is counted. A gap on the
// monotonic clock ends the open session at its last tick and begins a new one
// now; a wall clock that jumped without such a gap was set, and splits nothing.
void FollowRunningTime(App& app, DateValue now, std::int64_t uptime) {
    switch (app.sessionState) {
    case SessionState::Recording:
    case SessionState::EndAsked:
        if (uptime - app.lastTickUptime > GapSeconds) {
            EndSessionAt(app, app.lastTick);
            BeginSessionAt(app, now, uptime);
        }
        break;
    case SessionState::Asleep:
        if (RunsAgain(app, uptime))
            BeginSessionAt(app, now, uptime);
        break;
    case SessionState::Ended:
        break;
    }
    NoteRunning(app, now, uptime);
}

} // namespace

bool StartRecording(App& app) {
    if (platform::ClaimRecorder(app.DataFolder, RecorderPatience) ==
        platform::RecorderClaim::HeldElsewhere) {
        app.anotherRecorderRuns = true;
        return false;
    }
    app.endedSessionWaits = !RecoverEndedSession(app.DataFolder);
    app.currentSession = {CurrentDate(), InvalidDate};
    app.sessionAppended = false;
    app.sessionState = SessionState::Recording;
    NoteRunning(app, app.currentSession.switchOn, MonotonicSeconds());
    return StoreRunningSession(app, app.currentSession.switchOn);
}

void ShowRunningSession(App& app) {
    app.startRow = AddStartRow(app);
    // The run has demonstrably run until now, however long its start took.
    NoteRunning(app, CurrentDate(), MonotonicSeconds());
}

void OnSessionTick(App& app, Recorder& recorder) {
    if (!app.recordingMode) {
        OnTimerTick(app, recorder);
        return;
    }
    const std::int64_t uptime = CurrentUptime();
    const DateValue now = CurrentDate();
    FollowRunningTime(app, now, uptime);
    if (CountTick(app, recorder, now) && SessionOpen(app))
        StoreRunningSession(app, now);
    ShowUptime(uptime);
}

void OnSuspend(App& app) {
    if (!app.recordingMode || !SessionOpen(app))
        return;
    EndSessionAt(app, CurrentDate());
    app.sessionState = SessionState::Asleep;
    app.asleepSinceUptime = MonotonicSeconds();
}

void OnResume(App& app) {
    if (!app.recordingMode || app.sessionState != SessionState::Asleep)
        return;
    BeginSessionAt(app, CurrentDate(), MonotonicSeconds());
}

void OnEndAsked(App& app, Recorder& recorder) {
    StoreUnsavedRecords(app.DataFolder, recorder);
    if (!app.recordingMode || !SessionOpen(app))
        return;
    StoreRunningSession(app, CurrentDate());
    app.sessionState = SessionState::EndAsked;
}

void OnEndCancelled(App& app) {
    if (app.sessionState == SessionState::EndAsked)
        app.sessionState = SessionState::Recording;
}

void EndRecording(App& app) {
    if (!app.recordingMode)
        return;
    if (SessionOpen(app))
        EndSessionAt(app, CurrentDate());
    else if (!app.sessionAppended)
        EndSessionAt(app, app.currentSession.switchOff);
    else if (app.endedSessionWaits)
        app.endedSessionWaits = !RecoverEndedSession(app.DataFolder);
    app.sessionState = SessionState::Ended;
    // Nothing is counted any more: another recorder may start.
    if (app.sessionAppended)
        platform::ReleaseRecorderClaim();
}

} // namespace lumidor
