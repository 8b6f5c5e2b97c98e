// The headless toolkit does by default what Windows does by default.
#include "platform/headless/headless.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

using namespace platform;

// Each test starts on a reset headless platform with a visible main window already created, and
// resets again afterwards, so nothing a test leaves behind reaches the next test.
class HeadlessToolkit : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        MainWindowSetup setup;
        // The window is visible so that the first messages in UnansweredQuestionsFailTheRun are
        // owned by it.
        setup.visible = true;
        // An ASSERT in SetUp stops the test before its body runs if the window cannot be created.
        ASSERT_TRUE(CreateMainWindow(setup));
    }
    void TearDown() override { headless::Reset(); }
};

TEST_F(HeadlessToolkit, DefaultHandlingOfTheSystemEvents) {
    std::vector<SystemEventType> seen;
    // The handler only records each type and leaves the default handling to the platform.
    InstallSystemEventHandler([&](const SystemEvent& event) {
        seen.push_back(event.type);
        return SystemAnswer::AsUsual;
    });
    EXPECT_EQ(headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked),
              SystemAnswer::AsUsual);
    EXPECT_EQ(headless::RaiseSystemEvent(SystemEventType::MinimizeCommand), SystemAnswer::AsUsual);
    EXPECT_TRUE(headless::MainWindowMinimized());
    // The recorded order shows that the default for a close command raises CloseAsked to the
    // handler, and the default for that queues the Close event read below.
    headless::RaiseSystemEvent(SystemEventType::CloseCommand);
    EXPECT_EQ(seen, (std::vector<SystemEventType>{
                        SystemEventType::EndOfSessionAsked, SystemEventType::MinimizeCommand,
                        SystemEventType::CloseCommand, SystemEventType::CloseAsked}));
    EXPECT_EQ(WaitForEvent().type, EventType::Close);
    // The queued Close event was served without the script running out.
    EXPECT_FALSE(headless::ScriptRanOut());
}

TEST_F(HeadlessToolkit, ARefusalEndsTheSystemEvent) {
    InstallSystemEventHandler([](const SystemEvent&) { return SystemAnswer::Refused; });
    for (SystemEventType type : {SystemEventType::MinimizeCommand, SystemEventType::CloseCommand,
                                 SystemEventType::CloseAsked}) {
        EXPECT_EQ(headless::RaiseSystemEvent(type), SystemAnswer::Refused);
        // A refused minimize command leaves the window as it was.
        EXPECT_FALSE(headless::MainWindowMinimized());
    }
    // No close event is queued: the script's next step is all that comes.
    headless::QueueStep([] { headless::QueueEvent({EventType::ShowRequest}); });
    EXPECT_EQ(WaitForEvent().type, EventType::ShowRequest);
}

TEST_F(HeadlessToolkit, ScriptStepsRunWhileTheProgramWaits) {
    int ticks = 0;
    // A 1000 ms timer whose callback counts each tick the headless platform delivers.
    const TimerId timer = StartTimer(1000, [&] { ++ticks; });
    headless::QueueStep([] { headless::DeliverTicks(3); });
    headless::QueueStep([] { headless::RaiseSystemEvent(SystemEventType::CloseAsked); });
    // The queue is empty, so WaitForEvent runs the steps in order: three ticks reach the timer,
    // then the default for CloseAsked queues the Close event returned here.
    EXPECT_EQ(WaitForEvent().type, EventType::Close);
    EXPECT_EQ(ticks, 3);
    StopTimer(timer);
    // After StopTimer a delivered tick no longer reaches the callback.
    headless::DeliverTicks(1);
    EXPECT_EQ(ticks, 3);
    // With no steps left, waiting still returns Close, which lets a wait loop end, and the script
    // now counts as run out.
    EXPECT_EQ(WaitForEvent().type, EventType::Close);
    EXPECT_TRUE(headless::ScriptRanOut());
}

TEST_F(HeadlessToolkit, ControlsFollowTheirKind) {
    // The third field is the tab a control belongs to: 16 sits on tab 0 and 21 on tab 1, as the
    // visibility checks below show.
    CreateControl({0, ControlKind::TabPanel, 0, -2, -2, 395, 295, ""});
    AddTab("Aktuell");
    AddTab("Grafik");
    CreateControl({16, ControlKind::WrappingLabel, 0, 29, 238, 310, 29, "Warnung"});
    CreateControl({21, ControlKind::DropDownList, 1, 303, 8, 74, 20, ""});
    CreateControl({26, ControlKind::SpinField, 1, 270, 46, 43, 18, ""});
    // A second control with the number 26 is refused.
    EXPECT_FALSE(CreateControl({26, ControlKind::Label, 1, 0, 0, 1, 1, ""}));
    headless::RefuseControl(30);
    // RefuseControl makes the platform fail the creation of that number.
    EXPECT_FALSE(CreateControl({30, ControlKind::SpinField, 1, 270, 86, 43, 18, ""}));
    EXPECT_TRUE(ControlExists(26));
    EXPECT_FALSE(ControlExists(30));
    EXPECT_EQ(ControlState(30), 0) << "a missing control reads as zero";

    ShowControl(16, false);
    EXPECT_FALSE(headless::IsControlVisible(16));
    ShowControl(16, true);
    EXPECT_TRUE(headless::IsControlVisible(16));
    EXPECT_FALSE(headless::IsControlVisible(21));
    // Selecting a tab as the user would hides the controls of tab 0, shows those of tab 1, and
    // queues SelectionChanged followed by Clicked.
    headless::SelectTab(1);
    EXPECT_EQ(SelectedTabCaption(), "Grafik");
    EXPECT_FALSE(headless::IsControlVisible(16));
    EXPECT_TRUE(headless::IsControlVisible(21));
    EXPECT_EQ(WaitForEvent().controlKind, ControlEventKind::SelectionChanged);
    EXPECT_EQ(WaitForEvent().controlKind, ControlEventKind::Clicked);

    // AddItem returns the index of the new item.
    EXPECT_EQ(AddItem(21, "2011-1"), 0);
    EXPECT_EQ(AddItem(21, "2011-2"), 1);
    // No item is selected yet, so the text is empty.
    EXPECT_EQ(ControlText(21), "");
    SetControlState(21, 1);
    EXPECT_EQ(ControlText(21), "2011-2");
    RemoveItem(21, 0);
    // Removing item 0 shifts the selection of item 1 down to index 0.
    EXPECT_EQ(ControlState(21), 0);
    SetControlState(21, 5);
    // An index past the items reads back as -1, not 5.
    EXPECT_EQ(ControlState(21), -1);

    // The cases show the spin field clamping its value: 0 and -3 read as 1, 500 reads as 100, and
    // 42 stays 42. Its text is the clamped number.
    for (auto [set, shown] : {std::pair{0, 1}, {500, 100}, {-3, 1}, {42, 42}}) {
        SetControlState(26, set);
        EXPECT_EQ(ControlState(26), shown);
        EXPECT_EQ(ControlText(26), std::to_string(shown));
    }
}

// Each call of the toolkit on a number that names no control is noted, so a
// test can tell that none was made; the test's own look-ups are not.
TEST_F(HeadlessToolkit, CallsOnMissingControlsAreNoted) {
    ASSERT_TRUE(CreateControl({5, ControlKind::ReportList, 0, 0, 0, 100, 100, ""}));
    const std::function<void(int)> calls[] = {
        [](int c) { AddColumn(c, "Eins", 40); },
        [](int c) {
            PlaceControl({c, ControlKind::ReportList, 0, 1, 1, 90, 90, ""});
        },
        [](int c) { SetColumnWidth(c, 0, 50); },
        [](int c) { SetControlText(c, "Neu"); },
        [](int c) { ControlText(c); },
        [](int c) { ControlState(c); },
        [](int c) { SetControlState(c, 1); },
        [](int c) { AddItem(c, "a"); },
        [](int c) { SetCellText(c, 0, 0, "b"); },
        [](int c) { CellText(c, 0, 0); },
        [](int c) { RemoveItem(c, 0); },
        [](int c) { ItemCount(c); },
        [](int c) { IsItemChecked(c, 0); },
        [](int c) { ClearItems(c); },
        [](int c) { EnableControl(c, false); },
        [](int c) { ShowControl(c, false); },
        [](int c) { ShowImage(c, MakeImage(2, 2)); },
    };
    // Calls on the existing control 5 are not noted.
    for (const auto& call : calls)
        call(5);
    EXPECT_FALSE(ControlExists(99));
    EXPECT_EQ(headless::FindControl(99), nullptr);
    // ControlExists, FindControl and PickItem on 99 leave the list empty.
    headless::PickItem(99, 0);
    EXPECT_TRUE(headless::CallsOnMissingControls().empty());

    for (const auto& call : calls)
        call(99);
    // Each call is noted as its name and the number, in the order the calls were made.
    EXPECT_EQ(headless::CallsOnMissingControls(),
              (std::vector<std::string>{"AddColumn 99", "PlaceControl 99", "SetColumnWidth 99",
                                        "SetControlText 99", "ControlText 99", "ControlState 99",
                                        "SetControlState 99", "AddItem 99", "SetCellText 99",
                                        "CellText 99", "RemoveItem 99", "ItemCount 99",
                                        "IsItemChecked 99", "ClearItems 99", "EnableControl 99",
                                        "ShowControl 99", "ShowImage 99"}));
    // Reset empties the list.
    headless::Reset();
    EXPECT_TRUE(headless::CallsOnMissingControls().empty());
}

TEST_F(HeadlessToolkit, UnansweredQuestionsFailTheRun) {
    // A message with only an Ok button is answered Ok without using the script.
    EXPECT_EQ(ShowMessage("Lumidor", "Info", MessageIcon::Information, MessageButtons::Ok),
              MessageAnswer::Ok);
    EXPECT_FALSE(headless::ScriptRanOut());
    // A yes/no question with no script step left gets No, and the run is marked as having run out
    // of script.
    EXPECT_EQ(
        ShowMessage("Lumidor", "Frage?", MessageIcon::Warning, MessageButtons::YesNoDefaultNo),
        MessageAnswer::No);
    EXPECT_TRUE(headless::ScriptRanOut());
    ASSERT_EQ(headless::ShownMessages().size(), 2u);
    EXPECT_TRUE(headless::ShownMessages()[0].ownedByMainWindow);
    // Once the main window is hidden, the next message is no longer owned by it.
    HideMainWindow();
    ShowMessage("Lumidor", "Info", MessageIcon::Information, MessageButtons::Ok);
    EXPECT_FALSE(headless::ShownMessages()[2].ownedByMainWindow);
}

} // namespace
} // namespace lumidor
