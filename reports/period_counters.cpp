/*
 * Reads the minute counters of one period from its usage file. The file is the period text plus
 * ".dat" in the view's usage folder. A week reads WeekRecordSize bytes and any other view reads
 * YearRecordSize, both into the same zeroed buffer, which is then decoded.
 */
#include "reports/period_counters.h"

#include "platform/files.h"
#include "recording/usage_files.h"
#include "reports/period_list.h"
#include "reports/utf8.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

namespace lumidor {

std::array<std::int32_t, 12> PeriodCounters(const std::filesystem::path& dataFolder, int view,
                                            std::string_view periodText) {
    const bool weekView = view == WeekView;
    // Cleared on every call, so bytes a short file lacks stay zero.
    std::array<std::uint8_t, YearRecordSize> bytes{};
    const std::string fileName = std::string(periodText) + ".dat";
    // FileInFolder gives no path for a text that is no plain file name. The read is then skipped
    // and the buffer stays all zero.
    if (auto path = FileInFolder(UsageFolder(dataFolder, view), fileName)) {
        if (const platform::ScopedFile file{platform::OpenForReading(*path)})
            platform::ReadBytes(file.get(), bytes.data(),
                                weekView ? WeekRecordSize : YearRecordSize);
    }
    std::array<std::int32_t, 12> counters{};
    if (weekView) {
        const WeekRecord week = DecodeWeekRecord(std::span(bytes).first<WeekRecordSize>());
        // Only the seven weekday minutes are copied, so counters 7 to 11 keep the zeros of their
        // value-initialisation.
        std::copy(std::begin(week.Minutes), std::end(week.Minutes), counters.begin());
    } else {
        const YearRecord year = DecodeYearRecord(bytes);
        std::copy(std::begin(year.Minutes), std::end(year.Minutes), counters.begin());
    }
    return counters;
}

} // namespace lumidor
