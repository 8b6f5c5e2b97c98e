// CSV as a German spreadsheet opens it with a double click: UTF-8 behind a
// byte-order mark (without it the text is read in the ANSI code page), fields
// separated by ';' (the list separator of German settings), lines ending with
// CR LF, numbers as plain integers and moments as "07.03.2011 08:15:00".
#pragma once

#include "core/date.h"
#include "core/history_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view CsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view CsvMomentMask = "%dd.%mm.%yyyy %hh:%ii:%ss";

// The field as it stands, or in quotes with its quotes doubled when it holds
// ';', '"', CR or LF (RFC 4180 with ';' as the separator).
std::string CsvField(std::string_view text);

// The fields joined by ';', each as CsvField gives it, and CR LF.
std::string CsvRow(std::span<const std::string> fields);

// "07.03.2011 08:15:00"; empty for a value below 0, which names no moment.
std::string CsvMoment(DateValue moment);

// The whole minutes from switch-on to switch-off, rounded down; 0 when the
// switch-off lies before the switch-on.
std::int64_t SessionMinutes(const HistoryRecord& session);

} // namespace lumidor
