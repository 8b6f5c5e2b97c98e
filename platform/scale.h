// The display scale. Every pixel size of the program is given for a display
// of 96 dots per inch (100 %); on a display with more dots per inch it grows
// by their ratio, rounded as Windows' MulDiv rounds: a half away from zero.
#pragma once

namespace lumidor::platform {

inline constexpr int BaseDpi = 96;

constexpr int ScaleToDpi(int pixels, int dpi) {
    const long long product = static_cast<long long>(pixels) * dpi;
    const long long half = BaseDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / BaseDpi
                                         : -((-product + half) / BaseDpi));
}

} // namespace lumidor::platform
