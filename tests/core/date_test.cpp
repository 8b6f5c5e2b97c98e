/*
 * Tests the conversion between calendar fields and DateValue, a count of seconds since 1970-01-01
 * 00:00:00 that must fit a signed 32-bit integer, so the valid range ends at 2038-01-19 03:14:07.
 * DateFromFields checks every field and returns InvalidDate for anything impossible or out of
 * range. The ...OfDate functions break a value back into fields and give 0 for negative input.
 * Loops over every day of the range compare against std::chrono, and CalendarWeek is checked
 * against an ISO 8601 week worked out independently here.
 */
#include "core/date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace lumidor {
namespace {

namespace chr = std::chrono;

// These serve as extreme field values, where DateFromFields must return InvalidDate, and Int32Max
// is also the last valid DateValue.
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// One row of the DateFromFields table: six input fields and the DateValue, or InvalidDate,
// expected from them.
struct FieldsCase {
    std::int32_t year, month, day, hour, minute, second;
    DateValue expected;
};

TEST(DateFromFields, GivesValueOrInvalidDate) {
    // For example, 1970-01-02 00:00:00 is one whole day after the epoch, 86400 seconds. One second
    // past 2038-01-19 03:14:07 exceeds the 32-bit limit, and the last second of 1969 lies before
    // the epoch, so both are invalid.
    const FieldsCase cases[] = {
        // The ends of the range and their neighbours outside it.
        {1970, 1, 1, 0, 0, 0, 0},
        {1970, 1, 2, 0, 0, 0, 86400},
        {2038, 1, 19, 3, 14, 7, 2147483647},
        {2038, 1, 19, 3, 14, 8, InvalidDate},
        {1969, 12, 31, 23, 59, 59, InvalidDate},
        {2011, 3, 11, 8, 15, 0, 1299831300},
        {2037, 12, 31, 23, 59, 59, 2145916799},
        // Month lengths and leap days.
        {2012, 2, 28, 0, 0, 0, 1330387200},
        {2012, 2, 29, 0, 0, 0, 1330473600},
        {2000, 2, 29, 12, 0, 0, 951825600},
        {2011, 2, 29, 0, 0, 0, InvalidDate},
        {2012, 2, 30, 0, 0, 0, InvalidDate},
        {2011, 4, 30, 0, 0, 0, 1304121600},
        {2011, 4, 31, 0, 0, 0, InvalidDate},
        {2011, 6, 31, 0, 0, 0, InvalidDate},
        {2011, 9, 31, 0, 0, 0, InvalidDate},
        {2011, 11, 31, 0, 0, 0, InvalidDate},
        {2011, 12, 31, 0, 0, 0, 1325289600},
        // Field ranges.
        {2011, 1, 1, 24, 0, 0, InvalidDate},
        {2011, 1, 1, 0, 60, 0, InvalidDate},
        {2011, 1, 1, 0, 0, 60, InvalidDate},
        {2011, 1, 1, -1, 0, 0, InvalidDate},
        {2011, 1, 1, 0, -1, 0, InvalidDate},
        {2011, 1, 1, 0, 0, -1, InvalidDate},
        {2011, 0, 1, 0, 0, 0, InvalidDate},
        {2011, 13, 1, 0, 0, 0, InvalidDate},
        {2011, 1, 0, 0, 0, 0, InvalidDate},
        {2011, 1, 32, 0, 0, 0, InvalidDate},
        {0, 1, 1, 0, 0, 0, InvalidDate},
        {-1, 1, 1, 0, 0, 0, InvalidDate},
        {1, 1, 1, 0, 0, 0, InvalidDate},
        // An earlier test fails first whatever the later fields hold.
        {2011, 4, 31, 99, 0, 0, InvalidDate},
        {2011, 2, 29, 12, -7, 99, InvalidDate},
        {Int32Min, 2, 29, 0, 0, 0, InvalidDate},
        {Int32Max, 2, 29, 0, 0, 0, InvalidDate},
        // Extreme inputs: no overflow, just InvalidDate.
        {2000000000, 1, 1, 0, 0, 0, InvalidDate},
        {Int32Max, 12, 31, 23, 59, 59, InvalidDate},
        {Int32Min, 1, 1, 0, 0, 0, InvalidDate},
        {Int32Min, Int32Min, Int32Min, Int32Min, Int32Min, Int32Min, InvalidDate},
        {Int32Max, Int32Max, Int32Max, Int32Max, Int32Max, Int32Max, InvalidDate},
        {2011, Int32Min, 31, 0, 0, 0, InvalidDate},
        {2011, 2, Int32Min, 0, 0, 0, InvalidDate},
    };
    for (const FieldsCase& c : cases) {
        EXPECT_EQ(DateFromFields(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
}

// A year divisible by 4 is a leap year unless it is divisible by 100 but not by 400, so 2000 and
// 2400 are leap years and 1900 and 2100 are not. Int32Max is odd and so not a leap year.
TEST(IsLeapYear, FollowsGregorianRule) {
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2400));
    EXPECT_FALSE(IsLeapYear(2011));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_FALSE(IsLeapYear(Int32Max));
}

TEST(DateFromWallClock, BuildsTheClockFields) {
    // The fields go in the order year, month, day, hour, minute, second, and an impossible day
    // such as 2011-02-29 still gives InvalidDate.
    EXPECT_EQ(DateFromWallClock({2011, 7, 1, 12, 0, 0}), 1309521600);
    EXPECT_EQ(DateFromWallClock({2011, 2, 29, 12, 0, 0}), InvalidDate);
}

// Only checks that the current moment converts to something other than InvalidDate.
TEST(CurrentDate, ReadsAValidMoment) {
    EXPECT_NE(CurrentDate(), InvalidDate);
}

// Every second of the day passed in, for every day of the range: the value
// agrees with std::chrono and breaks down into the fields it came from.
TEST(BreakingDown, GivesBackTheFieldsOfEveryDayInRange) {
    struct TimeOfDay {
        int hour, minute, second;
    };
    const TimeOfDay times[] = {{0, 0, 0}, {3, 14, 7}, {8, 15, 0}, {12, 34, 56}, {23, 59, 59}};
    const chr::sys_days first{chr::year{1970} / chr::January / 1};
    // This is the last day of the range; its later times of day pass Int32Max and are skipped
    // below.
    const chr::sys_days last{chr::year{2038} / chr::January / 19};
    for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
        const chr::year_month_day date{day};
        const int year = static_cast<int>(date.year());
        const int month = static_cast<int>(static_cast<unsigned>(date.month()));
        const int day_of_month = static_cast<int>(static_cast<unsigned>(date.day()));
        // c_encoding counts Sunday as 0, so WeekdayOfDate must too; 1970-01-01, a Thursday, gives
        // 4.
        const int weekday = static_cast<int>(chr::weekday{day}.c_encoding());
        // Day of year is 1-based: the distance from January 1 plus one.
        const int day_of_year =
            static_cast<int>((day - chr::sys_days{date.year() / chr::January / 1}).count()) + 1;
        for (const TimeOfDay& time : times) {
            const std::int64_t expected = std::int64_t{day.time_since_epoch().count()} * 86400 +
                                          time.hour * 3600 + time.minute * 60 + time.second;
            // On 2038-01-19 only 00:00:00 and 03:14:07 fit; 08:15:00 and every later time exceed
            // Int32Max.
            if (expected > Int32Max) {
                continue;
            }
            const DateValue value =
                DateFromFields(year, month, day_of_month, time.hour, time.minute, time.second);
            ASSERT_EQ(value, expected) << year << "-" << month << "-" << day_of_month;
            ASSERT_EQ(YearOfDate(value), year) << value;
            ASSERT_EQ(MonthOfDate(value), month) << value;
            ASSERT_EQ(DayOfDate(value), day_of_month) << value;
            ASSERT_EQ(WeekdayOfDate(value), weekday) << value;
            ASSERT_EQ(DayOfYearOfDate(value), day_of_year) << value;
            ASSERT_EQ(HourOfDate(value), time.hour) << value;
            ASSERT_EQ(MinuteOfDate(value), time.minute) << value;
            ASSERT_EQ(SecondOfDate(value), time.second) << value;
        }
    }
}

// Negative values, down to the most negative, give 0 for every field rather than a date before
// 1970.
TEST(BreakingDown, GivesZeroForNegativeValues) {
    for (const DateValue value : {InvalidDate, DateValue{-86400}, Int32Min}) {
        EXPECT_EQ(YearOfDate(value), 0) << value;
        EXPECT_EQ(MonthOfDate(value), 0) << value;
        EXPECT_EQ(DayOfDate(value), 0) << value;
        EXPECT_EQ(WeekdayOfDate(value), 0) << value;
        EXPECT_EQ(DayOfYearOfDate(value), 0) << value;
        EXPECT_EQ(HourOfDate(value), 0) << value;
        EXPECT_EQ(MinuteOfDate(value), 0) << value;
        EXPECT_EQ(SecondOfDate(value), 0) << value;
    }
}

TEST(BreakingDown, KnownDays) {
    EXPECT_EQ(WeekdayOfDate(0), 4); // Thursday
    // December 31 is day 365 in a common year and day 366 in the leap year 2012.
    EXPECT_EQ(DayOfYearOfDate(DateFromFields(2011, 12, 31, 0, 0, 0)), 365);
    EXPECT_EQ(DayOfYearOfDate(DateFromFields(2012, 12, 31, 23, 59, 59)), 366);
    EXPECT_EQ(DayOfYearOfDate(DateFromFields(2012, 1, 1, 0, 0, 0)), 1);
    // Int32Max is 2038-01-19 03:14:07, a Tuesday, which is weekday 2 when Sunday counts as 0.
    EXPECT_EQ(YearOfDate(Int32Max), 2038);
    EXPECT_EQ(WeekdayOfDate(Int32Max), 2); // Tuesday
}

// Every day of every year a usage file can name, 2038 to its end, against
// std::chrono; and days outside their year.
TEST(MonthAndDayOfYearDay, GivesTheMonthAndDayOfEveryDayOfTheYears) {
    // MonthAndDayOfYearDay takes a year and a day number rather than a DateValue, so it is checked
    // beyond the last valid second.
    for (int year = 1970; year <= 2038; ++year) {
        const chr::sys_days first{chr::year{year} / chr::January / 1};
        const chr::sys_days last{chr::year{year} / chr::December / 31};
        for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
            const chr::year_month_day date{day};
            const int day_of_year = static_cast<int>((day - first).count()) + 1;
            const MonthAndDay expected{static_cast<int>(static_cast<unsigned>(date.month())),
                                       static_cast<int>(static_cast<unsigned>(date.day()))};
            ASSERT_EQ(MonthAndDayOfYearDay(year, day_of_year), expected)
                << year << " day " << day_of_year;
        }
    }
    struct OutsideCase {
        std::int32_t year;
        int day_of_year;
    };
    // Day 0, day 366 of a common year, day 367 of a leap year, negative days, and years at or
    // below 0 all give the default MonthAndDay.
    const OutsideCase outside[] = {{2011, 0},     {2011, 366},      {2012, 367},
                                   {2012, -1},    {0, 1},           {-1, 1},
                                   {Int32Min, 1}, {2011, Int32Max}, {2011, Int32Min}};
    for (const OutsideCase& c : outside) {
        EXPECT_EQ(MonthAndDayOfYearDay(c.year, c.day_of_year), MonthAndDay{})
            << c.year << " day " << c.day_of_year;
    }
    // Int32Max as a year is odd and therefore a common year, so day 365 is December 31, showing
    // that large years are accepted when the day fits.
    EXPECT_EQ(MonthAndDayOfYearDay(Int32Max, 365), (MonthAndDay{12, 31}));
}

// The ISO 8601 week, worked out with std::chrono: the week belongs to the year
// of its Thursday and counts from that year's first Thursday.
int IsoWeek(chr::sys_days day) {
    const unsigned iso_weekday = chr::weekday{day}.iso_encoding(); // Monday = 1 .. Sunday = 7
    // Step back by the ISO weekday and forward four days to reach the week's Thursday. For
    // example, Friday 2010-01-01 (ISO weekday 5) gives Thursday 2009-12-31. That day is 364 days
    // after 2009-01-01, and 364 / 7 = 52, so it falls in week 53.
    const chr::sys_days thursday = day - chr::days{iso_weekday} + chr::days{4};
    const chr::year week_year = chr::year_month_day{thursday}.year();
    const chr::sys_days first_day{week_year / chr::January / 1};
    return static_cast<int>((thursday - first_day).count() / 7) + 1;
}

TEST(CalendarWeek, IsTheIsoWeekForEveryDayInRange) {
    const chr::sys_days first{chr::year{1970} / chr::January / 1};
    const chr::sys_days last{chr::year{2038} / chr::January / 19};
    for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
        const chr::year_month_day date{day};
        // CalendarWeek takes a 16-bit year and 8-bit month and day, so the chrono fields are
        // narrowed before the call.
        const int week = CalendarWeek(static_cast<std::int16_t>(static_cast<int>(date.year())),
                                      static_cast<std::int8_t>(static_cast<unsigned>(date.month())),
                                      static_cast<std::int8_t>(static_cast<unsigned>(date.day())));
        ASSERT_EQ(week, IsoWeek(day))
            << static_cast<int>(date.year()) << "-" << static_cast<unsigned>(date.month()) << "-"
            << static_cast<unsigned>(date.day());
    }
}

TEST(CalendarWeek, WorkedExamples) {
    struct WeekCase {
        std::int16_t year;
        std::int8_t month, day;
        int week;
    };
    // These are weeks at year edges. 2008-12-29 already belongs to week 1 of the following year,
    // while 2010-01-01 to 2010-01-03 remain in week 53 of 2009, and 2012-12-31 is week 1.
    const WeekCase cases[] = {
        {1970, 1, 1, 1},    {2008, 12, 28, 52}, {2008, 12, 29, 1}, {2009, 12, 31, 53},
        {2010, 1, 1, 53},   {2010, 1, 3, 53},   {2010, 1, 4, 1},   {2011, 1, 2, 52},
        {2011, 1, 3, 1},    {2011, 3, 11, 10},  {2012, 12, 31, 1}, {2021, 1, 1, 53},
        {2037, 12, 31, 53},
    };
    for (const WeekCase& c : cases) {
        EXPECT_EQ(CalendarWeek(c.year, c.month, c.day), c.week)
            << c.year << "-" << int{c.month} << "-" << int{c.day};
    }
}

// Dates the program never passes (invalid days, years out of range, the most
// negative year whose year before does not fit 16 bits) still give a small
// number, without crashing or recursing on.
TEST(CalendarWeek, StaysSmallForAnyFields) {
    struct MonthDay {
        std::int8_t month, day;
    };
    const MonthDay month_days[] = {{1, 1},   {1, 3}, {1, 4},  {2, 29}, {2, 30},      {12, 31},
                                   {12, 29}, {0, 0}, {13, 1}, {1, -1}, {-128, -128}, {127, 127}};
    // Every one of the 65536 16-bit years is paired with valid and impossible month and day
    // values. The result may be 0, but it must never be negative or above 53.
    for (int year = std::numeric_limits<std::int16_t>::min();
         year <= std::numeric_limits<std::int16_t>::max(); ++year) {
        for (const MonthDay& month_day : month_days) {
            const int week =
                CalendarWeek(static_cast<std::int16_t>(year), month_day.month, month_day.day);
            ASSERT_GE(week, 0) << year;
            ASSERT_LE(week, 53) << year;
        }
    }
}

} // namespace
} // namespace lumidor
