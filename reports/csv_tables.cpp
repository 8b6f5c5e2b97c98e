/*
 * Builds the text of the three CSV tables. Week rows and year rows come from the period list's
 * texts and the counters of their files. Session rows come from the history records. Period texts
 * that name no usage file are dropped, and the rest are ordered by year and week number. A table
 * without rows is the empty string, with no byte order mark or titles, so csv_files.cpp writes no
 * file for it.
 */
#include "reports/csv_tables.h"

#include "history/history_file.h"
#include "recording/usage_files.h"
#include "reports/csv_text.h"
#include "reports/period_counters.h"
#include "reports/period_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace lumidor {

namespace {

constexpr std::string_view WeeksTitles =
    "Jahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;Summe\r\n";
constexpr std::string_view YearsTitles = "Jahr;Januar;Februar;März;April;Mai;Juni;Juli;August;"
                                         "September;Oktober;November;Dezember;Summe\r\n";
constexpr std::string_view SessionsTitles = "Eingeschaltet;Ausgeschaltet;Minuten;Ende\r\n";

constexpr std::size_t DaysOfWeek = 7;
constexpr std::size_t MonthsOfYear = 12;

// text views a string of the caller's span, so a Period must not outlive periodTexts.
struct Period {
    int year = 0;
    int week = 0; // 0 for a year
    std::string_view text;
};

// The file names the list shows sort "2011-10" before "2011-9"; the table
// goes by number.
bool IsOlder(const Period& a, const Period& b) {
    // "2011-9" and "2011-10": week 9 < 10, so 9 comes first.
    return a.year != b.year ? a.year < b.year : a.week < b.week;
}

std::string FileNameOf(std::string_view periodText) {
    // Adding ".dat" lets the usage file parsers decide which texts count. "2011-09" or a text with
    // letters yields no row.
    return std::string(periodText) + ".dat";
}

// The leading fields, the counters of the period's file and their sum.
std::string CountersRow(std::vector<std::string> fields, const std::filesystem::path& dataFolder,
                        int view, const Period& period, std::size_t counterCount) {
    // PeriodCounters gives twelve counters. Week rows use only the first seven, Monday .. Sunday.
    const std::array<std::int32_t, 12> counters = PeriodCounters(dataFolder, view, period.text);
    // In 64 bits: twelve 32-bit counters may add up beyond 32.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < counterCount; ++i) {
        fields.push_back(std::to_string(counters[i]));
        sum += counters[i];
    }
    fields.push_back(std::to_string(sum));
    return CsvRow(fields);
}

std::string Table(std::string_view titles, std::string_view rows) {
    // No rows gives an empty text, which csv_files.cpp takes as "write no file".
    if (rows.empty())
        return std::string();
    std::string table(CsvByteOrderMark);
    table += titles;
    table += rows;
    return table;
}

} // namespace

std::string WeeksCsv(const std::filesystem::path& dataFolder,
                     std::span<const std::string> periodTexts) {
    std::vector<Period> weeks;
    for (const std::string& text : periodTexts)
        if (const std::optional<WeekOfYear> week = ParseWeekFileName(FileNameOf(text)))
            weeks.push_back({week->year, week->week, text});
    // A stable sort keeps the list's order among equal periods, such as the same text listed
    // twice.
    std::stable_sort(weeks.begin(), weeks.end(), IsOlder);
    std::string rows;
    for (const Period& week : weeks)
        rows += CountersRow({std::to_string(week.year), std::to_string(week.week)}, dataFolder,
                            WeekView, week, DaysOfWeek);
    return Table(WeeksTitles, rows);
}

std::string YearsCsv(const std::filesystem::path& dataFolder,
                     std::span<const std::string> periodTexts) {
    std::vector<Period> years;
    for (const std::string& text : periodTexts)
        if (const std::optional<int> year = ParseYearFileName(FileNameOf(text)))
            years.push_back({*year, 0, text});
    std::stable_sort(years.begin(), years.end(), IsOlder);
    std::string rows;
    for (const Period& year : years)
        rows += CountersRow({std::to_string(year.year)}, dataFolder, YearView, year, MonthsOfYear);
    return Table(YearsTitles, rows);
}

std::vector<HistoryRecord> HistorySessions(const std::filesystem::path& dataFolder) {
    // All of them are the newest; a trailing piece is no record and a failed
    // read ends them at what was read.
    std::optional<HistoryTail> history =
        ReadHistoryTail(dataFolder / HistoryFileName, std::numeric_limits<std::size_t>::max());
    return history ? std::move(history->newest) : std::vector<HistoryRecord>{};
}

std::string SessionsCsv(std::span<const HistoryRecord> sessions,
                        std::span<const std::string> endTexts) {
    std::string rows;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const HistoryRecord& session = sessions[i];
        // A negative moment counts as missing. Then the minutes field stays empty and
        // SessionMinutes is not called.
        const bool hasBothMoments = session.switchOn >= 0 && session.switchOff >= 0;
        const std::string fields[] = {
            CsvMoment(session.switchOn),
            CsvMoment(session.switchOff),
            hasBothMoments ? std::to_string(SessionMinutes(session)) : std::string(),
            i < endTexts.size() ? endTexts[i] : std::string(),
        };
        rows += CsvRow(fields);
    }
    return Table(SessionsTitles, rows);
}

} // namespace lumidor
