// The notification icon in Wine's own tray: what the program hears of a click,
// a right click and the keyboard, one event per action, and the menu its right
// click opens, built here by the program's own code and read from the menu
// window; then Lumidor.exe ended from that menu.
#include "core/history_record.h"
#include "platform/win32/toolkit_win32.h"
#include "reports/chart_view.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"
#include "ui/event_loop.h"
#include "ui/main_window.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using platform::IconEventKind;

// A recorder's window and icon, built in this process by the program's own code.
class RecorderHere : public ::testing::Test {
  public:
    void SetUp() override { Build(); }
    void TearDown() override { platform::ReleaseToolkit(); }

    void Build() {
        app = App{};
        app.start.programFile = testing::LumidorExe();
        app.start.DataFolder = temp / L"Data" / L"";
        app.start.recordingMode = true;
        app.charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
        const std::vector<HWND> before = testing::TrayIconWindows();
        ASSERT_TRUE(BuildMainWindow(app));
        window = FindWindowW(L"LumidorMainWindow", nullptr);
        ASSERT_NE(window, nullptr);
        trayIcon = testing::WaitForNewTrayIcon(before);
        ASSERT_NE(trayIcon, nullptr);
    }

    // As if no action had come on the icon before: a selection that comes
    // soon after another action belongs to it.
    static void ForgetEarlierActions() {
        win32::State().lastLeftButton.reset();
        win32::State().lastSelection.reset();
    }

    // The events the shell's messages have queued so far, as the event loop
    // would take them: the messages that the shell sent are served first.
    static std::vector<platform::Event> QueuedEvents() {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::vector<platform::Event> events(win32::State().events.begin(),
                                            win32::State().events.end());
        win32::State().events.clear();
        return events;
    }

    // The icon's callback message as the shell of version 4 sends it.
    void SendAsTheShell(UINT action, POINT anchor) const {
        SendMessageW(window, WM_APP + 1, MAKEWPARAM(anchor.x, anchor.y), MAKELPARAM(action, 0));
    }

    testing::TempFolder temp;
    App app;
    HWND window = nullptr;
    HWND trayIcon = nullptr;
};

struct Heard {
    IconEventKind kind;
    std::optional<POINT> anchor;
};

struct ShellCase {
    const char* what;
    std::function<void(RecorderHere& here)> act;
    // An anchor of {-1, -1} stands for the point of the click in the tray.
    std::vector<Heard> events;
};

TEST_F(RecorderHere, EachClickOrKeyPressOnTheIconIsOneEvent) {
    // The shell of this Wine speaks version 4 with the icon.
    ASSERT_TRUE(win32::State().iconVersion4);
    constexpr POINT AtTheClick{-1, -1};
    constexpr POINT AtTheIcon{-20, 700}; // on a display left of the first
    const ShellCase table[] = {
        {"a click: the button going down, once",
         [](RecorderHere& here) { testing::ClickTrayIcon(here.trayIcon); },
         {{IconEventKind::LeftButtonDown, std::nullopt}}},
        {"a double click: its first press, then the double click",
         [](RecorderHere& here) {
             testing::SendToTrayIcon(
                 here.trayIcon, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});
         },
         {{IconEventKind::LeftButtonDown, std::nullopt},
          {IconEventKind::LeftDoubleClick, std::nullopt}}},
        {"a right click: the press, and the menu at the pointer",
         [](RecorderHere& here) { testing::ClickTrayIcon(here.trayIcon, true); },
         {{IconEventKind::RightButtonDown, std::nullopt}, {IconEventKind::MenuAsked, AtTheClick}}},
        {"Enter on the icon, told twice: once",
         [=](RecorderHere& here) {
             here.SendAsTheShell(NIN_KEYSELECT, AtTheIcon);
             here.SendAsTheShell(NIN_KEYSELECT, AtTheIcon);
         },
         {{IconEventKind::KeySelect, std::nullopt}}},
        {"a selection with no click before it",
         [=](RecorderHere& here) { here.SendAsTheShell(NIN_SELECT, AtTheIcon); },
         {{IconEventKind::KeySelect, std::nullopt}}},
        {"Shift+F10 on the icon: the menu at the icon",
         [=](RecorderHere& here) { here.SendAsTheShell(WM_CONTEXTMENU, AtTheIcon); },
         {{IconEventKind::MenuAsked, AtTheIcon}}},
        {"nothing while a message box is open",
         [](RecorderHere& here) {
             static HWND icon;
             icon = here.trayIcon;
             const UINT_PTR clicks = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
                 HWND box = FindWindowW(L"#32770", L"Lumidor-Test");
                 if (box == nullptr)
                     return;
                 KillTimer(nullptr, id);
                 testing::ClickTrayIcon(icon, true);
                 testing::ClickTrayIcon(icon);
                 MSG message;
                 PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
                 PostMessageW(box, WM_COMMAND, IDOK, 0);
             });
             platform::ShowMessage("Lumidor-Test", "", platform::MessageIcon::Information,
                                   platform::MessageButtons::Ok);
             KillTimer(nullptr, clicks);
         },
         {}},
    };
    for (const ShellCase& row : table) {
        SCOPED_TRACE(row.what);
        ForgetEarlierActions();
        row.act(*this);
        const std::vector<platform::Event> events = QueuedEvents();
        ASSERT_EQ(events.size(), row.events.size());
        for (std::size_t index = 0; index < events.size(); ++index) {
            EXPECT_EQ(events[index].type, platform::EventType::NotificationIcon);
            EXPECT_EQ(events[index].iconKind, row.events[index].kind) << index;
            if (!row.events[index].anchor)
                continue;
            POINT anchor = *row.events[index].anchor;
            if (anchor.x == AtTheClick.x && anchor.y == AtTheClick.y)
                anchor = testing::TrayClickPoint(trayIcon);
            EXPECT_EQ(events[index].anchor, (platform::ScreenPoint{anchor.x, anchor.y})) << index;
        }
    }
}

// What the test saw of an open menu of this thread, and the keys it then
// pressed in it. The menu's modal loop runs timers; so it is read there.
struct MenuVisit {
    std::vector<UINT> keys;
    bool seen = false;
    std::vector<std::wstring> texts; // "" for a separator
    int defaultEntry = -1;
    bool ownerInFront = false;
    POINT place{};
    ULONGLONG deadline = 0;
    HWND owner = nullptr;
};
MenuVisit visit;

void CALLBACK VisitMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = nullptr;
    for (HWND found = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); found != nullptr;
         found = FindWindowExW(nullptr, found, L"#32768", nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(found))
            menuWindow = found;
    }
    if (menuWindow == nullptr) {
        if (GetTickCount64() > visit.deadline) {
            KillTimer(nullptr, timer);
            EndMenu();
        }
        return;
    }
    KillTimer(nullptr, timer);
    visit.seen = true;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        wchar_t text[128] = {};
        if ((GetMenuState(menu, item, MF_BYPOSITION) & MF_SEPARATOR) == 0)
            GetMenuStringW(menu, item, text, 128, MF_BYPOSITION);
        visit.texts.emplace_back(text);
    }
    visit.defaultEntry = static_cast<int>(GetMenuDefaultItem(menu, TRUE, 0));
    visit.ownerInFront = GetForegroundWindow() == visit.owner;
    RECT box;
    GetWindowRect(menuWindow, &box);
    visit.place = {box.left, box.top};
    for (UINT key : visit.keys)
        PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
}

enum class Window { Hidden, Shown, Minimised };

struct MenuCase {
    const char* what;
    Window window;
    std::vector<UINT> keys;
    std::wstring firstEntry;
    bool visibleAfter;
};

TEST_F(RecorderHere, TheRightClickOpensTheMenuAtThePointerWithItsWindowInFront) {
    const MenuCase table[] = {
        {"hidden, Escape: nothing done", Window::Hidden, {VK_ESCAPE}, L"Lumidor anzeigen", false},
        {"hidden, the first entry shows it",
         Window::Hidden,
         {VK_DOWN, VK_RETURN},
         L"Lumidor anzeigen",
         true},
        {"shown, the first entry hides it",
         Window::Shown,
         {VK_DOWN, VK_RETURN},
         L"Lumidor verbergen",
         false},
        {"minimised, the first entry restores it",
         Window::Minimised,
         {VK_DOWN, VK_RETURN},
         L"Lumidor anzeigen",
         true},
    };
    for (const MenuCase& row : table) {
        SCOPED_TRACE(row.what);
        ShowWindow(window, row.window == Window::Hidden ? SW_HIDE : SW_SHOWNORMAL);
        if (row.window == Window::Minimised)
            ShowWindow(window, SW_MINIMIZE);
        visit = MenuVisit{};
        visit.keys = row.keys;
        visit.owner = window;
        visit.deadline = GetTickCount64() + testing::StateDeadline;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, VisitMenu);

        testing::ClickTrayIcon(trayIcon, true);
        for (const platform::Event& event : QueuedEvents())
            HandleEvent(app, event);
        KillTimer(nullptr, timer);

        ASSERT_TRUE(visit.seen) << "no menu opened";
        EXPECT_EQ(visit.texts,
                  (std::vector<std::wstring>{row.firstEntry, L"", L"Aufzeichnung beenden"}));
        EXPECT_EQ(visit.defaultEntry, 0);
        EXPECT_TRUE(visit.ownerInFront);
        const POINT click = testing::TrayClickPoint(trayIcon);
        EXPECT_EQ(visit.place.x, click.x);
        EXPECT_EQ(visit.place.y, click.y);
        EXPECT_EQ(IsWindowVisible(window) && !IsIconic(window), row.visibleAfter);
        EXPECT_TRUE(testing::HasNotificationIcon(window));
    }
}

// Lumidor.exe in recording mode, clicked in the tray as a user would: the
// left click shows the window once, and "Aufzeichnung beenden" asks the close
// button's question, No keeping it, Yes ending it with the session appended.
TEST(IconMenuOfTheProgram, EndsRecordingOnlyWhenTheQuestionIsAnsweredYes) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const std::vector<HWND> before = testing::TrayIconWindows();
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND trayIcon = testing::WaitForNewTrayIcon(before);
    ASSERT_NE(trayIcon, nullptr);
    const DWORD processId = process.info.dwProcessId;

    // The menu of the hidden window: it is made the foreground window first,
    // and Escape closes the menu with nothing done.
    testing::ClickTrayIcon(trayIcon, true);
    HWND menu = testing::WaitForMenuOf(processId);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetForegroundWindow(), window);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(testing::WaitUntil([&] { return !IsWindowVisible(menu); }));
    EXPECT_NE(
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, testing::StateDeadline, nullptr),
        0);
    EXPECT_FALSE(IsWindowVisible(window));

    // A click brings the button's messages and the selection: the window is
    // shown, and stays shown once every event before a later tab change has
    // been served.
    testing::ClickTrayIcon(trayIcon);
    EXPECT_TRUE(testing::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    SendMessageTimeoutW(testing::TabPanelOf(window), WM_KEYDOWN, VK_RIGHT, 0, SMTO_NORMAL,
                        testing::StateDeadline, nullptr);
    EXPECT_TRUE(testing::WaitUntil([&] {
        return testing::StatusTextOf(window) == L" Zeigt Laufzeit in einer Tage/Monate-Ansicht an";
    }));
    EXPECT_TRUE(IsWindowVisible(window)) << "the click acted twice";

    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        testing::ClickTrayIcon(trayIcon, true);
        menu = testing::WaitForMenuOf(processId);
        ASSERT_NE(menu, nullptr);
        // Up from no entry is the last one: "Aufzeichnung beenden".
        PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        HWND question = testing::WaitForDialogOf(processId, L"Lumidor");
        ASSERT_NE(question, nullptr);
        wchar_t text[256] = {};
        GetDlgItemTextW(question, 0xFFFF, text, 256);
        EXPECT_STREQ(text, L"Nach dem Beenden werden keine Laufzeiten mehr "
                           L"aufgezeichnet.\r\nWirklich beenden?");
        PostMessageW(GetDlgItem(question, answer), BM_CLICK, 0, 0);
        if (answer == IDNO) {
            EXPECT_TRUE(testing::WaitUntil([&] { return !IsWindow(question); }));
            EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                          testing::StateDeadline, nullptr),
                      0);
            EXPECT_TRUE(testing::HasNotificationIcon(window));
            EXPECT_EQ(WaitForSingleObject(process.info.hProcess, 0), DWORD(WAIT_TIMEOUT));
        }
    }
    EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(temp / L"Lumidor" / L"Data" / L"History.dat").size(), 1u);
}

} // namespace
} // namespace lumidor
