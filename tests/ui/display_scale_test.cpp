// The window at every display scale: the layout's 96-dpi pixels grown by the
// scale, the chart drawn at that resolution, the exported files unchanged, and
// a move to a display of another scale that lays everything out anew and
// keeps what the user set.
#include "reports/chart_view.h"
#include "reports/html_export.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/expected_window.h"
#include "tests/support/image_support.h"
#include "tests/ui/ui_fixture.h"

#include <cmath>

namespace lumidor {
namespace {

using platform::ControlKind;
namespace expected = testing::expected;

// Rounded as MulDiv rounds: a half away from zero.
int Scaled(int pixels, int dpi) {
    // The integer product is divided by a double, so 1 pixel at 144 dpi is 1.5 and lround makes it
    // 2, while -1 becomes -2.
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

using Rect = std::array<int, 4>;

Rect ScaledRect(int x, int y, int width, int height, int dpi) {
    return {Scaled(x, dpi), Scaled(y, dpi), Scaled(width, dpi), Scaled(height, dpi)};
}

// Checks platform::ScaleToDpi against hand-worked values. For example, 395 at 144 dpi is 592.5 and
// becomes 593, 310 at 168 dpi is 542.5 and becomes 543, and 96 dpi leaves every value as it is.
TEST(ScaleToDpi, GrowsPixelsRoundingHalvesAwayFromZero) {
    const struct {
        int pixels, dpi, scaled;
    } cases[] = {
        {0, 144, 0},   {1, 144, 2},     {8, 144, 12}, {395, 144, 593}, {365, 144, 548},
        {-2, 144, -3}, {-1, 144, -2},   {2, 120, 3},  {5, 120, 6},     {365, 120, 456},
        {-2, 120, -3}, {178, 192, 356}, {7, 96, 7},   {-2, 96, -2},    {310, 168, 543},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ScaleToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

class DisplayScale : public testing::UiFixture {
  protected:
    void StartAt(int dpi) {
        // Restarts from a fresh headless platform and a fresh App, and sets the display scale
        // before Start so the window is built at that scale.
        headless::Reset();
        app = App{};
        headless::SetDisplayDpi(dpi);
        Start(false);
    }

    // The client area, the tab panel, every control and list column where
    // the layout at 96 dots per inch puts them, grown by the scale. (After a
    // move the window stands where Windows suggests.)
    static void ExpectLayoutAt(int dpi) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const platform::MainWindowSetup& window = headless::MainWindow();
        EXPECT_EQ(
            (std::array{window.clientWidth, window.clientHeight}),
            (std::array{Scaled(expected::ClientWidth, dpi), Scaled(expected::ClientHeight, dpi)}));
        const headless::Control* tabPanel = headless::FindControl(control::TabPanel);
        EXPECT_EQ((Rect{tabPanel->x, tabPanel->y, tabPanel->width, tabPanel->height}),
                  ScaledRect(expected::TabPanel.x, expected::TabPanel.y, expected::TabPanel.width,
                             expected::TabPanel.height, dpi));
        // Each control is looked up by its number; a missing one ends the layout check here,
        // before the next line would dereference it.
        for (const expected::Control& want : expected::Controls) {
            const headless::Control* control = headless::FindControl(want.number);
            ASSERT_NE(control, nullptr) << want.number;
            EXPECT_EQ((Rect{control->x, control->y, control->width, control->height}),
                      ScaledRect(want.x, want.y, want.width, want.height, dpi))
                << "control " << want.number;
        }
        // Each column width is scaled on its own, so at 192 dpi every 178 becomes 356.
        std::vector<int> historyWidths;
        for (const expected::Column& column : expected::HistoryColumns)
            historyWidths.push_back(Scaled(column.width, dpi));
        EXPECT_EQ(headless::FindControl(control::HistoryList)->columnWidths, historyWidths);
        // Both export lists carry the single column of ExportListColumn, scaled the same way.
        for (int list : {control::WeekExportList, control::YearExportList})
            EXPECT_EQ(headless::FindControl(list)->columnWidths,
                      (std::vector{Scaled(expected::ExportListColumn.width, dpi)}));
    }

    void WriteWeek(const std::string& name, const std::array<std::int32_t, 7>& minutes) {
        testing::WriteFileBytes(app.start.DataFolder / "Weeks" / (name + ".dat"),
                                testing::WeekFileBytes(42, 2011, minutes));
    }
};

TEST_F(DisplayScale, EveryPlaceAndSizeIsItsValueAt96Grown) {
    // Every scale restarts the app, so nothing carries over from one scale to the next.
    for (int dpi : {96, 120, 144, 192}) {
        StartAt(dpi);
        ExpectLayoutAt(dpi);
        EXPECT_EQ((std::array{headless::MainWindow().x, headless::MainWindow().y}),
                  (std::array{Scaled(expected::WindowX, dpi), Scaled(expected::WindowY, dpi)}));
        EXPECT_EQ((std::array{headless::MainWindow().x, headless::MainWindow().y}),
                  (std::array{Scaled(expected::WindowX, dpi), Scaled(expected::WindowY, dpi)}));
        // The chart image follows the image view's 365 by 220 at 96 dpi.
        EXPECT_EQ((std::array{app.charts.ChartImage.width, app.charts.ChartImage.height}),
                  (std::array{Scaled(365, dpi), Scaled(220, dpi)}));
    }
    // Written out once at 150 %.
    StartAt(144);
    // At 144 dpi the panel's -2 becomes -3, and its height of 295 becomes 442.5, rounded to 443.
    const headless::Control* tabPanel = headless::FindControl(control::TabPanel);
    EXPECT_EQ((Rect{tabPanel->x, tabPanel->y, tabPanel->width, tabPanel->height}),
              (Rect{-3, -3, 593, 443}));
    // The chart view's 8, 40, 365 and 220 become 12, 60, 548 (from 547.5) and 330.
    const headless::Control* chartView = headless::FindControl(control::ChartView);
    EXPECT_EQ((Rect{chartView->x, chartView->y, chartView->width, chartView->height}),
              (Rect{12, 60, 548, 330}));
    // 384 and 310 scale exactly by 1.5, to 576 and 465.
    EXPECT_EQ(headless::MainWindow().clientWidth, 576);
    EXPECT_EQ(headless::MainWindow().clientHeight, 465);
}

// The chart at 150 % against one drawn by hand from the chart's geometry at
// that scale: bars, grid lines, texts and their fonts all grown 1.5 times.
TEST_F(DisplayScale, TheChartIsDrawnAtTheWindowsScale) {
    StartAt(144);
    // Monday holds 1440 minutes and Tuesday 240; the week is added to the selector by hand and
    // selected before the chart is shown.
    WriteWeek("2011-42", {1440, 240, 0, 0, 0, 0, 0});
    platform::AddItem(control::PeriodSelector, "2011-42");
    platform::SetControlState(control::PeriodSelector, 0);
    // Recording starts just before drawing, so DrawnTexts holds only this chart's texts.
    headless::StartTextRecord();
    ShowSelectedChart(app.charts, app.start.DataFolder);
    const std::vector<headless::DrawnText> texts = headless::DrawnTexts();

    const std::optional<Image>& shown = headless::FindControl(control::ChartView)->image;
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->width, 548);
    ASSERT_EQ(shown->height, 330);

    const platform::ScopedFont axisFont{platform::LoadDefaultFont(144)};
    const platform::ScopedFont labelFont{platform::LoadFont("Arial", 7, 144)};
    ASSERT_NE(axisFont, nullptr);
    ASSERT_NE(labelFont, nullptr);
    Image reference = testing::FilledImage(548, 330, White);
    platform::DrawTextOnImage(reference, axisFont.get(), 60, 285,
                              "Mo       Di       Mi       Do       Fr       Sa       So", Black);
    // The grid lines' heights above the zero line at 96 dots per inch, each
    // line 40 rows above the bottom plus that: 1.5 times, two rows thick.
    const int gridAt96[] = {0, 14, 28, 41, 55, 69, 82, 96, 110, 124, 138, 151, 165};
    const char* const labels[] = {"  0 Std.", "  2 Std.", "  4 Std.", "  6 Std.", "  8 Std.",
                                  "10 Std.",  "12 Std.",  "14 Std.",  "16 Std.",  "18 Std.",
                                  "20 Std.",  "22 Std.",  "24 Std."};
    for (std::size_t line = 0; line < std::size(gridAt96); ++line) {
        // Worked example: the zero line sits 40 rows up at 96 dpi, which is 60 at 144, giving row
        // 270; the 24-hour line sits 205 rows up, 307.5 rounded to 308, giving row 22.
        const int row = 330 - Scaled(gridAt96[line] + 40, 144);
        // Each grid line starts at x 45 and runs 548 - 15 - 45 = 488 columns.
        FillBox(reference, 45, row, 548 - 15 - 45, 2, Yellow);
        // Each label is drawn 9 rows above its line, at x 3.
        platform::DrawTextOnImage(reference, labelFont.get(), 3, row - 9, labels[line], Black);
    }
    // Monday 24 hours (165 rows at 96), Tuesday 4 hours (28 rows), 12 columns wide.
    FillBox(reference, 68, 22, 12, 248, Green);
    // Tuesday's 28 rows become 42, so its top is 270 - 42 = 228.
    FillBox(reference, 135, 228, 12, 42, Green);
    // Every pixel is compared, and the first mismatch stops the test and names its position.
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 548; ++x)
            ASSERT_EQ(PixelAt(*shown, x, y), PixelAt(reference, x, y)) << x << ", " << y;

    // Fourteen texts: the weekday line plus the 13 grid labels.
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[0].font, "system at 144 dpi");
    EXPECT_EQ(texts[1].font, "Arial 7 at 144 dpi");
    // The last label belongs to the 24-hour line, drawn at row 22 - 9 = 13.
    EXPECT_EQ((std::array{texts[13].x, texts[13].y}), (std::array{3, 22 - 9}));
}

TEST_F(DisplayScale, ExportedFilesAreTheSameAtEveryScale) {
    std::vector<std::uint8_t> weekAt96;
    std::vector<std::uint8_t> yearAt96;
    std::vector<std::uint8_t> documentAt96;
    // The pass at 96 dpi records the files that every later scale must match byte for byte.
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        StartAt(dpi);
        WriteWeek("2011-5", {1440, 240, 600, 0, 60, 0, 1419});
        testing::WriteFileBytes(
            app.start.DataFolder / "Months" / "2011.dat",
            testing::YearFileBytes(2011, {44640, 1440, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20000}));
        platform::AddItem(control::WeekExportList, "2011-5");
        headless::SetItemChecked(control::WeekExportList, 0, true);
        platform::AddItem(control::YearExportList, "2011");
        headless::SetItemChecked(control::YearExportList, 0, true);
        // A separate folder per scale keeps a later export from overwriting the one it is compared
        // with.
        const std::filesystem::path folder = temp / ("export at " + std::to_string(dpi));
        std::filesystem::create_directories(folder);
        // The folder is queued before ExportHtml runs, so the headless platform hands it over when
        // the export asks for a folder.
        headless::QueueChosenFolder(folder);
        ExportHtml(app.charts, app.start.DataFolder);

        const auto week = testing::ReadFileBytes(folder / "Images" / "2011-5.png");
        const auto year = testing::ReadFileBytes(folder / "Images" / "2011.png");
        const auto document = testing::ReadFileBytes(folder / "Lumidor Export.html");
        // Only the images are required to be non-empty; the document is compared as it stands.
        ASSERT_FALSE(week.empty());
        ASSERT_FALSE(year.empty());
        if (dpi == 96) {
            weekAt96 = week;
            yearAt96 = year;
            documentAt96 = document;
            continue;
        }
        EXPECT_EQ(week, weekAt96);
        EXPECT_EQ(year, yearAt96);
        EXPECT_EQ(document, documentAt96);
    }
}

TEST_F(DisplayScale, AMoveToAnotherScaleLaysOutAnewAndKeepsTheState) {
    StartAt(96);
    WriteWeek("2011-42", {1440, 240, 0, 0, 0, 0, 0});
    // Two weeks are listed with the second one selected, so keeping the selection means keeping
    // index 1, not the default first.
    platform::AddItem(control::PeriodSelector, "2011-40");
    platform::AddItem(control::PeriodSelector, "2011-42");
    platform::SetControlState(control::PeriodSelector, 1);
    ShowSelectedChart(app.charts, app.start.DataFolder);
    const Image chartAt96 = *headless::FindControl(control::ChartView)->image;
    // Each control gets a value that differs from the others' and from its starting value, so a
    // reset or a mix-up would show.
    platform::SetControlState(control::TabPanel, 3);
    platform::SetControlState(control::WeekLimitField, 7);
    platform::SetControlState(control::YearLimitField, 8);
    platform::SetControlState(control::HistoryLimitField, 9);
    platform::AddItem(control::HistoryList, "Montag, 03.01.2011 - 08:15:00");
    platform::AddItem(control::WeekExportList, "2011-42");
    headless::SetItemChecked(control::WeekExportList, 0, true);
    headless::Click(control::IncludeHistoryCheckbox);

    // The move must be answered AsUsual, and then the whole layout is checked at the new scale.
    EXPECT_EQ(headless::MoveToDisplayOfDpi(144), platform::SystemAnswer::AsUsual);
    ExpectLayoutAt(144);
    const Image& chartAt144 = *headless::FindControl(control::ChartView)->image;
    EXPECT_EQ((std::array{chartAt144.width, chartAt144.height}), (std::array{548, 330}));
    // The Monday bar, 165 rows at 96, now 248 rows over 12 columns.
    EXPECT_EQ(PixelAt(chartAt144, 68, 22), Green);
    EXPECT_EQ(PixelAt(chartAt144, 79, 269), Green);
    EXPECT_EQ(PixelAt(chartAt144, 80, 100), White);

    EXPECT_EQ(headless::SelectedTab(), 3);
    EXPECT_EQ(platform::ControlState(control::PeriodSelector), 1);
    EXPECT_EQ(platform::ControlState(control::WeekLimitField), 7);
    EXPECT_EQ(platform::ControlState(control::YearLimitField), 8);
    EXPECT_EQ(platform::ControlState(control::HistoryLimitField), 9);
    EXPECT_EQ(platform::CellText(control::HistoryList, 0, 0), "Montag, 03.01.2011 - 08:15:00");
    EXPECT_TRUE(platform::IsItemChecked(control::WeekExportList, 0));
    EXPECT_EQ(platform::ControlState(control::IncludeHistoryCheckbox), 1);

    // Back at 100 % everything is as it was, the chart to the pixel.
    EXPECT_EQ(headless::MoveToDisplayOfDpi(96), platform::SystemAnswer::AsUsual);
    ExpectLayoutAt(96);
    const Image& chartAgain = *headless::FindControl(control::ChartView)->image;
    // Back at 96 dpi the chart must be redrawn with exactly the pixels it had before the first
    // move.
    EXPECT_EQ(chartAgain.pixels, chartAt96.pixels);
    EXPECT_EQ(app.charts.screenChartFont, nullptr);
}

TEST_F(DisplayScale, AChartNeverShownStaysUnshownAfterAMove) {
    StartAt(96);
    // The move happens without a chart ever being shown: the view still has no image, but
    // ChartImage follows the new scale.
    headless::MoveToDisplayOfDpi(120);
    ExpectLayoutAt(120);
    EXPECT_FALSE(headless::FindControl(control::ChartView)->image.has_value());
    // 365 and 220 at 1.25 give 456.25 and 275, so the image is 456 by 275.
    EXPECT_EQ((std::array{app.charts.ChartImage.width, app.charts.ChartImage.height}),
              (std::array{456, 275}));
}

} // namespace
} // namespace lumidor
