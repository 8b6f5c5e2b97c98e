/*
 * Drives the one-second timer. Every tick bumps the tick counter. In recording mode the 60th tick
 * resets the counter and stores one minute: the usage files are read, the minute is counted into
 * the week and year records, and both are written back.
 */
#include "recording/minute_accumulator.h"

#include "recording/uptime.h"

namespace lumidor {

void CountMinute(Recorder& recorder, DateValue now) {
    if (now < 0)
        return;
    CountInto(recorder.CurrentWeekRecord, recorder.waitingWeekMinutes, EmptyWeekRecord(now),
              WeekdayCounter(WeekdayOfDate(now)));
    // Months 1 to 12 pick counters 0 to 11, so March picks 2.
    CountInto(recorder.CurrentYearRecord, recorder.waitingYearMinutes, EmptyYearRecord(now),
              MonthOfDate(now) - 1);
}

bool TickEndsMinute(const StartValues& start, Recorder& recorder) {
    ++recorder.TickCounter;
    if (!start.recordingMode || recorder.TickCounter != TicksPerMinute)
        return false;
    recorder.TickCounter = 0;
    return true;
}

void StoreCountedMinute(const StartValues& start, Recorder& recorder, DateValue now) {
    ReadUsageRecords(start.DataFolder, now, recorder);
    CountMinute(recorder, now);
    WriteUsageRecords(start.DataFolder, now, recorder);
}

bool CountTick(const StartValues& start, Recorder& recorder, DateValue now) {
    if (!TickEndsMinute(start, recorder))
        return false;
    StoreCountedMinute(start, recorder, now);
    return true;
}

void OnTimerTick(const StartValues& start, Recorder& recorder) {
    const std::int64_t uptime = CurrentUptime();
    // Outside recording mode no tick ends a minute, so the date is never used.
    CountTick(start, recorder, start.recordingMode ? CurrentDate() : InvalidDate);
    ShowUptime(uptime);
}

} // namespace lumidor
