// Date values: seconds since 1970-01-01 00:00:00 of the local wall clock,
// counted as if that clock were UTC, so the same fields give the same value in
// every time zone. Gregorian calendar throughout.
#pragma once

#include "platform/clock.h"

#include <cstdint>

namespace lumidor {

using DateValue = std::int32_t;
inline constexpr DateValue InvalidDate = -1;

inline constexpr std::int64_t SecondsPerMinute = 60;
inline constexpr std::int64_t SecondsPerHour = 3600;
inline constexpr std::int64_t SecondsPerDay = 86400;

// InvalidDate for impossible fields and for moments outside 0 .. 2147483647.
DateValue DateFromFields(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                         std::int32_t minute, std::int32_t second);
DateValue DateFromWallClock(const platform::WallClock& clock);
// The local wall-clock time now, whole seconds.
DateValue CurrentDate();

// Breaking down; every field is 0 for a negative value.
int YearOfDate(DateValue value);
int MonthOfDate(DateValue value);
int DayOfDate(DateValue value);
int WeekdayOfDate(DateValue value); // 0 = Sunday .. 6 = Saturday
int DayOfYearOfDate(DateValue value);
int HourOfDate(DateValue value);
int MinuteOfDate(DateValue value);
int SecondOfDate(DateValue value);

bool IsLeapYear(std::int32_t year);

struct MonthAndDay {
    int month = 0;
    int day = 0;
    friend bool operator==(const MonthAndDay&, const MonthAndDay&) = default;
};
// The month and day of a day of the year, 1 = 1 January .. 365 or 366 = 31
// December; {0, 0} for a day outside the year or a year before 1. Any year
// from 1 on, not only those a DateValue reaches: all of 2038 as well.
MonthAndDay MonthAndDayOfYearDay(std::int32_t year, int dayOfYear);

// The ISO 8601 week number of a date, without the week's own year.
std::int8_t CalendarWeek(std::int16_t year, std::int8_t month, std::int8_t day);

} // namespace lumidor
