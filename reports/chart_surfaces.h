// The drawing surfaces of the charts: ChartImage for the chart tab, drawn at
// the window's scale with the screen fonts, and ExportImage with ChartFont for
// the exported charts, which stay at 96 dots per inch so that their files are
// the same at every scale.
#pragma once

#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/scale.h"

#include <string_view>

namespace lumidor {

inline constexpr int ChartImageWidth = 365;
inline constexpr int ChartImageHeight = 220;
inline constexpr int ExportImageWidth = 365;
inline constexpr int ExportImageHeight = 240;
inline constexpr std::string_view ChartFontFamily = "Arial";
inline constexpr int ChartFontPoints = 7;

struct ChartSurfaces {
    Image ChartImage;
    Image ExportImage;
    platform::ScopedFont ChartFont;
    // The scale ChartImage and the screen fonts were made for.
    int chartDpi = platform::BaseDpi;
    // Both null at 96 dots per inch: ChartFont and the default font serve.
    platform::ScopedFont screenChartFont;
    platform::ScopedFont screenAxisFont;
    // Set once the chart view shows a chart, which a new scale draws anew.
    bool chartShown = false;
};

// The two images at their sizes and ChartFont, made once at start.
void MakeChartSurfaces(ChartSurfaces& charts);

} // namespace lumidor
