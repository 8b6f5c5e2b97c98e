// The export's CSV files beside the document: writing the tables of
// csv_tables.h into the export folder, and the message when one cannot be.
#pragma once

#include "platform/files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view WeeksCsvFileName = "Lumidor Wochen.csv";
inline constexpr std::string_view YearsCsvFileName = "Lumidor Jahre.csv";
inline constexpr std::string_view SessionsCsvFileName = "Lumidor Verlauf.csv";

// The whole text of each file; an empty text writes no file.
struct CsvTables {
    std::string weeks;
    std::string years;
    std::string sessions;
};

// The file that could not be replaced, and why.
struct CsvFailure {
    std::string fileName; // UTF-8
    platform::FileFailure why = platform::FileFailure::Other;
    friend bool operator==(const CsvFailure&, const CsvFailure&) = default;
};

// Replaces each file that has a text, weeks, years, sessions in this order,
// each in one step through a sibling, and stops at the first that fails: the
// files before it are new and whole, it and those after it stay as they were.
// Nothing when every file with a text was written.
std::optional<CsvFailure> WriteCsvFiles(const std::filesystem::path& exportFolder,
                                        const CsvTables& tables);

// The export's failure message with the file and, where known, the reason:
// "Daten konnten nicht exportiert werden!", CR LF, then
// "Die Datei \"Lumidor Jahre.csv\" kann nicht geschrieben werden." and a
// sentence of why: the reason Windows gave, or else the hint to close the file
// in the program that holds it open.
std::string CsvFailureMessage(const CsvFailure& failure);

} // namespace lumidor
