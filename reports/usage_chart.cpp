/*
 * Draws the bar chart of one period onto an image: a white background, the axis text, yellow scale
 * lines with labels, and one green bar per day or month. ChartLayout holds each view's constants.
 * The bar heights come from WeekBarHeight and YearBarHeight, which clamp the minutes, cut them to
 * whole hours or days, multiply by pixelsPerUnit and round half to even. Every position is given
 * at base DPI, counted from the bottom edge, and scaled by style.dpi.
 */
#include "reports/usage_chart.h"

#include "platform/drawing.h"
#include "reports/period_counters.h"
#include "reports/period_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace lumidor {

namespace {

struct ChartLayout {
    std::string_view axisText;
    int axisTextX;
    int scaleStep;
    int scaleTop;
    std::string_view unit;
    double pixelsPerUnit;
    std::span<const int> barLefts;
};

constexpr std::array<int, 7> WeekBarLefts = {45, 90, 133, 177, 223, 265, 309};
constexpr std::array<int, 12> YearBarLefts = {38,  64,  92,  118, 145, 174,
                                              200, 225, 252, 280, 306, 336};

const ChartLayout WeekLayout{
    .axisText = "Mo       Di       Mi       Do       Fr       Sa       So",
    .axisTextX = 40,
    .scaleStep = 2,
    .scaleTop = 24,
    .unit = " Std.",
    .pixelsPerUnit = 6.875,
    .barLefts = WeekBarLefts,
};
const ChartLayout YearLayout{
    .axisText = "Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez",
    .axisTextX = 30,
    .scaleStep = 3,
    .scaleTop = 30,
    .unit = " Tage",
    .pixelsPerUnit = 5.5,
    .barLefts = YearBarLefts,
};

constexpr std::int32_t WeekClampFrom = 1420; // 23 hours 40 minutes
constexpr std::int32_t WeekClampTo = 1440;
constexpr std::int32_t YearClampFrom = 40060; // 27 days 19 hours 40 minutes
constexpr std::int32_t YearClampTo = 43200;
constexpr std::int32_t MostDays = 30;

constexpr int BarWidth = 8;
// The zero line lies this far above the bottom edge, the axis text starts 30
// above it, and each scale label 6 rows above its line.
constexpr int ZeroLineFromBottom = 40;
constexpr int AxisTextFromBottom = 30;
constexpr int LabelAboveLine = 6;
constexpr int GridLeft = 30;
constexpr int GridRightMargin = 10;
constexpr int LabelLeft = 2;

} // namespace

// A value exactly halfway goes to the even neighbour: 27.5 has an odd floor, 27, so it becomes 28,
// while 148.5 becomes 148. Any other value goes to the nearer integer.
int RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    double nearest = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        nearest = below + 1.0;
    return static_cast<int>(nearest);
}

std::string PadScaleNumber(std::string_view text) {
    // The scale never goes past 30, so at most two digits appear. One-digit labels get two spaces
    // in front so that they line up with two-digit ones.
    if (text.size() == 1)
        return "  " + std::string(text);
    return std::string(text);
}

int WeekBarHeight(std::int32_t minutes) {
    // From 1420 minutes on, a day counts as 1440, which is 24 hours or 165 pixels, exactly the top
    // scale line. 1419 minutes gives 23 hours, and 23 × 6.875 = 158.125 rounds to 158.
    if (minutes >= WeekClampFrom)
        minutes = WeekClampTo;
    const std::int32_t hours = minutes / 60;
    return RoundHalfToEven(hours * WeekLayout.pixelsPerUnit);
}

int YearBarHeight(std::int32_t minutes) {
    if (minutes >= YearClampFrom)
        minutes = YearClampTo;
    // From 40060 minutes on, a month counts as 43200, which is 30 days or 165 pixels, the same top
    // row as the week chart. 40059 minutes gives 27 days, and 148.5 rounds to 148. The cap of 30
    // also holds larger counters at the top.
    const std::int32_t days = std::min(minutes / 60 / 24, MostDays);
    return RoundHalfToEven(days * YearLayout.pixelsPerUnit);
}

void DrawUsageChart(Image& image, const std::filesystem::path& dataFolder, int view,
                    std::string_view periodText, const ChartStyle& style) {
    if (!CanDrawOn(image))
        return;
    const bool weekView = view == WeekView;
    const ChartLayout& layout = weekView ? WeekLayout : YearLayout;
    const int width = image.width;
    const int height = image.height;
    const auto scaled = [&style](int pixels) { return platform::ScaleToDpi(pixels, style.dpi); };
    const int lineThickness = scaled(1);

    FillBox(image, 0, 0, width, height, White);

    const std::array<std::int32_t, 12> counters = PeriodCounters(dataFolder, view, periodText);

    // The axis text in the surface's default font, the rest in the chart font.
    platform::DrawTextOnImage(image, style.axisFont, scaled(layout.axisTextX),
                              height - scaled(AxisTextFromBottom), layout.axisText, Black);

    // Lines fall at 0, 2, ... 24 hours or 0, 3, ... 30 days. They are rounded the same way as the
    // bars, so a bar of a whole scale value ends exactly on its line.
    for (int units = 0; units <= layout.scaleTop; units += layout.scaleStep) {
        const int offset = RoundHalfToEven(units * layout.pixelsPerUnit);
        // The offset and the zero line's distance are scaled together, so rounding happens once
        // per line.
        const int lineRow = height - scaled(offset + ZeroLineFromBottom);
        const int gridLeft = scaled(GridLeft);
        FillBox(image, gridLeft, lineRow, width - scaled(GridRightMargin) - gridLeft, lineThickness,
                Yellow);
        const std::string label = PadScaleNumber(std::to_string(units)) + std::string(layout.unit);
        platform::DrawTextOnImage(image, style.labelFont, scaled(LabelLeft),
                                  lineRow - scaled(LabelAboveLine), label, Black);
    }

    const int zeroLineRow = height - scaled(ZeroLineFromBottom);
    // The week layout has seven bars, so only counters 0 to 6 are drawn there. The year layout
    // draws all twelve.
    for (std::size_t i = 0; i < layout.barLefts.size(); ++i) {
        const std::int32_t minutes = counters[i];
        // A negative counter is never written; its bar has no height and draws nothing.
        const int barHeight = scaled(weekView ? WeekBarHeight(minutes) : YearBarHeight(minutes));
        FillBox(image, scaled(layout.barLefts[i]), zeroLineRow - barHeight, scaled(BarWidth),
                barHeight, Green);
    }
}

void DrawUsageChart(Image& image, const platform::Font* chartFont,
                    const std::filesystem::path& dataFolder, int view,
                    std::string_view periodText) {
    // Draws at base DPI, with the chart font for the scale labels.
    DrawUsageChart(image, dataFolder, view, periodText, {platform::BaseDpi, nullptr, chartFont});
}

} // namespace lumidor
