#include "recording/minute_accumulator.h"

#include "recording/running_session.h"
#include "recording/uptime.h"

namespace lumidor {

void CountMinute(Recorder& recorder, DateValue now) {
    if (now < 0)
        return;
    CountInto(recorder.CurrentWeekRecord, recorder.waitingWeekMinutes, EmptyWeekRecord(now),
              WeekdayCounter(WeekdayOfDate(now)));
    CountInto(recorder.CurrentYearRecord, recorder.waitingYearMinutes, EmptyYearRecord(now),
              MonthOfDate(now) - 1);
}

void OnTimerTick(const App& app, Recorder& recorder) {
    ++recorder.TickCounter;
    const std::int64_t uptime = CurrentUptime();
    if (app.recordingMode && recorder.TickCounter == TicksPerMinute) {
        recorder.TickCounter = 0;
        const DateValue now = CurrentDate();
        ReadUsageRecords(app.DataFolder, now, recorder);
        CountMinute(recorder, now);
        WriteUsageRecords(app.DataFolder, now, recorder);
        if (!app.endedSessionWaits)
            WriteRunningSession(app.DataFolder, {app.currentSession.switchOn, now});
    }
    ShowUptime(uptime);
}

} // namespace lumidor
