#include "recording/retention.h"

#include "core/data_folder.h"
#include "platform/files.h"
#include "recording/usage_files.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

struct UsageFile {
    std::pair<int, int> age; // (year, newest day of the year); day 0 for year files
    std::string name;
};

using AgeOfName = std::optional<std::pair<int, int>> (*)(const std::string& name);

std::vector<UsageFile> ListUsageFilesDroppingLeftovers(const std::filesystem::path& folder,
                                                       AgeOfName ageOfName) {
    std::vector<UsageFile> files;
    const auto entries = platform::ListFolder(folder);
    if (!entries)
        return files;
    for (const platform::FolderEntry& entry : *entries) {
        if (entry.isFolder)
            continue;
        if (const auto age = ageOfName(entry.name))
            files.push_back({*age, entry.name});
        else if (IsLeftoverReplacement(entry.name))
            // A write that a crash cut off; the file it was to replace is whole.
            platform::RemoveFile(folder / entry.name);
    }
    return files;
}

// Deletes the oldest files beyond the limit, passing over the file that is
// being recorded into now: the next oldest goes in its place.
void DeleteOldest(const std::filesystem::path& folder, std::vector<UsageFile> files,
                  std::int32_t limit, const std::string& current) {
    const std::size_t kept = static_cast<std::size_t>(std::max<std::int32_t>(limit, 0));
    if (files.size() <= kept)
        return;
    std::size_t surplus = files.size() - kept;
    std::sort(files.begin(), files.end(), [](const UsageFile& a, const UsageFile& b) {
        return std::tie(a.age, a.name) < std::tie(b.age, b.name);
    });
    for (const UsageFile& file : files) {
        if (surplus == 0)
            break;
        if (file.name == current)
            continue;
        platform::RemoveFile(folder / file.name);
        --surplus;
    }
}

std::optional<std::pair<int, int>> AgeOfWeekFile(const std::string& name) {
    if (const auto week = ParseWeekFileName(name))
        return std::pair{week->year, NewestDayOfWeekFile(week->year, week->week)};
    return std::nullopt;
}

std::optional<std::pair<int, int>> AgeOfYearFile(const std::string& name) {
    if (const auto year = ParseYearFileName(name))
        return std::pair{*year, 0};
    return std::nullopt;
}

} // namespace

void PruneUsageFiles(const std::filesystem::path& dataFolder, DateValue now, std::int32_t weekLimit,
                     std::int32_t yearLimit) {
    // No moment names no file: then every file may go.
    std::string currentWeek;
    std::string currentYear;
    if (now >= 0) {
        const WeekOfYear week = WeekOfDate(now);
        currentWeek = WeekFileName(week.year, week.week);
        currentYear = YearFileName(YearOfDate(now));
    }
    const std::filesystem::path weeks = WeeksFolder(dataFolder);
    DeleteOldest(weeks, ListUsageFilesDroppingLeftovers(weeks, AgeOfWeekFile), weekLimit,
                 currentWeek);
    const std::filesystem::path months = MonthsFolder(dataFolder);
    DeleteOldest(months, ListUsageFilesDroppingLeftovers(months, AgeOfYearFile), yearLimit,
                 currentYear);
}

} // namespace lumidor
