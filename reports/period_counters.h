// The minute counters of one recorded period, read from its usage file as the
// chart shows them and the export lists them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lumidor {

// The counters of the usage file named by the period text (2011-42 or 2011) in
// the view's usage folder: Monday .. Sunday followed by five zeros for the week
// view (0), January .. December for any other. A missing, unreadable or short
// file counts as zeros where its bytes are missing; a text that is no plain
// file name reads nothing.
std::array<std::int32_t, 12> PeriodCounters(const std::filesystem::path& dataFolder, int view,
                                            std::string_view periodText);

} // namespace lumidor
