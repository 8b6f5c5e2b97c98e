// The chart tab's picture: the chart of the selected view and period, drawn at
// the window's scale.
#pragma once

#include "reports/chart_surfaces.h"

#include <filesystem>

namespace lumidor {

// Makes ChartImage and the screen fonts for a display of this many dots per
// inch: the picture grows with the chart view, the chart is drawn at that
// resolution rather than stretched.
void FitChartViewToDpi(ChartSurfaces& charts, int dpi);

// Draws the chart of the view selector's index and the period selector's text
// (empty without a selection) on ChartImage and shows it in the chart view.
void ShowSelectedChart(ChartSurfaces& charts, const std::filesystem::path& dataFolder);

} // namespace lumidor
