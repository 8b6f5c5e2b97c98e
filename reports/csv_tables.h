// The export's tables as CSV texts (csv_text.h): the ticked weeks, the ticked
// years and the sessions of the history. Each text is a whole file with its
// byte-order mark and German column titles, or empty when the table has no
// row, so that no file is written for it.
#pragma once

#include "core/history_record.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor {

// One row per period text that names a week file ("2011-42"): year, calendar
// week, the minutes of Monday .. Sunday and their sum, oldest week first. The
// year and week are those of the text, the minutes those of its usage file
// read as the chart reads it (a missing or short file counts as zeros). A text
// that is no name the program gives a week file has no year and week to show
// and gives no row.
std::string WeeksCsv(const std::filesystem::path& dataFolder,
                     std::span<const std::string> periodTexts);

// The same for year texts ("2011"): year, the minutes of January .. December
// and their sum, oldest year first.
std::string YearsCsv(const std::filesystem::path& dataFolder,
                     std::span<const std::string> periodTexts);

// Every whole record of the history file as far as it could be read, oldest
// first; none when the file is missing or cannot be opened.
std::vector<HistoryRecord> HistorySessions(const std::filesystem::path& dataFolder);

// One row per session, in the given order: switch-on, switch-off, the whole
// minutes it ran and how it ended. endTexts runs parallel to the sessions; a
// session beyond its end has an empty end text. A moment below 0 is an empty
// cell, and so are the minutes of a session that lacks one.
std::string SessionsCsv(std::span<const HistoryRecord> sessions,
                        std::span<const std::string> endTexts);

} // namespace lumidor
