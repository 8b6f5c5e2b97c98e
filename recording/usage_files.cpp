/*
 * Turns week and year records into packed bytes at fixed offsets and back, names and parses the
 * usage files, and maps a moment or a record to its file's path. The parsers accept only names
 * that WeekFileName and YearFileName produce within 1970 .. 2038 and weeks 1 .. 53. The path
 * functions for a record reject records outside that range. NewestDayOfWeekFile searches the days
 * of one calendar year for the newest day that CalendarWeek puts in the given week.
 */
#include "recording/usage_files.h"

#include "core/bytes.h"
#include "core/data_folder.h"
#include "platform/files.h"

#include <algorithm>

namespace lumidor {
namespace {

constexpr int FirstRecordedYear = 1970;
constexpr int LastRecordedYear = 2038;
constexpr int LastWeek = 53;
constexpr std::string_view UsageFileExtension = ".dat";

// Plain decimal of one to four digits without sign or leading zero, within
// lowest .. highest.
std::optional<int> ParsePlainNumber(std::string_view digits, int lowest, int highest) {
    // Refusing a leading zero makes parsing the inverse of to_string, so "2011-09" is no usage
    // file. The four-digit cap keeps the value below 10000, so it cannot overflow.
    if (digits.empty() || digits.size() > 4 || digits.front() == '0')
        return std::nullopt;
    int value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<std::string_view> StemOfUsageFile(std::string_view name) {
    // Something must come before the extension, so ".dat" alone has no stem.
    if (name.size() <= UsageFileExtension.size() || !name.ends_with(UsageFileExtension))
        return std::nullopt;
    return name.substr(0, name.size() - UsageFileExtension.size());
}

bool IsRecordedYear(int year) {
    return year >= FirstRecordedYear && year <= LastRecordedYear;
}

} // namespace

WeekRecordBytes EncodeWeekRecord(const WeekRecord& record) {
    // Layout: Week in byte 0, Year in bytes 1-2, then the seven counters at 3, 7, ... 27. The last
    // one ends at 3 + 4 * 7 = 31, which is WeekRecordSize.
    WeekRecordBytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(record.Week);
    StoreInt16(&bytes[1], record.Year);
    for (std::size_t day = 0; day < 7; ++day)
        StoreInt32(&bytes[3 + 4 * day], record.Minutes[day]);
    return bytes;
}

WeekRecord DecodeWeekRecord(std::span<const std::uint8_t, WeekRecordSize> bytes) {
    WeekRecord record;
    // The byte is read back as signed, matching the int8 Week field.
    record.Week = static_cast<std::int8_t>(bytes[0]);
    record.Year = LoadInt16(&bytes[1]);
    for (std::size_t day = 0; day < 7; ++day)
        record.Minutes[day] = LoadInt32(&bytes[3 + 4 * day]);
    return record;
}

YearRecordBytes EncodeYearRecord(const YearRecord& record) {
    // Year in bytes 0-1, the twelve counters at 2 .. 46. The last one ends at 2 + 4 * 12 = 50,
    // which is YearRecordSize.
    YearRecordBytes bytes{};
    StoreInt16(&bytes[0], record.Year);
    for (std::size_t month = 0; month < 12; ++month)
        StoreInt32(&bytes[2 + 4 * month], record.Minutes[month]);
    return bytes;
}

YearRecord DecodeYearRecord(std::span<const std::uint8_t, YearRecordSize> bytes) {
    YearRecord record;
    record.Year = LoadInt16(&bytes[0]);
    for (std::size_t month = 0; month < 12; ++month)
        record.Minutes[month] = LoadInt32(&bytes[2 + 4 * month]);
    return record;
}

int WeekdayCounter(int weekday) {
    // Shifts Sunday from 0 to the end. Sunday: (0 + 6) % 7 = 6. Monday: (1 + 6) % 7 = 0.
    return (weekday + 6) % 7;
}

WeekOfYear WeekOfDate(DateValue moment) {
    // The year comes from the date, not from the week. So early January days pair with the last
    // week of the year before, and late December days pair with week 1.
    const int year = YearOfDate(moment);
    const int week =
        CalendarWeek(static_cast<std::int16_t>(year), static_cast<std::int8_t>(MonthOfDate(moment)),
                     static_cast<std::int8_t>(DayOfDate(moment)));
    return {year, week};
}

std::string WeekFileName(int year, int week) {
    return std::to_string(year) + "-" + std::to_string(week) + std::string(UsageFileExtension);
}

std::string YearFileName(int year) {
    return std::to_string(year) + std::string(UsageFileExtension);
}

std::optional<WeekOfYear> ParseWeekFileName(std::string_view name) {
    const auto stem = StemOfUsageFile(name);
    if (!stem)
        return std::nullopt;
    // Only the first dash splits. A second dash leaves a non-digit in the week part, which
    // ParsePlainNumber refuses.
    const auto dash = stem->find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto year = ParsePlainNumber(stem->substr(0, dash), FirstRecordedYear, LastRecordedYear);
    const auto week = ParsePlainNumber(stem->substr(dash + 1), 1, LastWeek);
    if (!year || !week)
        return std::nullopt;
    return WeekOfYear{*year, *week};
}

std::optional<int> ParseYearFileName(std::string_view name) {
    const auto stem = StemOfUsageFile(name);
    if (!stem)
        return std::nullopt;
    return ParsePlainNumber(*stem, FirstRecordedYear, LastRecordedYear);
}

std::filesystem::path WeekFilePath(const std::filesystem::path& dataFolder, DateValue moment) {
    const WeekOfYear week = WeekOfDate(moment);
    return WeeksFolder(dataFolder) / WeekFileName(week.year, week.week);
}

std::filesystem::path YearFilePath(const std::filesystem::path& dataFolder, DateValue moment) {
    return MonthsFolder(dataFolder) / YearFileName(YearOfDate(moment));
}

WeekRecord EmptyWeekRecord(DateValue moment) {
    const WeekOfYear week = WeekOfDate(moment);
    return WeekRecord{
        static_cast<std::int8_t>(week.week), static_cast<std::int16_t>(week.year), {}};
}

YearRecord EmptyYearRecord(DateValue moment) {
    return YearRecord{static_cast<std::int16_t>(YearOfDate(moment)), {}};
}

int NewestDayOfWeekFile(int year, int week) {
    const int lastDay = IsLeapYear(year) ? 366 : 365;
    const auto inWeek = [year, week](int dayOfYear) {
        const auto [month, day] = MonthAndDayOfYearDay(year, dayOfYear);
        return CalendarWeek(static_cast<std::int16_t>(year), static_cast<std::int8_t>(month),
                            static_cast<std::int8_t>(day)) == week;
    };
    // Newest first. 31 December ends the year's last week or lies in week 1
    // of the next year. A week of the year ends on its Sunday, which lies
    // within three days of day 7 * week (4 January is always in week 1).
    // Only 1 to 3 January can lie in the last week of the year before.
    if (inWeek(lastDay))
        return lastDay;
    // Searches newest first, so the first hit is the answer. For week 10 it looks at days 73 down
    // to 67. The clamps keep it inside the year: for week 53, 7 * 53 + 3 = 374 becomes 365 or 366.
    for (int day = std::min(7 * week + 3, lastDay); day >= std::max(7 * week - 3, 1); --day)
        if (inWeek(day))
            return day;
    // The window above never reaches 1 to 3 January for week 52 or 53, so a file such as 2016-53
    // is found only here and gets day 3 or earlier.
    for (int day = 3; day >= 1; --day)
        if (inWeek(day))
            return day;
    // Reached only when no day of the year lies in that week.
    return 0;
}

bool IsLeftoverReplacement(std::string_view name) {
    // After the suffix is removed, the rest must itself parse as a usage file name, so "Thumbs.db"
    // with the suffix is no leftover.
    if (!name.ends_with(platform::ReplacementSuffix))
        return false;
    name.remove_suffix(platform::ReplacementSuffix.size());
    return ParseWeekFileName(name) || ParseYearFileName(name);
}

std::filesystem::path RecordFilePath(const std::filesystem::path& dataFolder,
                                     const WeekRecord& record) {
    // A default WeekRecord, with Week 0 and Year 0, gets the empty path rather than a file name
    // such as "0-0.dat".
    if (!IsRecordedYear(record.Year) || record.Week < 1 || record.Week > LastWeek)
        return {};
    return WeeksFolder(dataFolder) / WeekFileName(record.Year, record.Week);
}

std::filesystem::path RecordFilePath(const std::filesystem::path& dataFolder,
                                     const YearRecord& record) {
    // A YearRecord with Year 0 or one outside 1970 .. 2038 gets the empty path.
    if (!IsRecordedYear(record.Year))
        return {};
    return MonthsFolder(dataFolder) / YearFileName(record.Year);
}

} // namespace lumidor
