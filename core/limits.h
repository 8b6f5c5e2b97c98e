// The three retention limits: how many week files, year files and history
// records are kept.
#pragma once

#include <algorithm>
#include <cstdint>

namespace lumidor {

struct Limits {
    std::int32_t calendarWeeks = 8;
    std::int32_t years = 4;
    std::int32_t historyItems = 30;
    friend bool operator==(const Limits&, const Limits&) = default;
};

// The range of a limit field; a value outside it becomes the nearer bound.
inline constexpr std::int32_t FewestKept = 1;
inline constexpr std::int32_t MostKept = 100;

inline std::int32_t LimitAsFieldHoldsIt(std::int32_t value) {
    return std::clamp(value, FewestKept, MostKept);
}

} // namespace lumidor
