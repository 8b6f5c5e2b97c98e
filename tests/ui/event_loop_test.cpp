// What the event loop does with each event: one table of what a user does
// and what must follow.
#include "core/control_numbers.h"
#include "tests/support/expected_window.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fixture.h"
#include "ui/event_loop.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

using platform::ControlEventKind;

// Builds a Control event for the given control number and event kind and queues it on the headless
// platform, for kinds such as FocusGained, FocusLost or Other that the click and pick helpers do
// not produce.
void QueueControlEvent(int control, ControlEventKind kind) {
    platform::Event event;
    event.type = platform::EventType::Control;
    event.control = control;
    event.controlKind = kind;
    headless::QueueEvent(event);
}

// One row of the dispatch table: a name for SCOPED_TRACE, the user's actions, and the status text,
// period caption and window flags that must hold once the loop has ended.
struct Dispatch {
    const char* what;
    // Runs on the built window before the loop; queues the user's actions
    // (events, and steps that run once the events before them are served).
    std::function<void()> user;
    std::string statusText;
    std::string periodCaption;
    bool windowVisible;
    bool windowInFront;
    // No row sets this, so every case expects the window not to be minimised at the end, including
    // the rows that minimise it first.
    bool windowMinimized = false;
};

// The status text of each tab.
const std::string Aktuell(testing::expected::Tabs[0].statusText);
// The index into expected::Tabs is the number SelectTab receives, so SelectTab(1) must bring
// Grafik's status text.
const std::string Grafik(testing::expected::Tabs[1].statusText);
const std::string Verlauf(testing::expected::Tabs[2].statusText);
const std::string Einstellungen(testing::expected::Tabs[3].statusText);
const std::string Export(testing::expected::Tabs[4].statusText);

// Adds nothing to testing::UiFixture; each test restarts the app itself.
class EventLoop : public testing::UiFixture {};

// Each row starts from a fresh app and window, queues its actions, ends the loop with a close
// event and compares the state the loop leaves behind.
TEST_F(EventLoop, DispatchesEachEventToWhatMustFollow) {
    // In recording mode, with the window shown by the user (the icon is there).
    const Dispatch table[] = {
        {"tab Grafik", [] { headless::SelectTab(1); }, Grafik, "Kalenderwoche:", true, true},
        {"tab Verlauf", [] { headless::SelectTab(2); }, Verlauf, "Kalenderwoche:", true, true},
        {"tab Einstellungen", [] { headless::SelectTab(3); }, Einstellungen, "Kalenderwoche:", true,
         true},
        {"tab Export", [] { headless::SelectTab(4); }, Export, "Kalenderwoche:", true, true},
        {"back to tab Aktuell",
         [] {
             // Going to Export and then back to Aktuell must end on Aktuell's text, so the status
             // follows the last tab change served, not the first.
             headless::SelectTab(4);
             headless::SelectTab(0);
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"a plain click on the tab strip is no tab change",
         [] {
             // The panel's state is set to 4 without an event, so the later SelectTab(4) selects
             // what is already selected; Aktuell's text must remain, so the status must not be
             // taken from the panel's state on a click that changes nothing.
             platform::SetControlState(control::TabPanel, 4);
             headless::SelectTab(4);
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"view Monate", [] { headless::PickItem(control::ViewSelector, 1); }, Aktuell,
         "Jahr:", true, true},
        {"view Monate, then Tage again",
         [] {
             // Picking Monate and then Tage must bring back "Kalenderwoche:", so the caption is
             // set anew on each pick rather than only once.
             headless::PickItem(control::ViewSelector, 1);
             headless::PickItem(control::ViewSelector, 0);
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"any event of the view selector counts, focus too",
         [] {
             // The selector's state is changed silently and only a FocusGained event follows; the
             // caption must still become "Jahr:", so the loop reads the state on any event of the
             // selector.
             platform::SetControlState(control::ViewSelector, 1);
             QueueControlEvent(control::ViewSelector, ControlEventKind::FocusGained);
         },
         Aktuell, "Jahr:", true, true},
        {"a view selector without selection leaves the caption",
         [] {
             headless::PickItem(control::ViewSelector, 1);
             // The step runs only after the pick has been served, so the caption is first "Jahr:";
             // the emptied selector with no selection must then leave it unchanged.
             headless::QueueStep([] {
                 platform::ClearItems(control::ViewSelector);
                 QueueControlEvent(control::ViewSelector, ControlEventKind::FocusLost);
             });
         },
         Aktuell, "Jahr:", true, true},
        {"icon pressed while the window is visible hides it",
         [] { headless::ClickNotificationIcon(); }, Aktuell, "Kalenderwoche:", false, false},
        {"icon pressed twice shows it again in front",
         [] {
             // The first click hides the window and the second shows it and brings it to the
             // front.
             headless::ClickNotificationIcon();
             headless::ClickNotificationIcon();
         },
         Aktuell, "Kalenderwoche:", true, true},
        // Windows+D minimises without a system command; the window stays
        // "visible" to Windows, yet nobody sees it.
        {"icon pressed while the window is minimised restores it in front",
         [] {
             // After minimising, the window still counts as visible, yet the click must restore it
             // and bring it to the front instead of hiding it.
             headless::MinimizeMainWindow();
             headless::ClickNotificationIcon();
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"icon pressed twice while minimised: restored, then hidden",
         [] {
             headless::MinimizeMainWindow();
             // The second click finds a restored, visible window and hides it, so the row ends
             // hidden and not minimised.
             headless::ClickNotificationIcon();
             headless::ClickNotificationIcon();
         },
         Aktuell, "Kalenderwoche:", false, false},
        {"a second start restores a minimised window in front",
         [] {
             headless::MinimizeMainWindow();
             // A ShowRequest event on its own must restore the minimised window in front.
             headless::QueueEvent({platform::EventType::ShowRequest});
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"a double-click on the icon toggles once", [] { headless::DoubleClickNotificationIcon(); },
         Aktuell, "Kalenderwoche:", false, false},
        {"the right button only opens the menu, here closed without a choice",
         [] {
             // Both right-button actions leave the window shown and in front; no menu choice is
             // queued, so each menu closes without one.
             headless::ClickNotificationIcon(true);
             headless::DoubleClickNotificationIcon(true);
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"Enter on the icon reached with the keyboard hides it",
         [] { headless::SelectNotificationIconWithKeyboard(); }, Aktuell, "Kalenderwoche:", false,
         false},
        {"Enter twice shows it again in front",
         [] {
             // Keyboard selection toggles the window the same way a left click does: hide, then
             // show in front.
             headless::SelectNotificationIconWithKeyboard();
             headless::SelectNotificationIconWithKeyboard();
         },
         Aktuell, "Kalenderwoche:", true, true},
        {"events of other controls are ignored",
         [] {
             // A caption click, an Other event on the history list and a checkbox click must leave
             // status, caption and window as the start left them.
             QueueControlEvent(control::YearsCaption, ControlEventKind::Clicked);
             QueueControlEvent(control::HistoryList, ControlEventKind::Other);
             headless::Click(control::IncludeHistoryCheckbox);
         },
         Aktuell, "Kalenderwoche:", true, true},
    };
    for (const Dispatch& row : table) {
        SCOPED_TRACE(row.what);
        // Resetting the platform and replacing the app keeps one row's controls, queue and state
        // from reaching the next.
        headless::Reset();
        app = App{};
        // Recording mode starts with the window hidden, so the next two calls set up the shown,
        // front window the table assumes.
        Start(true);
        platform::ShowMainWindow();
        platform::BringMainWindowToFront();
        row.user();
        // Once everything queued has been served, the close event ends the loop.
        headless::QueueStep([] { headless::QueueEvent(platform::Event{}); });
        RunEventLoop(app);
        // The close event queued above must be what ends the loop; ScriptRanOut must stay false.
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(headless::StatusText(), row.statusText);
        EXPECT_EQ(platform::ControlText(control::PeriodCaption), row.periodCaption);
        EXPECT_EQ(headless::MainWindowVisible(), row.windowVisible);
        EXPECT_EQ(headless::MainWindowInFront(), row.windowInFront);
        EXPECT_EQ(headless::MainWindowMinimized(), row.windowMinimized);
    }
}

// What the tabs, selectors and buttons reach beyond the window: the period
// lists listed anew from the data folder, the chart, the shortcut, the export.
struct Reach {
    // One row of the reach table; the counts are the items in the period selector and in the week
    // and year export lists.
    const char* what;
    std::function<void()> user;
    int periodItems;
    int weekExportItems;
    int yearExportItems;
    // Whether the chart view holds an image after the loop.
    bool chartShown;
    // Texts of all messages shown, in the order they appeared; empty when none may appear.
    std::vector<std::string> messages;
};

// Every row starts from two week files and one month file, so week lists are expected to hold 2
// items and year lists 1.
TEST_F(EventLoop, TabsSelectorsAndButtonsReachTheirSubsystems) {
    // The message that must appear after the autostart checkbox has placed the shortcut.
    const std::string entered = "Das Programm wurde in den Autostart eingetragen.\r\n"
                                "Ab dem nächsten Windows-Start werden die PC-Laufzeiten "
                                "aufgezeichnet.";
    const Reach table[] = {
        {"nothing", [] {}, 0, 0, 0, false, {}},
        {"tab Grafik lists the weeks and draws", [] { headless::SelectTab(1); }, 2, 0, 0, true, {}},
        {"tab Grafik twice lists them anew, not twice",
         [] {
             // Grafik, Aktuell, Grafik again must still give 2 items, not 4, so the period list is
             // cleared before it is refilled.
             headless::SelectTab(1);
             headless::SelectTab(0);
             headless::SelectTab(1);
         },
         2,
         0,
         0,
         true,
         {}},
        {"view Monate lists the years",
         [] { headless::PickItem(control::ViewSelector, 1); },
         1,
         0,
         0,
         true,
         {}},
        {"opening the view list without choosing still refills",
         [] { QueueControlEvent(control::ViewSelector, ControlEventKind::Other); },
         2,
         0,
         0,
         true,
         {}},
        {"the period selector draws",
         [] { QueueControlEvent(control::PeriodSelector, ControlEventKind::SelectionChanged); },
         0,
         0,
         0,
         true,
         {}},
        {"tab Export fills both lists", [] { headless::SelectTab(4); }, 0, 2, 1, false, {}},
        {"tab Export twice fills them anew",
         [] {
             // Export, Einstellungen, Export again must still give 2 and 1 items, so both lists
             // are refilled rather than appended to.
             headless::SelectTab(4);
             headless::SelectTab(3);
             headless::SelectTab(4);
         },
         0,
         2,
         1,
         false,
         {}},
        {"the export button with nothing ticked",
         [] {
             // A folder answer is queued for the export, yet with no list filled and nothing
             // ticked the only result is the message.
             headless::QueueChosenFolder(std::filesystem::temp_directory_path());
             headless::Click(control::ExportButton);
         },
         0,
         0,
         0,
         false,
         {"Keine Daten zum exportieren gewählt!"}},
        {"the autostart checkbox places the shortcut",
         [] { headless::Click(control::AutostartCheckbox); },
         0,
         0,
         0,
         false,
         {entered}},
    };
    for (const Reach& row : table) {
        SCOPED_TRACE(row.what);
        headless::Reset();
        app = App{};
        // The rows share one temp folder, so any shortcut from an earlier row is removed and the
        // autostart click always starts without one.
        std::filesystem::create_directories(temp / "Startup");
        std::filesystem::remove_all(temp / "Startup" / "Lumidor.lnk");
        headless::SetStartupFolder(temp / "Startup");
        // Viewing mode; the window is left as Start builds it.
        Start(false);
        const std::filesystem::path data = app.start.DataFolder;
        // The files are written after Start and before the loop, so the "nothing" row's zero
        // counts show the lists are read from the data folder when events are served, not at
        // start.
        for (const char* name : {"Weeks/2011-42.dat", "Weeks/2011-43.dat", "Months/2011.dat"})
            testing::WriteFileBytes(data / name, std::vector<std::uint8_t>(31, 0));
        row.user();
        headless::QueueStep([] { headless::QueueEvent(platform::Event{}); });
        RunEventLoop(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(platform::ItemCount(control::PeriodSelector), row.periodItems);
        EXPECT_EQ(platform::ItemCount(control::WeekExportList), row.weekExportItems);
        EXPECT_EQ(platform::ItemCount(control::YearExportList), row.yearExportItems);
        // A chart counts as shown once the chart view holds an image.
        EXPECT_EQ(headless::FindControl(control::ChartView)->image.has_value(), row.chartShown);
        std::vector<std::string> messages;
        for (const headless::ShownMessage& message : headless::ShownMessages())
            messages.push_back(message.text);
        EXPECT_EQ(messages, row.messages);
    }
}

// A 1000 ms timer counts its ticks; three ticks delivered while the loop waits must all run, a tab
// change must still be served, and a CloseAsked system event must end the loop.
TEST_F(EventLoop, EndsWithTheCloseEventAndRunsWhileTheLoopWaits) {
    Start(false);
    int ticks = 0;
    app.phase.timer = platform::StartTimer(1000, [&] { ++ticks; });
    headless::QueueStep([] { headless::DeliverTicks(3); });
    headless::QueueStep([] { headless::SelectTab(3); });
    // Here the loop ends on a system close request instead of the empty event the table tests
    // queue.
    headless::QueueStep([] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
    RunEventLoop(app);
    EXPECT_FALSE(headless::ScriptRanOut());
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(headless::StatusText(), Einstellungen);
    // The window stays until the end steps release the toolkit.
    EXPECT_TRUE(headless::MainWindowExists());
}

} // namespace
} // namespace lumidor
