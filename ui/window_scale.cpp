/*
 * Grows the 96-dpi layout to a display's DPI: each control setup and the window setup pass through
 * ScaleToDpi, and LayOutForWindowDpi applies them in order, client area first, then tab panel,
 * controls, list columns and the chart view.
 */
#include "ui/window_scale.h"

#include "reports/chart_view.h"

namespace lumidor::ui {

using platform::ScaleToDpi;

// Only place and size grow; number, kind, tab and text come from the copy unchanged.
platform::ControlSetup ScaledSetup(const platform::ControlSetup& at96, int dpi) {
    platform::ControlSetup scaled = at96;
    scaled.x = ScaleToDpi(at96.x, dpi);
    scaled.y = ScaleToDpi(at96.y, dpi);
    scaled.width = ScaleToDpi(at96.width, dpi);
    scaled.height = ScaleToDpi(at96.height, dpi);
    return scaled;
}

platform::ControlSetup SetupOf(const ControlLayout& layout) {
    return {layout.number, layout.kind,  layout.tab,    layout.x,
            layout.y,      layout.width, layout.height, layout.text};
}

platform::MainWindowSetup ScaledWindowSetup(int dpi) {
    platform::MainWindowSetup window;
    window.title = MainWindowTitle;
    window.x = ScaleToDpi(MainWindowX, dpi);
    window.y = ScaleToDpi(MainWindowY, dpi);
    window.clientWidth = ScaleToDpi(ClientWidth, dpi);
    window.clientHeight = ScaleToDpi(ClientHeight, dpi);
    return window;
}

void LayOutForWindowDpi(ChartSurfaces& charts, const std::filesystem::path& dataFolder) {
    const int dpi = platform::WindowDpi();
    const platform::MainWindowSetup window = ScaledWindowSetup(dpi);
    platform::FitMainWindow(window.clientWidth, window.clientHeight);
    platform::PlaceControl(ScaledSetup(TabPanelSetup, dpi));
    for (const ControlLayout& layout : ControlLayouts) {
        platform::PlaceControl(ScaledSetup(SetupOf(layout), dpi));
        // A control whose column width is not above 0 keeps its columns as they are.
        if (layout.columnWidth > 0)
            platform::SetColumnWidth(layout.number, 0, ScaleToDpi(layout.columnWidth, dpi));
    }
    // Further columns of the history list take indices from 1, after column 0.
    for (std::size_t column = 0; column < HistoryFurtherColumns.size(); ++column)
        platform::SetColumnWidth(control::HistoryList, static_cast<int>(column) + 1,
                                 ScaleToDpi(HistoryFurtherColumns[column].width, dpi));
    FitChartViewToDpi(charts, dpi);
    // A chart on show is drawn anew at the fitted size.
    if (charts.chartShown)
        ShowSelectedChart(charts, dataFolder);
}

} // namespace lumidor::ui
