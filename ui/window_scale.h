// The main window at the display's scale. The layout table stays in pixels of
// a 96-dpi display; ScaledSetup is the one place that grows them, for building
// the window and for laying it out anew when it moves to a display of
// another scale.
#pragma once

#include "reports/chart_surfaces.h"
#include "ui/control_layout.h"

#include <filesystem>

namespace lumidor::ui {

// Place and size grown by the scale, each rounded as MulDiv rounds.
platform::ControlSetup ScaledSetup(const platform::ControlSetup& at96, int dpi);
platform::ControlSetup SetupOf(const ControlLayout& layout);

// The window's place on the screen and its client area at the scale.
platform::MainWindowSetup ScaledWindowSetup(int dpi);

// Lays the window out for the toolkit's DPI: client area, tab panel, every
// control and list column, and the chart tab's picture and fonts (the chart
// shown is drawn anew). Tabs, items, selections and values stay.
void LayOutForWindowDpi(ChartSurfaces& charts, const std::filesystem::path& dataFolder);

} // namespace lumidor::ui
