// Implemented: the wall clock, the performance counter and its frequency, and
// the tick count, as values a test sets; none moves by itself, except while a
// slow write that a test armed takes its time. Lacking: a clock that runs with
// real time.
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

namespace lumidor {
namespace {

// The counter at 3,600,000,000 with a frequency of 10,000,000 is 360 seconds, and 360,000 ticks is
// also 360 seconds, so the counter and the tick count start in step.
struct ClockState {
    platform::WallClock wallClock{2011, 10, 19, 12, 0, 0};
    bool counterAvailable = true;
    std::int64_t counter = 3'600'000'000;
    std::int64_t frequency = 10'000'000;
    std::uint32_t tickCount = 360'000;
};

// One global state is shared by the headless setters and the platform readers; ResetClock puts the
// defaults back.
ClockState clockState;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long DaysFromCivil(long long year, int month, int day) {
    // January and February count as the end of the previous year, so a leap day falls last; eras
    // of 400 years hold 146097 days each. For 1970-01-01: year becomes 1969, era 4, yearOfEra 369,
    // dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, platform::WallClock& clock) {
    // Adding 719468 moves day 0 to 1 March of year 0, the start of an era.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The corrections take out the leap days of each 4, 100 and 400 years before dividing by 365.
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    clock.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // March-based months 10 and 11 are January and February, which belong to the next calendar
    // year.
    clock.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    clock.year = static_cast<int>(yearOfEra + era * 400 + (clock.month <= 2 ? 1 : 0));
}

} // namespace

namespace headless {

void ResetClock() {
    clockState = ClockState{};
}
void SetWallClock(const platform::WallClock& clock) {
    clockState.wallClock = clock;
}
platform::WallClock WallClockNow() {
    return clockState.wallClock;
}

void SetPerformanceCounter(bool available, std::int64_t count, std::int64_t frequency) {
    clockState.counterAvailable = available;
    clockState.counter = count;
    clockState.frequency = frequency;
}

void SetTickCount(std::uint32_t milliseconds) {
    clockState.tickCount = milliseconds;
}

void AdvanceClocks(int seconds) {
    platform::WallClock& clock = clockState.wallClock;
    const long long moment = DaysFromCivil(clock.year, clock.month, clock.day) * 86400 +
                             clock.hour * 3600 + clock.minute * 60 + clock.second + seconds;
    // Floor division keeps the second of the day in 0 to 86399; a moment of -1 gives day -1 and
    // second 86399.
    const long long days = moment >= 0 ? moment / 86400 : (moment - 86399) / 86400;
    const long long second = moment - days * 86400;
    CivilFromDays(days, clock);
    clock.hour = static_cast<int>(second / 3600);
    clock.minute = static_cast<int>(second / 60 % 60);
    clock.second = static_cast<int>(second % 60);
    // The counter and the tick count move by the same seconds; unsigned arithmetic makes a
    // negative count subtract, modulo 2^32.
    clockState.counter += static_cast<std::int64_t>(seconds) * clockState.frequency;
    clockState.tickCount += static_cast<std::uint32_t>(seconds) * 1000u;
}

} // namespace headless

namespace platform {

WallClock LocalWallClock() {
    return clockState.wallClock;
}

bool ReadPerformanceCounter(std::int64_t& count) {
    if (!clockState.counterAvailable)
        return false;
    count = clockState.counter;
    return true;
}

std::int64_t ReadPerformanceFrequency() {
    // Without a counter the frequency reads as 0.
    return clockState.counterAvailable ? clockState.frequency : 0;
}

std::uint32_t ReadTickCount() {
    return clockState.tickCount;
}

} // namespace platform
} // namespace lumidor
