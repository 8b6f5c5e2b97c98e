// Retention of usage files, at every shutdown: "Weeks" keeps its newest week
// files up to the week limit and "Months" its newest year files up to the year
// limit.
//
// Only names of the usage-file form count and are ever deleted (see
// ParseWeekFileName and ParseYearFileName): anything else in those folders,
// such as Thumbs.db, a copy named "2011-09.dat" or a subfolder, is left alone.
// Age is the time of the newest minutes a file can hold: a year file's year,
// a week file's newest day (NewestDayOfWeekFile). So 2011-10.dat is newer than
// 2011-9.dat, and 2014-1.dat, which holds 29 to 31 December 2014 besides 1 to
// 5 January, is the newest file of 2014.
#pragma once

#include "core/date.h"

#include <cstdint>
#include <filesystem>

namespace lumidor {

// The files of the week and the year of `now` are never deleted; the next
// oldest go in their place. A limit below 0 counts as 0. A deletion that fails
// is not retried; the file still counts as gone, so no newer file is deleted in
// its place. Missing folders delete nothing; nothing is reported.
void PruneUsageFiles(const std::filesystem::path& dataFolder, DateValue now, std::int32_t weekLimit,
                     std::int32_t yearLimit);

} // namespace lumidor
