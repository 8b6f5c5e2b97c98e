#include "reports/csv_files.h"

#include "core/unwritable_folder_text.h"
#include "reports/html_export.h"

#include <cstdint>
#include <span>

namespace lumidor {

namespace {

// The same words as the messages about folders that cannot be written. Where
// Windows names no other reason, the file is most often open in a
// spreadsheet, which keeps it from being replaced.
std::string_view ReasonSentence(platform::FileFailure why) {
    if (const std::string_view reason = FailureReasonText(why); !reason.empty())
        return reason;
    return " Ist sie in einem anderen Programm geöffnet, etwa in einer Tabellenkalkulation? "
           "Dann schließen Sie sie dort und exportieren Sie noch einmal.";
}

bool Replace(const std::filesystem::path& path, std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return platform::ReplaceFileAtomically(path, std::span<const std::uint8_t>(bytes, text.size()));
}

} // namespace

std::optional<CsvFailure> WriteCsvFiles(const std::filesystem::path& exportFolder,
                                        const CsvTables& tables) {
    struct File {
        std::string_view name;
        const std::string& text;
    };
    const File files[] = {
        {WeeksCsvFileName, tables.weeks},
        {YearsCsvFileName, tables.years},
        {SessionsCsvFileName, tables.sessions},
    };
    for (const File& file : files) {
        if (file.text.empty())
            continue;
        if (!Replace(exportFolder / file.name, file.text))
            return CsvFailure{std::string(file.name), platform::LastFileFailure()};
    }
    return std::nullopt;
}

std::string CsvFailureMessage(const CsvFailure& failure) {
    std::string text(ExportFailedMessage);
    text += "\r\nDie Datei \"";
    text += failure.fileName;
    text += "\" kann nicht geschrieben werden.";
    text += ReasonSentence(failure.why);
    return text;
}

} // namespace lumidor
