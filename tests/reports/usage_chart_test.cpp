// The chart layout to the pixel: grid rows, bar edges and heights, and text
// only where text belongs.
#include "core/control_numbers.h"
#include "platform/toolkit.h"
#include "reports/chart_view.h"
#include "reports/usage_chart.h"
#include "tests/reports/reports_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Halves go to the even neighbour on both sides of zero (82.5 gives 82, 5.5 gives 6, -1.5 gives
// -2); every other value goes to the nearest integer.
TEST(ChartNumbers, RoundHalfToEven) {
    const std::pair<double, int> cases[] = {
        {27.5, 28}, {82.5, 82}, {16.5, 16}, {5.5, 6},  {148.5, 148}, {13.75, 14}, {41.25, 41},
        {0.0, 0},   {0.49, 0},  {0.51, 1},  {-0.5, 0}, {-1.5, -2},   {-2.5, -2},  {165.0, 165},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
}

// A one-character number gets two leading spaces so that it lines up with two-digit ones; longer
// and empty texts are unchanged.
TEST(ChartNumbers, PadScaleNumber) {
    EXPECT_EQ(PadScaleNumber(""), "");
    EXPECT_EQ(PadScaleNumber("5"), "  5");
    EXPECT_EQ(PadScaleNumber("0"), "  0");
    EXPECT_EQ(PadScaleNumber("12"), "12");
    EXPECT_EQ(PadScaleNumber("123"), "123");
}

// A week bar grows by whole hours only. The table equals RoundHalfToEven(hours × 165 / 24): for
// example, 4 hours give 27.5 and so 28. 59 extra minutes add nothing, except that from 1420
// minutes (23 h 40 min) on the bar is full at 165.
TEST(ChartNumbers, BarHeightsOfWholeHoursAndDays) {
    const int hourHeights[25] = {0,  7,  14,  21,  28,  34,  41,  48,  55,  62,  69,  76, 82,
                                 89, 96, 103, 110, 117, 124, 131, 138, 144, 151, 158, 165};
    for (int hours = 0; hours <= 24; ++hours) {
        EXPECT_EQ(WeekBarHeight(hours * 60), hourHeights[hours]) << hours << " hours";
        const int minutes = hours * 60 + 59;
        EXPECT_EQ(WeekBarHeight(minutes), minutes >= 1420 ? 165 : hourHeights[hours]) << minutes;
    }
    // Year bars are days × 165 / 30, rounded half to even: 1 day gives 5.5 and so 6, and 27 days
    // give 148.5 and so 148. From 28 days on the checks expect 165.
    const int dayHeights[31] = {0,   6,   11,  16,  22,  28,  33,  38,  44,  50,  55,
                                60,  66,  72,  77,  82,  88,  94,  99,  104, 110, 116,
                                121, 126, 132, 138, 143, 148, 154, 160, 165};
    for (int days = 0; days <= 30; ++days)
        EXPECT_EQ(YearBarHeight(days * 1440), days <= 27 ? dayHeights[days] : 165) << days;

    const std::pair<std::int32_t, int> weekCases[] = {
        {0, 0},      {59, 0},        {60, 7}, {1419, 158}, {1420, 165},  {1500, 165},
        {2880, 165}, {INT_MAX, 165}, {-1, 0}, {-60, 0},    {INT_MIN, 0},
    };
    for (const auto& [minutes, height] : weekCases)
        EXPECT_EQ(std::max(WeekBarHeight(minutes), 0), height) << minutes;
    // From 27 days 19 hours 40 minutes on, a month is drawn full: 28 and 29 days never show.
    const std::pair<std::int32_t, int> yearCases[] = {
        {0, 0},       {1439, 0},    {1440, 6},    {40059, 148},   {40060, 165},
        {40320, 165}, {41760, 165}, {44640, 165}, {INT_MAX, 165}, {INT_MIN, 0},
    };
    for (const auto& [minutes, height] : yearCases)
        EXPECT_EQ(std::max(YearBarHeight(minutes), 0), height) << minutes;
}

// What a chart must look like apart from its text, from the layout table.
struct Expected {
    // Rows above the zero line at which a grid line runs.
    std::vector<int> gridOffsets;
    // First column of each bar, which is 8 pixels wide.
    std::vector<int> barLefts;
    std::vector<int> barHeights;
};

// Grid lines every 2 hours (the hour table's even entries) and every 3 days (every third entry of
// the day table), from 0 up to the full 165.
const std::vector<int> WeekGrid = {0, 14, 28, 41, 55, 69, 82, 96, 110, 124, 138, 151, 165};
const std::vector<int> YearGrid = {0, 16, 33, 50, 66, 82, 99, 116, 132, 148, 165};
const std::vector<int> WeekLefts = {45, 90, 133, 177, 223, 265, 309};
const std::vector<int> YearLefts = {38, 64, 92, 118, 145, 174, 200, 225, 252, 280, 306, 336};

// Text cells: the scale labels left of x 40 (they reach into the grid's
// first pixels), and the axis text in its band of rows.
bool InTextArea(int x, int y, int height) {
    const bool labels = x < 40;
    // On the 220-row chart this is rows 190 to 206, the band in which the axis text is drawn at y
    // 190.
    const bool axis = y >= height - 30 && y < height - 30 + 17;
    return labels || axis;
}

// Bars are tested before grid lines, so a bar hides any line it crosses. A bar of height h fills
// rows height - 40 - h through height - 41, leaving the zero line at row height - 40 uncovered; on
// the 220-row chart a full bar covers rows 15 to 179. Grid lines span columns 30 to width - 11,
// which is 354.
Rgb ExpectedPixel(const Expected& expected, int x, int y, int width, int height) {
    for (std::size_t i = 0; i < expected.barLefts.size(); ++i) {
        const int left = expected.barLefts[i];
        const int bar = expected.barHeights[i];
        if (x >= left && x < left + 8 && y >= height - 40 - bar && y < height - 40)
            return Green;
    }
    for (int offset : expected.gridOffsets)
        if (y == height - offset - 40 && x >= 30 && x <= width - 11)
            return Yellow;
    return White;
}

// Compares every pixel outside the text cells, and reports the first few misses.
void ExpectChart(const Image& image, const Expected& expected) {
    int misses = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (InTextArea(x, y, image.height))
                continue;
            const Rgb want = ExpectedPixel(expected, x, y, image.width, image.height);
            const Rgb got = PixelAt(image, x, y);
            // Every miss is counted, but only the first five are printed.
            if (got != want && ++misses <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.red) << ","
                              << int(got.green) << "," << int(got.blue);
        }
    EXPECT_EQ(misses, 0);
}

// True when all three channels are equal; used to tell a label pixel from a grid-line pixel in
// column 29.
bool IsGrey(Rgb pixel) {
    return pixel.red == pixel.green && pixel.green == pixel.blue;
}

// Counts pixels whose red channel is below 128 in the half-open box from left to right and top to
// bottom.
int DarkPixels(const Image& image, int left, int top, int right, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            dark += PixelAt(image, x, y).red < 128 ? 1 : 0;
    return dark;
}

class UsageChart : public testing::ReportsTest {};

TEST_F(UsageChart, WeekBarsAndGridFollowTheLayout) {
    // Each value probes a step: 59 minutes still give 0, 60 give 7, 1419 give 158, 1420 and 5000
    // are capped at 165, and 240 give 28.
    WriteWeek("2011-42", {0, 59, 60, 1419, 1420, 5000, 240});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "2011-42");
    ExpectChart(charts.ChartImage, {WeekGrid, WeekLefts, {0, 0, 7, 158, 165, 165, 28}});

    // The second chart is drawn over the first on the same image; the all-pixel check shows that
    // no bar of the first survives.
    WriteWeek("2011-43", {240, 720, 1200, 0, 0, 0, 0});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "2011-43");
    ExpectChart(charts.ChartImage, {WeekGrid, WeekLefts, {28, 82, 138, 0, 0, 0, 0}});
}

TEST_F(UsageChart, YearBarsAndGridFollowTheLayout) {
    // Month values around the thresholds: 1439 minutes is under a day (0), 40059 still gives 148
    // and 40060 gives a full bar; 7 and 20 days give 38 and 110.
    WriteYear("2011",
              {1439, 1440, 40059, 40060, 44640, 0, 7 * 1440, 20 * 1440, 41760, 100, 1, 30 * 1440});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 1, "2011");
    ExpectChart(charts.ChartImage,
                {YearGrid, YearLefts, {0, 6, 148, 165, 165, 0, 38, 110, 165, 0, 0, 165}});
}

TEST_F(UsageChart, FullMondayCoversItsColumnsFromTheTopLineToTheZeroLine) {
    WriteWeek("2011-42", {1440, 0, 0, 0, 0, 0, 0});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "2011-42");
    const Image& image = charts.ChartImage;
    int green = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (PixelAt(image, x, y) == Green) {
                ++green;
                // Monday's bar spans columns 45 to 52 and rows 15 to 179, which is 8 × 165 green
                // pixels in all.
                EXPECT_TRUE(x >= 45 && x <= 52 && y >= 15 && y <= 179) << x << ", " << y;
            }
    EXPECT_EQ(green, 8 * 165);
    EXPECT_EQ(PixelAt(image, 45, 180), Yellow) << "the zero line stays visible";
    EXPECT_EQ(PixelAt(image, 100, 15), Yellow) << "top line";
}

TEST_F(UsageChart, GridEndsAtBothEdgesBetweenColumns30And354) {
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "");
    for (int offset : WeekGrid) {
        // The grid line's row on the 220-row chart: offset 0 gives row 180 and offset 165 gives
        // row 15.
        const int row = 220 - offset - 40;
        // Label glyphs may cover the line's first pixels; the line never
        // starts left of 30 (grey there) and stops after 354.
        EXPECT_EQ(PixelAt(charts.ChartImage, 30, row).blue, 0) << row;
        EXPECT_TRUE(IsGrey(PixelAt(charts.ChartImage, 29, row))) << row;
        EXPECT_EQ(PixelAt(charts.ChartImage, 354, row), Yellow) << row;
        EXPECT_EQ(PixelAt(charts.ChartImage, 355, row), White) << row;
    }
}

TEST_F(UsageChart, TextStandsAtTheAxisAndBesideEveryGridLine) {
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "");
    const Image& image = charts.ChartImage;
    EXPECT_GT(DarkPixels(image, 40, 190, 365, 207), 40) << "axis text";
    for (int offset : WeekGrid) {
        // Each label is looked for in the 10 rows starting 6 rows above its grid line.
        const int top = 220 - offset - 46;
        EXPECT_GT(DarkPixels(image, 2, top, 40, top + 10), 10) << "label at row " << top;
    }
    // Nothing is drawn in the default font left of the axis text's start.
    EXPECT_EQ(DarkPixels(image, 30, 190, 40, 207), 0);

    // The year axis text starts at x 30, so the band from column 30 on must now hold dark pixels.
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 1, "");
    EXPECT_GT(DarkPixels(image, 30, 190, 365, 207), 40);
    for (int offset : YearGrid) {
        const int top = 220 - offset - 46;
        EXPECT_GT(DarkPixels(image, 2, top, 40, top + 10), 10) << "label at row " << top;
    }
}

// Every text of the chart as it was asked to be drawn: the axis text in the
// drawing's default font, then the scale labels in the chart font from the
// zero line up, each 6 rows above its line.
TEST_F(UsageChart, AxisTextAndScaleLabelsAreTheseTextsInTheirFonts) {
    // Axis texts are expected in the font recorded as "system" on row 190, and labels in "Arial 7"
    // at x 2, all in black.
    const auto axis = [](int x, const char* text) {
        return headless::DrawnText{"system", x, 190, text, Black, {}};
    };
    const auto label = [](int y, const char* text) {
        return headless::DrawnText{"Arial 7", 2, y, text, Black, {}};
    };
    // Label rows are 220 - 40 - offset - 6 for each grid offset (offset 14 gives 160); numbers
    // below 10 carry PadScaleNumber's two spaces.
    const std::pair<int, std::vector<headless::DrawnText>> views[] = {
        {0,
         {axis(40, "Mo       Di       Mi       Do       Fr       Sa       So"),
          label(174, "  0 Std."), label(160, "  2 Std."), label(146, "  4 Std."),
          label(133, "  6 Std."), label(119, "  8 Std."), label(105, "10 Std."),
          label(92, "12 Std."), label(78, "14 Std."), label(64, "16 Std."), label(50, "18 Std."),
          label(36, "20 Std."), label(23, "22 Std."), label(9, "24 Std.")}},
        {1,
         {axis(30, "Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez"), label(174, "  0 Tage"),
          label(158, "  3 Tage"), label(141, "  6 Tage"), label(124, "  9 Tage"),
          label(108, "12 Tage"), label(92, "15 Tage"), label(75, "18 Tage"), label(58, "21 Tage"),
          label(42, "24 Tage"), label(26, "27 Tage"), label(9, "30 Tage")}},
    };
    // A year file exists so that the year view draws bars, yet only these texts may be recorded.
    WriteYear("2011", {44640});
    for (const auto& [view, texts] : views) {
        // The record restarts for each view, so each comparison sees that view's texts alone.
        headless::StartTextRecord();
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, view, "2011");
        EXPECT_EQ(headless::DrawnTexts(), texts) << "view " << view;
    }
}

TEST_F(UsageChart, OnTheExportImageTheSameChartLies20RowsLower) {
    // Expected heights: 1440 gives 165, 600 (10 h) gives 69, 60 gives 7, 720 gives 82, 1000 (16 h
    // 40 min) gives 110, and 30 gives 0.
    WriteWeek("2011-42", {1440, 600, 60, 0, 720, 1000, 30});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "2011-42");
    DrawUsageChart(charts.ExportImage, charts.ChartFont.get(), dataFolder, 0, "2011-42");
    // The export image has 240 rows: the top 20 stay white and the rest must equal the 220-row
    // chart pixel for pixel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 365; ++x)
            ASSERT_EQ(PixelAt(charts.ExportImage, x, y), White) << x << ", " << y;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 365; ++x)
            ASSERT_EQ(PixelAt(charts.ExportImage, x, y + 20), PixelAt(charts.ChartImage, x, y))
                << x << ", " << y;
    ExpectChart(charts.ExportImage, {WeekGrid, WeekLefts, {165, 69, 7, 0, 82, 110, 0}});
}

TEST_F(UsageChart, MissingEmptyAndShortFilesCountAsZeros) {
    // WriteWeek with no values writes seven zero days, the reference for every empty case below.
    WriteWeek("zeros", {});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "zeros");
    const Image emptyChart = charts.ChartImage;
    ExpectChart(emptyChart, {WeekGrid, WeekLefts, {0, 0, 0, 0, 0, 0, 0}});

    // A previous chart's bars never survive into the next one.
    WriteWeek("full", {1440, 1440, 1440, 1440, 1440, 1440, 1440});
    // An empty file and a folder named like a usage file are tried alongside a missing file and
    // the empty period text.
    testing::WriteFileBytes(Weeks() / "empty.dat", {});
    fs::create_directories(Weeks() / "folder.dat");
    for (const char* period : {"2011-1", "", "empty", "folder"}) {
        // Drawing a full week first shows that each empty case repaints the whole image.
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "full");
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, period);
        EXPECT_EQ(charts.ChartImage.pixels, emptyChart.pixels) << period;
    }

    // Ten bytes: week, year, Monday and three bytes of Tuesday; the fourth is zero.
    std::vector<std::uint8_t> bytes =
        testing::WeekFileBytes(42, 2011, {120, 0x7F000258, 1440, 1440, 1440, 1440, 1440});
    // As the expected 69 shows, the three bytes kept are Tuesday's low ones: 0x000258 is 600
    // minutes. Monday's 120 minutes give 14.
    bytes.resize(10);
    testing::WriteFileBytes(Weeks() / "short.dat", bytes);
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 0, "short");
    ExpectChart(charts.ChartImage, {WeekGrid, WeekLefts, {14, 69, 0, 0, 0, 0, 0}});

    // Bytes beyond the record are not read; a year file is read as a year.
    bytes = testing::YearFileBytes(2011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 600 * 24, 0, 1440});
    // Ten 0xFF bytes follow the 50-byte record. October's 14400 minutes (10 days) give 55, and
    // December's 1440 give 6.
    bytes.resize(60, 0xFF);
    testing::WriteFileBytes(Months() / "2011.dat", bytes);
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 1, "2011");
    ExpectChart(charts.ChartImage, {YearGrid, YearLefts, {0, 0, 0, 0, 0, 0, 0, 0, 0, 55, 0, 6}});
}

TEST_F(UsageChart, AnyViewButZeroIsTheYearView) {
    WriteYear("2011", {44640, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, 1, "2011");
    const std::vector<std::uint8_t> yearChart = charts.ChartImage.pixels;
    // Views -1, 2 and 7 must give exactly the pixels of view 1.
    for (int view : {-1, 2, 7}) {
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, view, "2011");
        EXPECT_EQ(charts.ChartImage.pixels, yearChart) << view;
    }
}

TEST_F(UsageChart, AnImageThatCannotBeDrawnOnIsLeftAlone) {
    Image nothing;
    DrawUsageChart(nothing, charts.ChartFont.get(), dataFolder, 0, "2011-42");
    EXPECT_TRUE(nothing.pixels.empty());
}

TEST_F(UsageChart, ShowSelectedChartShowsTheSelectorsPeriod) {
    // July holds 14400 minutes, which is 10 days, and so a bar of 55.
    WriteYear("2011", {0, 0, 0, 0, 0, 0, 14400, 0, 0, 0, 0, 0});
    platform::AddItem(control::PeriodSelector, "2010");
    platform::AddItem(control::PeriodSelector, "2011");
    platform::SetControlState(control::ViewSelector, 1);
    // View 1 and item 1 make ShowSelectedChart draw the year chart of "2011".
    platform::SetControlState(control::PeriodSelector, 1);
    ShowSelectedChart(charts, dataFolder);
    const headless::Control* view = headless::FindControl(control::ChartView);
    ASSERT_TRUE(view->image.has_value());
    EXPECT_EQ(view->image->pixels, charts.ChartImage.pixels);
    ExpectChart(*view->image, {YearGrid, YearLefts, {0, 0, 0, 0, 0, 0, 55, 0, 0, 0, 0, 0}});

    // Nothing selected: the empty text names no usage file.
    platform::SetControlState(control::PeriodSelector, -1);
    ShowSelectedChart(charts, dataFolder);
    ExpectChart(*headless::FindControl(control::ChartView)->image,
                {YearGrid, YearLefts, std::vector<int>(12, 0)});
}

} // namespace
} // namespace lumidor
