#include "reports/chart_view.h"

#include "core/control_numbers.h"
#include "platform/drawing.h"
#include "platform/toolkit.h"
#include "reports/usage_chart.h"

namespace lumidor {

void FitChartViewToDpi(App& app, int dpi) {
    app.chartDpi = dpi;
    app.ChartImage = MakeImage(platform::ScaleToDpi(ChartImageWidth, dpi),
                               platform::ScaleToDpi(ChartImageHeight, dpi));
    // At 96 dots per inch ChartFont and the default font are the screen's too.
    const bool base = dpi == platform::BaseDpi;
    app.ScreenChartFont.reset(base ? nullptr
                                   : platform::LoadFont(ChartFontFamily, ChartFontPoints, dpi));
    app.ScreenAxisFont.reset(base ? nullptr : platform::LoadDefaultFont(dpi));
}

void ShowSelectedChart(App& app) {
    const platform::Font* labelFont =
        app.ScreenChartFont ? app.ScreenChartFont.get() : app.ChartFont.get();
    DrawUsageChart(app.ChartImage, app, platform::ControlState(control::ViewSelector),
                   platform::ControlText(control::PeriodSelector),
                   {app.chartDpi, app.ScreenAxisFont.get(), labelFont});
    platform::ShowImage(control::ChartView, app.ChartImage);
    app.chartShown = true;
}

} // namespace lumidor
