/*
 * Drives the headless platform's clocks from date values: the wall clock is set field by field
 * from a date value. Running time is simulated one second at a time by moving the wall clock, then
 * the monotonic counters, then delivering one timer tick.
 */
#include "tests/support/headless_support.h"

#include "platform/clock.h"
#include "platform/headless/headless.h"

namespace lumidor::testing {

void SetNow(DateValue value) {
    headless::SetWallClock({YearOfDate(value), MonthOfDate(value), DayOfDate(value),
                            HourOfDate(value), MinuteOfDate(value), SecondOfDate(value)});
}

DateValue Now() {
    return DateFromWallClock(headless::WallClockNow());
}

void AdvanceClock(int seconds) {
    // Goes through Now and SetNow, so the moment is read back from the headless clock and written
    // back whole.
    SetNow(Now() + seconds);
}

void AdvanceUptime(int seconds) {
    std::int64_t count = 0;
    const bool available = platform::ReadPerformanceCounter(count);
    const std::int64_t frequency = platform::ReadPerformanceFrequency();
    // The counter keeps whatever availability it had, and its count moves by whole seconds at its
    // own frequency.
    headless::SetPerformanceCounter(available, count + seconds * frequency, frequency);
    // The tick count is in milliseconds and uses unsigned 32-bit arithmetic, so it wraps at 2^32.
    headless::SetTickCount(platform::ReadTickCount() + static_cast<std::uint32_t>(seconds) * 1000);
}

void RunSeconds(int seconds) {
    for (int second = 0; second < seconds; ++second) {
        // Both clocks move before the tick, so whatever the tick runs sees the later moment.
        AdvanceClock(1);
        AdvanceUptime(1);
        headless::DeliverTicks(1);
    }
}

} // namespace lumidor::testing
