// The title of every message box the program shows.
#pragma once

#include <string_view>

namespace lumidor {

inline constexpr std::string_view MessageTitle = "Lumidor";

} // namespace lumidor
