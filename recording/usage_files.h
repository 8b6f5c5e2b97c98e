// The week and year usage files: their records and bytes, and their names.
// Reading and writing a record is usage_file_store.h's job; the way of a
// counted minute through the files is recorder.h's.
//
// A week file is one WeekRecord of 31 bytes, a year file one YearRecord of 50
// bytes: packed, little-endian, no header. Week files are named by the calendar
// year of the day and its ISO week number, so 29-31 Dec 2014 go to 2014-1.dat
// and 1-3 Jan 2016 to 2016-53.dat; stored files rely on that naming.
#pragma once

#include "core/date.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumidor {

inline constexpr std::size_t WeekRecordSize = 31;
inline constexpr std::size_t YearRecordSize = 50;

struct WeekRecord {
    std::int8_t Week = 0;
    std::int16_t Year = 0;
    std::int32_t Minutes[7] = {}; // Monday .. Sunday
    friend bool operator==(const WeekRecord&, const WeekRecord&) = default;
};

struct YearRecord {
    std::int16_t Year = 0;
    std::int32_t Minutes[12] = {}; // January .. December
    friend bool operator==(const YearRecord&, const YearRecord&) = default;
};

using WeekRecordBytes = std::array<std::uint8_t, WeekRecordSize>;
using YearRecordBytes = std::array<std::uint8_t, YearRecordSize>;

WeekRecordBytes EncodeWeekRecord(const WeekRecord& record);
WeekRecord DecodeWeekRecord(std::span<const std::uint8_t, WeekRecordSize> bytes);
YearRecordBytes EncodeYearRecord(const YearRecord& record);
YearRecord DecodeYearRecord(std::span<const std::uint8_t, YearRecordSize> bytes);

// Counter index of a WeekdayOfDate value (0 = Sunday): Monday 0 .. Sunday 6.
int WeekdayCounter(int weekday);

// The calendar year of a moment and the ISO week number of its day.
struct WeekOfYear {
    int year = 0;
    int week = 0;
    friend bool operator==(const WeekOfYear&, const WeekOfYear&) = default;
};
WeekOfYear WeekOfDate(DateValue moment);

// "2011-9.dat" and "2011.dat": plain decimal, no leading zeros.
std::string WeekFileName(int year, int week);
std::string YearFileName(int year);

// The names the program gives its usage files and no others: a year of 1970 ..
// 2038 (the years a DateValue can name) and a week of 1 .. 53, in plain decimal
// without sign or leading zero, and ".dat" in lower case. "2011-09.dat",
// "2011-9.DAT" or "Thumbs.db" are not usage files.
std::optional<WeekOfYear> ParseWeekFileName(std::string_view name);
std::optional<int> ParseYearFileName(std::string_view name);

// The newest day the week file of (year, week) can hold, as a day of that year
// (1 = 1 January): the file holds the days of the calendar year that lie in
// that ISO week, which are the first days of January for the last week of the
// year before and the last days of December for week 1 of the next year. 0
// when no day of the year lies in that week: no run writes such a file.
int NewestDayOfWeekFile(int year, int week);

// A usage file's replacement sibling ("2011-42.dat.new", "2011.dat.new") that a
// crash left behind between writing and renaming it.
bool IsLeftoverReplacement(std::string_view name);

// The records of the moment's week file and year file, with zero counters.
WeekRecord EmptyWeekRecord(DateValue moment);
YearRecord EmptyYearRecord(DateValue moment);

// DataFolder + "Weeks" + "2011-42.dat" and DataFolder + "Months" + "2011.dat"
// for the moment's calendar year and week.
std::filesystem::path WeekFilePath(const std::filesystem::path& dataFolder, DateValue moment);
std::filesystem::path YearFilePath(const std::filesystem::path& dataFolder, DateValue moment);

// The file a record's own Week and Year name, whatever the current date is:
// DataFolder + "Weeks" + "2011-42.dat" or DataFolder + "Months" + "2011.dat";
// empty for a record that names no usage file.
std::filesystem::path RecordFilePath(const std::filesystem::path& dataFolder,
                                     const WeekRecord& record);
std::filesystem::path RecordFilePath(const std::filesystem::path& dataFolder,
                                     const YearRecord& record);

} // namespace lumidor
