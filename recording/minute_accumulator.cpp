#include "recording/minute_accumulator.h"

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

bool CountTick(const App& app, Recorder& recorder, DateValue now) {
    ++recorder.TickCounter;
    if (!app.recordingMode || recorder.TickCounter != TicksPerMinute)
        return false;
    recorder.TickCounter = 0;
    ReadUsageRecords(app.DataFolder, now, recorder);
    CountMinute(recorder, now);
    WriteUsageRecords(app.DataFolder, now, recorder);
    return true;
}

void OnTimerTick(const App& app, Recorder& recorder) {
    const std::int64_t uptime = CurrentUptime();
    CountTick(app, recorder, app.recordingMode ? CurrentDate() : InvalidDate);
    ShowUptime(uptime);
}

} // namespace lumidor
