/*
 * Reads and writes the three retention limits in Settings.ini through the preference-file
 * functions, under fixed key names.
 */
#include "settings/settings.h"

#include "platform/files.h"
#include "settings/preference_file.h"

namespace lumidor {
namespace {

constexpr std::string_view CalendarWeeksKey = "CalendarWeeksLimit";
constexpr std::string_view YearKey = "YearLimit";
constexpr std::string_view HistoryItemsKey = "HistoryItemsLimit";

} // namespace

std::optional<Limits> ReadSettings(const std::filesystem::path& dataFolder) {
    const Limits defaults;
    const std::filesystem::path path = dataFolder / SettingsFileName;
    PreferenceFile file;
    // A failed open only counts when the file exists. A missing file leaves no lines, so each
    // limit below takes its default, while a file that exists but cannot be read whole gives none.
    if (!OpenPreferenceFile(file, path) && platform::QueryPath(path).exists)
        return std::nullopt;
    Limits limits;
    limits.calendarWeeks = ReadPreferenceNumber(file, CalendarWeeksKey, defaults.calendarWeeks);
    limits.years = ReadPreferenceNumber(file, YearKey, defaults.years);
    limits.historyItems = ReadPreferenceNumber(file, HistoryItemsKey, defaults.historyItems);
    ClosePreferenceFile(file);
    return limits;
}

std::optional<platform::FileFailure> SaveSettings(const std::filesystem::path& dataFolder,
                                                  const Limits& limits) {
    PreferenceFile file;
    // It refuses a folder that is missing, or a folder where the file belongs.
    if (!CreatePreferenceFile(file, dataFolder / SettingsFileName))
        return platform::QueryPath(dataFolder).isFolder ? platform::FileFailure::Other
                                                        : platform::FileFailure::NotFound;
    WritePreferenceNumber(file, CalendarWeeksKey, limits.calendarWeeks);
    WritePreferenceNumber(file, YearKey, limits.years);
    WritePreferenceNumber(file, HistoryItemsKey, limits.historyItems);
    if (!ClosePreferenceFile(file))
        return platform::LastFileFailure();
    return std::nullopt;
}

} // namespace lumidor
