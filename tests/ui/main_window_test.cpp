// The main window as it stands after the start: window, status bar,
// notification icon, tabs and every control with its initial state.
#include "tests/support/expected_window.h"
#include "tests/ui/ui_fixture.h"

namespace lumidor {
namespace {

using platform::ControlKind;
namespace expected = testing::expected;

class MainWindow : public testing::UiFixture {};

// The control list must hold the tab panel first, then the expected controls in their order, each
// with its tab, place, caption, enabled state and visibility.
TEST_F(MainWindow, CreatesEveryControlInItsOrderPlaceAndText) {
    Start(false);
    const std::vector<headless::Control>& controls = headless::Controls();
    // One more than expected::Controls, for the tab panel at the front.
    ASSERT_EQ(controls.size(), expected::Controls.size() + 1);

    const headless::Control& tabPanel = controls.front();
    EXPECT_EQ(tabPanel.number, 0);
    EXPECT_EQ(tabPanel.kind, ControlKind::TabPanel);
    EXPECT_EQ((std::array{tabPanel.x, tabPanel.y, tabPanel.width, tabPanel.height}),
              (std::array{expected::TabPanel.x, expected::TabPanel.y, expected::TabPanel.width,
                          expected::TabPanel.height}));
    std::vector<std::string> captions;
    for (const expected::Tab& tab : expected::Tabs)
        captions.emplace_back(tab.caption);
    EXPECT_EQ(headless::TabCaptions(), captions);
    EXPECT_EQ(headless::SelectedTab(), 0);

    for (std::size_t index = 0; index < expected::Controls.size(); ++index) {
        const expected::Control& want = expected::Controls[index];
        // Offset by one, since index 0 holds the tab panel.
        const headless::Control& control = controls[index + 1];
        SCOPED_TRACE("control " + std::to_string(want.number));
        EXPECT_EQ(control.number, want.number);
        EXPECT_EQ(control.kind, want.kind);
        EXPECT_EQ(control.tab, want.tab);
        EXPECT_EQ((std::array{control.x, control.y, control.width, control.height}),
                  (std::array{want.x, want.y, want.width, want.height}));
        // Only kinds that show a caption have their text compared.
        if (expected::ShowsCaption(want.kind)) {
            EXPECT_EQ(control.text, want.text);
        }
        // Without the Startup shortcut the limit captions and fields are greyed out.
        EXPECT_EQ(control.enabled, want.number < 25 || want.number > 30);
        // At start only the controls of the first tab are visible, except number 16.
        EXPECT_EQ(headless::IsControlVisible(want.number), want.tab == 0 && want.number != 16);
    }
}

// Checks three startup folders: without the shortcut, with it, and with it but marked by the
// approval entry.
TEST_F(MainWindow, TheStartupShortcutChecksTheBoxAndEnablesTheLimits) {
    struct Case {
        const char* folder;
        bool shortcut;
        bool switchedOffByWindows;
        bool on;
    };
    for (const Case& c : {Case{"without", false, false, false}, Case{"with", true, false, true},
                          Case{"switched-off", true, true, false}}) {
        SCOPED_TRACE(c.folder);
        headless::Reset();
        app = App{};
        const std::filesystem::path startup = temp / c.folder;
        std::filesystem::create_directories(startup);
        if (c.shortcut)
            testing::WriteFileText(startup / "Lumidor.lnk", "a shell link");
        // With this approval entry the shortcut file exists, yet the case expects the box unticked
        // and the limits greyed.
        if (c.switchedOffByWindows)
            headless::SetStartupApproval(
                "Lumidor.lnk", std::vector<std::uint8_t>{3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        headless::SetStartupFolder(startup);
        Start(false);
        EXPECT_EQ(platform::ControlState(control::AutostartCheckbox), c.on ? 1 : 0);
        // Checks every control number from WeekLimitCaption through HistoryLimitField inclusive.
        for (int number = control::WeekLimitCaption; number <= control::HistoryLimitField; ++number)
            EXPECT_EQ(headless::FindControl(number)->enabled, c.on) << number;
    }
}

TEST_F(MainWindow, ControlsStartWithTheirItemsColumnsAndStates) {
    Start(false);
    using platform::ControlState;
    using platform::ControlText;
    // The view selector holds two items with the first selected, which matches the week caption;
    // the period selector starts empty with state -1.
    EXPECT_EQ(platform::ItemCount(control::ViewSelector), 2);
    EXPECT_EQ(platform::CellText(control::ViewSelector, 0, 0), expected::ViewItems[0]);
    EXPECT_EQ(platform::CellText(control::ViewSelector, 1, 0), expected::ViewItems[1]);
    EXPECT_EQ(ControlState(control::ViewSelector), 0);
    EXPECT_EQ(ControlText(control::PeriodCaption), expected::WeekPeriodCaption);
    EXPECT_EQ(platform::ItemCount(control::PeriodSelector), 0);
    EXPECT_EQ(ControlState(control::PeriodSelector), -1);

    const headless::Control* history = headless::FindControl(control::HistoryList);
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (const expected::Column& column : expected::HistoryColumns) {
        titles.emplace_back(column.title);
        widths.push_back(column.width);
    }
    EXPECT_EQ(history->columnTitles, titles);
    EXPECT_EQ(history->columnWidths, widths);
    // Both export lists share one column of the same title and width and start without items.
    for (int list : {control::WeekExportList, control::YearExportList}) {
        const headless::Control* exportList = headless::FindControl(list);
        EXPECT_EQ(exportList->columnTitles,
                  (std::vector<std::string>{std::string(expected::ExportListColumn.title)}));
        EXPECT_EQ(exportList->columnWidths, (std::vector<int>{expected::ExportListColumn.width}));
        EXPECT_EQ(platform::ItemCount(list), 0);
    }
    EXPECT_EQ(ControlState(control::IncludeHistoryCheckbox), 0);
    EXPECT_FALSE(headless::FindControl(control::CounterWarningLabel)->shown);
    EXPECT_FALSE(headless::FindControl(control::ChartView)->image.has_value());
}

TEST_F(MainWindow, WindowAndStatusBar) {
    Start(false);
    const platform::MainWindowSetup& window = headless::MainWindow();
    EXPECT_EQ(window.title, expected::WindowTitle);
    // Compares the client area's size, not the outer window's.
    EXPECT_EQ((std::array{window.x, window.y, window.clientWidth, window.clientHeight}),
              (std::array{expected::WindowX, expected::WindowY, expected::ClientWidth,
                          expected::ClientHeight}));
    // The window icon comes from the program file itself.
    EXPECT_EQ(window.iconFile, app.start.programFile);
    EXPECT_TRUE(headless::StatusBarExists());
    EXPECT_EQ(headless::StatusText(), expected::Tabs[0].statusText);
}

TEST_F(MainWindow, RecordingModeStartsHiddenWithTheNotificationIcon) {
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording mode" : "viewing mode");
        headless::Reset();
        Start(recording);
        // Checks both the live visibility and the visibility the window was created with.
        EXPECT_EQ(headless::MainWindowVisible(), !recording);
        EXPECT_EQ(headless::MainWindow().visible, !recording);
        EXPECT_EQ(headless::NotificationIconPresent(), recording);
        if (recording) {
            EXPECT_EQ(headless::NotificationTooltip(), expected::NotificationTooltip);
            EXPECT_EQ(headless::NotificationIconFile(), app.start.programFile);
        }
    }
}

TEST_F(MainWindow, AFailedWindowLeavesEverythingElseUnmade) {
    // Main window creation is made to fail; PrepareApp and BuildMainWindow are called directly so
    // the false result can be checked, and nothing else may have been created.
    headless::AllowMainWindow(false);
    PrepareApp(app, temp / "Lumidor.exe", "Lumidor.exe /autorun");
    EXPECT_FALSE(BuildMainWindow(app));
    EXPECT_FALSE(headless::StatusBarExists());
    EXPECT_FALSE(headless::NotificationIconPresent());
    EXPECT_TRUE(headless::Controls().empty());
    EXPECT_TRUE(headless::TabCaptions().empty());
}

} // namespace
} // namespace lumidor
