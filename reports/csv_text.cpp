#include "reports/csv_text.h"

#include "core/date_text.h"

namespace lumidor {

std::string CsvField(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvRow(std::span<const std::string> fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ';';
        row += CsvField(fields[i]);
    }
    row += "\r\n";
    return row;
}

std::string CsvMoment(DateValue moment) {
    // The date text of a negative value would be 00.00.0000, which no
    // spreadsheet reads as a date.
    if (moment < 0)
        return std::string();
    return FormatDateText(CsvMomentMask, moment);
}

std::int64_t SessionMinutes(const HistoryRecord& session) {
    // In 64 bits: the difference of two 32-bit values may not fit in 32.
    const std::int64_t seconds =
        static_cast<std::int64_t>(session.switchOff) - static_cast<std::int64_t>(session.switchOn);
    return seconds > 0 ? seconds / SecondsPerMinute : 0;
}

} // namespace lumidor
