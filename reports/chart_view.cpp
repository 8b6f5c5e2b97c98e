/*
 * Makes and refits the chart tab's drawing surfaces and draws the selected chart on them.
 * MakeChartSurfaces runs once at start. FitChartViewToDpi rebuilds ChartImage at the scaled size
 * and replaces the screen fonts for each new scale, leaving ExportImage and ChartFont as they are.
 * ShowSelectedChart draws with the screen fonts where they exist, falls back to ChartFont
 * otherwise, and sets chartShown.
 */
#include "reports/chart_view.h"

#include "core/control_numbers.h"
#include "platform/drawing.h"
#include "platform/toolkit.h"
#include "reports/usage_chart.h"

namespace lumidor {

void MakeChartSurfaces(ChartSurfaces& charts) {
    charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
    charts.ExportImage = MakeImage(ExportImageWidth, ExportImageHeight);
    charts.ChartFont.reset(platform::LoadFont(ChartFontFamily, ChartFontPoints));
}

void FitChartViewToDpi(ChartSurfaces& charts, int dpi) {
    // Kept so that ShowSelectedChart passes the same scale to DrawUsageChart that ChartImage was
    // made for.
    charts.chartDpi = dpi;
    charts.ChartImage = MakeImage(platform::ScaleToDpi(ChartImageWidth, dpi),
                                  platform::ScaleToDpi(ChartImageHeight, dpi));
    // At 96 dots per inch ChartFont and the default font are the screen's too.
    const bool base = dpi == platform::BaseDpi;
    // Resetting to null at the base scale also frees the fonts of an earlier scale. The nulls are
    // what make ShowSelectedChart fall back.
    charts.screenChartFont.reset(base ? nullptr
                                      : platform::LoadFont(ChartFontFamily, ChartFontPoints, dpi));
    charts.screenAxisFont.reset(base ? nullptr : platform::LoadDefaultFont(dpi));
}

void ShowSelectedChart(ChartSurfaces& charts, const std::filesystem::path& dataFolder) {
    // ChartFont serves at 96 dots per inch, when no screen chart font was made.
    const platform::Font* labelFont =
        charts.screenChartFont ? charts.screenChartFont.get() : charts.ChartFont.get();
    DrawUsageChart(charts.ChartImage, dataFolder, platform::ControlState(control::ViewSelector),
                   platform::ControlText(control::PeriodSelector),
                   {charts.chartDpi, charts.screenAxisFont.get(), labelFont});
    platform::ShowImage(control::ChartView, charts.ChartImage);
    charts.chartShown = true;
}

} // namespace lumidor
