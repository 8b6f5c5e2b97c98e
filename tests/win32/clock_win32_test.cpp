// The Win32 time sources behind the uptime clock and the usage files' "now".
#include "core/date.h"
#include "platform/clock.h"
#include "recording/uptime.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace lumidor {
namespace {

// The counter's length of a stretch of time lies within what the tick count
// read around each end of it gives: a loaded machine may make the stretch
// longer than asked, but both clocks see the same stretch.
TEST(Win32Clock, ThePerformanceCounterRunsAtAKnownFrequency) {
    const std::int64_t frequency = platform::ReadPerformanceFrequency();
    ASSERT_GT(frequency, 0);
    const ULONGLONG firstBefore = GetTickCount64();
    std::int64_t first = 0;
    ASSERT_TRUE(platform::ReadPerformanceCounter(first));
    const ULONGLONG firstAfter = GetTickCount64();
    // Only lets time pass: the check compares two clocks, whatever the wait took.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const ULONGLONG secondBefore = GetTickCount64();
    std::int64_t second = 0;
    ASSERT_TRUE(platform::ReadPerformanceCounter(second));
    const ULONGLONG secondAfter = GetTickCount64();

    // The tick count moves in steps of up to 16 ms on Windows.
    const double counted = static_cast<double>(second - first) * 1000 / frequency;
    EXPECT_GE(counted, static_cast<double>(secondBefore - firstAfter) - 16);
    EXPECT_LE(counted, static_cast<double>(secondAfter - firstBefore) + 16);
}

TEST(Win32Clock, TheCounterUptimeAgreesWithTheTickCount) {
    const std::int64_t uptime = UptimeSeconds();
    const std::uint32_t tickCount = platform::ReadTickCount();
    ASSERT_GT(uptime, 0);
    // The tick count wraps after 2^32 ms; compare the two on that circle.
    const auto fromCounter = static_cast<std::uint32_t>(static_cast<std::uint64_t>(uptime) * 1000);
    const std::uint32_t ahead = tickCount - fromCounter;
    const std::uint32_t behind = fromCounter - tickCount;
    EXPECT_LT(std::min(ahead, behind), 3000u)
        << "counter uptime " << uptime << " s, tick count " << tickCount << " ms";
}

TEST(Win32Clock, TheWallClockGivesAValidDate) {
    const platform::WallClock now = platform::LocalWallClock();
    EXPECT_GE(now.year, 2020);
    const DateValue value = CurrentDate();
    ASSERT_NE(value, InvalidDate);
    EXPECT_EQ(YearOfDate(value), now.year);
}

} // namespace
} // namespace lumidor
