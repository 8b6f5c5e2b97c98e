/*
 * Builds the scene the report tests share: byte images of week and year usage files, and a fixture
 * that prepares a temporary data folder. SetUp resets the headless platform and creates the Weeks
 * and Months folders. It also makes the chart and export images and the chart font, and opens a
 * visible main window with the chart and export controls. WriteWeek and WriteYear store the byte
 * images under a chosen name, and Items reads back a control's first column. TearDown releases the
 * font and resets the headless platform, so no controls or drawn state reach the next test.
 */
#include "tests/reports/reports_fixture.h"

#include "core/bytes.h"
#include "core/control_numbers.h"
#include "platform/drawing.h"
#include "platform/toolkit.h"

namespace lumidor::testing {

std::vector<std::uint8_t> WeekFileBytes(int week, int year,
                                        const std::array<std::int32_t, 7>& minutes) {
    // 31 bytes: one for the week, two for the year, then 4 per day; Sunday lands at offset 3 + 4 ×
    // 6 = 27.
    std::vector<std::uint8_t> bytes(31);
    bytes[0] = static_cast<std::uint8_t>(week);
    StoreInt16(bytes.data() + 1, static_cast<std::int16_t>(year));
    for (std::size_t i = 0; i < minutes.size(); ++i)
        StoreInt32(bytes.data() + 3 + 4 * i, minutes[i]);
    return bytes;
}

std::vector<std::uint8_t> YearFileBytes(int year, const std::array<std::int32_t, 12>& minutes) {
    // 50 bytes: two for the year, then 4 per month; December lands at offset 2 + 4 × 11 = 46.
    std::vector<std::uint8_t> bytes(50);
    StoreInt16(bytes.data(), static_cast<std::int16_t>(year));
    for (std::size_t i = 0; i < minutes.size(); ++i)
        StoreInt32(bytes.data() + 2 + 4 * i, minutes[i]);
    return bytes;
}

void ReportsTest::SetUp() {
    headless::Reset();
    // Appending the empty path leaves dataFolder ending in a separator.
    dataFolder = temp / "Data" / "";
    std::filesystem::create_directories(Weeks());
    std::filesystem::create_directories(Months());
    charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
    charts.ExportImage = MakeImage(ExportImageWidth, ExportImageHeight);
    charts.ChartFont.reset(platform::LoadFont("Arial", 7));
    ASSERT_NE(charts.ChartFont, nullptr);

    platform::MainWindowSetup window;
    window.visible = true;
    ASSERT_TRUE(platform::CreateMainWindow(window));
    using platform::ControlKind;
    const platform::ControlSetup controls[] = {
        {control::ViewSelector, ControlKind::DropDownList, 1, 0, 0, 0, 0, ""},
        {control::PeriodSelector, ControlKind::DropDownList, 1, 0, 0, 0, 0, ""},
        {control::ChartView, ControlKind::ImageView, 1, 0, 0, 365, 220, ""},
        {control::WeekExportList, ControlKind::CheckboxList, 4, 0, 0, 0, 0, ""},
        {control::YearExportList, ControlKind::CheckboxList, 4, 0, 0, 0, 0, ""},
        {control::IncludeHistoryCheckbox, ControlKind::Checkbox, 4, 0, 0, 0, 0,
         "Verlauf-Liste integrieren"},
    };
    for (const platform::ControlSetup& setup : controls)
        ASSERT_TRUE(platform::CreateControl(setup));
    platform::AddItem(control::ViewSelector, "Tage");
    platform::AddItem(control::ViewSelector, "Monate");
    platform::SetControlState(control::ViewSelector, 0);
}

void ReportsTest::TearDown() {
    charts.ChartFont.reset();
    headless::Reset();
}

void ReportsTest::WriteWeek(const std::string& name, const std::array<std::int32_t, 7>& minutes) {
    // The name sets only the file name: every header written here says week 1 of 2011.
    WriteFileBytes(Weeks() / (name + ".dat"), WeekFileBytes(1, 2011, minutes));
}

void ReportsTest::WriteYear(const std::string& name, const std::array<std::int32_t, 12>& minutes) {
    WriteFileBytes(Months() / (name + ".dat"), YearFileBytes(2011, minutes));
}

std::vector<std::string> ReportsTest::Items(int control) const {
    std::vector<std::string> items;
    for (int i = 0; i < platform::ItemCount(control); ++i)
        items.push_back(platform::CellText(control, i, 0));
    return items;
}

} // namespace lumidor::testing
