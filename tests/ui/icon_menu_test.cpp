// The notification icon's menu: its entries over the window's states, what
// each entry does, and what may come while it or the close question is open.
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fixture.h"
#include "ui/event_loop.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

using platform::MenuEntry;
using platform::MessageAnswer;
using platform::ScreenPoint;
using platform::SystemAnswer;
using platform::SystemEventType;

// Every message that appears in the menu tests must be this question, titled "Lumidor" with Yes
// and No and No as default.
const std::string CloseQuestion =
    "Nach dem Beenden werden keine Laufzeiten mehr aufgezeichnet.\r\nWirklich beenden?";

// The menu as the user sees it with this first entry, the default one.
std::vector<MenuEntry> MenuWith(const std::string& firstEntry) {
    // Entry 0 is the default entry, entry 1 is the blank separator and entry 2 ends recording; the
    // tests choose them by these indexes.
    return {{firstEntry, true}, {"", false}, {"Aufzeichnung beenden", false}};
}
const std::vector<MenuEntry> WhileHidden = MenuWith("Lumidor anzeigen");
// A minimised window also gets WhileHidden, so its menu offers to show it.
const std::vector<MenuEntry> WhileShown = MenuWith("Lumidor verbergen");

enum class Window { Hidden, Shown, Minimised };

// One menu case: the window's state before the user acts, and what the menus, questions, window
// and shutdown must show afterwards.
struct MenuCase {
    const char* what;
    Window window;
    // Queues what the user does, with the menu's choices and the answers.
    std::function<void()> user;
    std::vector<std::vector<MenuEntry>> menus; // as shown, in order
    // Every menu shown in a row must open at this point.
    ScreenPoint anchor;                        // of every menu shown
    // Number of messages that must appear, each one the close question.
    int questions;
    // Afterwards.
    bool visible;
    bool inFront;
    bool ended; // the shutdown ran
};

class IconMenu : public testing::UiFixture {
  protected:
    // Hidden leaves the window as Start(true) leaves it; Minimised first shows and brings the
    // window to the front, then minimises it.
    void SetWindow(Window window) {
        if (window == Window::Hidden)
            return;
        platform::ShowMainWindow();
        platform::BringMainWindowToFront();
        if (window == Window::Minimised)
            headless::MinimizeMainWindow();
    }
};

TEST_F(IconMenu, OffersToShowOrHideTheWindowAndToEndRecording) {
    const auto rightClick = [] { headless::ClickNotificationIcon(true); };
    // The choice is queued before the right click, so it is ready when the menu opens; nullopt
    // closes the menu with Escape.
    const auto choose = [](std::optional<int> entry) {
        return [entry] {
            headless::QueueMenuChoice(entry);
            headless::ClickNotificationIcon(true);
        };
    };
    // Menus opened with the mouse appear at the pointer; the keyboard case instead expects the
    // icon's place.
    const ScreenPoint pointer = headless::PointerOnIcon;
    const MenuCase table[] = {
        {"hidden, closed without a choice",
         Window::Hidden,
         rightClick,
         {WhileHidden},
         pointer,
         0,
         false,
         false,
         false},
        {"hidden, Escape",
         Window::Hidden,
         choose(std::nullopt),
         {WhileHidden},
         pointer,
         0,
         false,
         false,
         false},
        {"hidden: shown in front",
         Window::Hidden,
         choose(0),
         {WhileHidden},
         pointer,
         0,
         true,
         true,
         false},
        {"shown: hidden", Window::Shown, choose(0), {WhileShown}, pointer, 0, false, false, false},
        {"minimised: restored in front",
         Window::Minimised,
         choose(0),
         {WhileHidden},
         pointer,
         0,
         true,
         true,
         false},
        {"the keyboard's context menu opens it at the icon",
         Window::Shown,
         [] {
             headless::QueueMenuChoice(0);
             headless::OpenNotificationIconMenuWithKeyboard();
         },
         {WhileShown},
         headless::NotificationIconPlace,
         0,
         false,
         false,
         false},
        {"a separator cannot be chosen",
         Window::Hidden,
         choose(1),
         {WhileHidden},
         pointer,
         0,
         false,
         false,
         false},
        {"end of recording, answered No: it goes on",
         Window::Shown,
         [&] {
             // The answer is queued before the menu is opened; No keeps recording going and the
             // window shown.
             headless::QueueMessageAnswer(MessageAnswer::No);
             choose(2)();
         },
         {WhileShown},
         pointer,
         1,
         true,
         true,
         false},
        {"end of recording, answered Yes: the run ends",
         Window::Hidden,
         [&] {
             // Yes runs the shutdown, which removes the icon and appends one session to the
             // history.
             headless::QueueMessageAnswer(MessageAnswer::Yes);
             choose(2)();
         },
         {WhileHidden},
         pointer,
         1,
         false,
         false,
         true},
        {"a right click during the close button's question opens nothing",
         Window::Shown,
         [] {
             // The close command asks the question; a right click while it is open must add no
             // menu, so the row expects none.
             headless::WhileNextMessageOpen([] { headless::ClickNotificationIcon(true); });
             headless::QueueMessageAnswer(MessageAnswer::No);
             headless::QueueStep([] { headless::RaiseSystemEvent(SystemEventType::CloseCommand); });
         },
         {},
         pointer,
         1,
         true,
         true,
         false},
        {"a right click during the menu's question opens nothing",
         Window::Shown,
         [&] {
             // Only the menu that led to the question appears; the right click during the question
             // adds none.
             headless::WhileNextMessageOpen([] { headless::ClickNotificationIcon(true); });
             headless::QueueMessageAnswer(MessageAnswer::No);
             choose(2)();
         },
         {WhileShown},
         pointer,
         1,
         true,
         true,
         false},
        {"a close command during the menu's question asks nothing more",
         Window::Shown,
         [&] {
             // With the menu's question open, a close command must be refused without asking
             // again, so one question appears; the Yes answer then ends the run while the window
             // stays shown.
             headless::WhileNextMessageOpen([] {
                 EXPECT_EQ(headless::RaiseSystemEvent(SystemEventType::CloseCommand),
                           SystemAnswer::Refused);
             });
             headless::QueueMessageAnswer(MessageAnswer::Yes);
             choose(2)();
         },
         {WhileShown},
         pointer,
         1,
         true,
         true,
         true},
        {"the Windows session ends while the menu is open: its choice does nothing",
         Window::Hidden,
         [&] {
             // The session ends while the menu is open; choosing show afterwards must leave the
             // window hidden, with the shutdown run and no question.
             headless::WhileNextMenuOpen([] {
                 headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked);
                 headless::EndWindowsSession();
             });
             choose(0)();
         },
         {WhileHidden},
         pointer,
         0,
         false,
         false,
         true},
        {"a right click served after the shutdown opens nothing",
         Window::Hidden,
         [] {
             // The click and the end of the session are queued in one step; the click is served
             // after the shutdown and must open no menu.
             headless::QueueStep([] {
                 headless::ClickNotificationIcon(true);
                 headless::EndWindowsSession();
             });
         },
         {},
         pointer,
         0,
         false,
         false,
         true},
    };
    for (const MenuCase& row : table) {
        SCOPED_TRACE(row.what);
        headless::Reset();
        app = App{};
        // The data folder is removed so the history starts empty in each row and the count checked
        // at the end is this row's alone.
        std::filesystem::remove_all(temp / "Lumidor" / "Data");
        Start(true);
        SetWindow(row.window);
        row.user();
        // Once everything queued has been served, the close event ends the loop.
        headless::QueueStep([] { headless::QueueEvent(platform::Event{}); });
        RunEventLoop(app);
        EXPECT_FALSE(headless::ScriptRanOut());

        std::vector<std::vector<MenuEntry>> menus;
        for (const headless::ShownMenu& menu : headless::ShownMenus()) {
            menus.push_back(menu.entries);
            EXPECT_EQ(menu.anchor, row.anchor);
        }
        EXPECT_EQ(menus, row.menus);
        // An ASSERT here stops the whole test, not only this row, since the later checks iterate
        // over the messages.
        ASSERT_EQ(headless::ShownMessages().size(), static_cast<std::size_t>(row.questions));
        for (const headless::ShownMessage& question : headless::ShownMessages()) {
            EXPECT_EQ(question.title, "Lumidor");
            EXPECT_EQ(question.text, CloseQuestion);
            EXPECT_EQ(question.buttons, platform::MessageButtons::YesNoDefaultNo);
        }
        // A minimised window still counts as visible, so visible here means visible and not
        // minimised.
        EXPECT_EQ(headless::MainWindowVisible() && !headless::MainWindowMinimized(), row.visible);
        EXPECT_EQ(headless::MainWindowInFront(), row.inFront);
        EXPECT_EQ(app.phase.shutdownRan, row.ended);
        // The icon must be present exactly when no shutdown ran.
        EXPECT_EQ(headless::NotificationIconPresent(), !row.ended);
        // An end appends the session once.
        EXPECT_EQ(testing::ReadHistoryFile(app.start.DataFolder / "History.dat").size(),
                  row.ended ? 1u : 0u);
    }
}

} // namespace
} // namespace lumidor
