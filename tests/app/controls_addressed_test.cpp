// Whole runs of the program address only the controls it made: the headless
// toolkit notes every call on a number that names none.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "platform/headless/headless.h"
#include "recording/usage_files.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// A program folder whose data holds a week and a year, so that the lists and
// the chart have something to show.
class ControlsAddressed : public ::testing::Test {
  protected:
    // Reset comes before anything is set up, so no state carries over from an earlier test.
    void SetUp() override {
        headless::Reset();
        const fs::path data = temp / "Lumidor" / "Data";
        fs::create_directories(data / "Weeks");
        fs::create_directories(data / "Months");
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        // 19 October 2011 lies in week 42 of 2011, the week and year of the records written below.
        testing::SetNow(DateFromFields(2011, 10, 19, 10, 0, 0));
        const WeekRecordBytes week = EncodeWeekRecord({42, 2011, {60, 120, 30, 0, 0, 0, 0}});
        testing::WriteFileBytes(data / "Weeks" / WeekFileName(2011, 42),
                                std::vector<std::uint8_t>(week.begin(), week.end()));
        const YearRecordBytes year = EncodeYearRecord({2011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 600}});
        testing::WriteFileBytes(data / "Months" / YearFileName(2011),
                                std::vector<std::uint8_t>(year.begin(), year.end()));
    }
    void TearDown() override { headless::Reset(); }

    testing::TempFolder temp;
};

// The steps visit tabs 1 to 4 and change the view and period pickers. They then start an export
// that stops at the cancelled folder chooser, move to a 144 dpi display and let ticks pass before
// closing.
TEST_F(ControlsAddressed, AViewingRunThroughEveryTab) {
    headless::SetCommandLine("\"Lumidor.exe\"");
    headless::QueueStep([] {
        for (int tab = 1; tab < 5; ++tab)
            headless::SelectTab(tab);
    });
    headless::QueueStep([] {
        headless::SelectTab(1);
        headless::PickItem(control::ViewSelector, 1);
        headless::PickItem(control::PeriodSelector, 0);
    });
    headless::QueueStep([] {
        headless::SelectTab(4);
        headless::SetItemChecked(control::WeekExportList, 0, true);
        headless::Click(control::IncludeHistoryCheckbox);
        // The folder chooser is cancelled.
        headless::Click(control::ExportButton);
    });
    headless::QueueStep([] {
        headless::MoveToDisplayOfDpi(144);
        headless::DeliverTicks(61);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseCommand);
    });
    EXPECT_EQ(RunLumidor(), 0);
    // False means the run ended on the close event of the last step rather than by running out of
    // steps.
    EXPECT_FALSE(headless::ScriptRanOut());
    // A single chooser call shows that the Export click reached the folder chooser even though it
    // was then cancelled.
    EXPECT_EQ(headless::FolderChooserCalls().size(), 1u);
    // An empty list means no call in the whole run named a control number the program had not
    // made.
    EXPECT_EQ(headless::CallsOnMissingControls(), std::vector<std::string>{});
}

TEST_F(ControlsAddressed, ARecordingRunWithItsWindowShown) {
    // With /autorun the window starts hidden, so the click on the notification icon brings it up
    // before the tabs are visited.
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    headless::QueueStep([] {
        headless::DeliverTicks(61);
        headless::ClickNotificationIcon();
    });
    headless::QueueStep([] {
        for (int tab = 1; tab < 5; ++tab)
            headless::SelectTab(tab);
    });
    headless::QueueStep([] {
        headless::DeliverTicks(61);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_FALSE(headless::ScriptRanOut());
    // The recorder's shutdown must also have released the toolkit.
    EXPECT_TRUE(headless::ToolkitReleased());
    EXPECT_EQ(headless::CallsOnMissingControls(), std::vector<std::string>{});
}

} // namespace
} // namespace lumidor
