/*
 * Shows an uptime in the window's counter fields, split into years, months, weeks, days, hours,
 * minutes and seconds. CurrentUptime shows the warning label exactly when UptimeSeconds() returns
 * 0, and returns the monotonic clock's seconds. ShowUptime walks the unit table from the largest
 * unit down.
 */
#include "core/control_numbers.h"
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "recording/uptime.h"

#include <charconv>
#include <string_view>

namespace lumidor {
namespace {

struct UptimeUnit {
    int field;
    std::int64_t seconds;
};

// Largest unit first. Each unit takes the whole count of its size and leaves the remainder to the
// next. For example, 90061 s gives 0 weeks, 1 day and 3661 s, then 1 hour, 1 minute and 1 second.
constexpr UptimeUnit UptimeUnits[] = {
    {control::YearsField, SecondsPerUptimeYear}, {control::MonthsField, SecondsPerUptimeMonth},
    {control::WeeksField, SecondsPerWeek},       {control::DaysField, SecondsPerDay},
    {control::HoursField, SecondsPerHour},       {control::MinutesField, SecondsPerMinute},
};

// Formats into a buffer on the stack: a tick must not touch the heap.
void SetFieldNumber(int field, std::int64_t value) {
    // 24 chars hold any int64 in decimal: at most 19 digits and a sign.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    platform::SetControlText(field,
                             std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

} // namespace

std::int64_t CurrentUptime() {
    platform::ShowControl(control::CounterWarningLabel, UptimeSeconds() == 0);
    return MonotonicSeconds();
}

void ShowUptime(std::int64_t seconds) {
    for (const UptimeUnit& unit : UptimeUnits) {
        SetFieldNumber(unit.field, seconds / unit.seconds);
        seconds %= unit.seconds;
    }
    SetFieldNumber(control::SecondsField, seconds);
}

} // namespace lumidor
