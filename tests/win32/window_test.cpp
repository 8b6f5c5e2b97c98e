// The real window, built in this process by the program's own code and read
// back with the Win32 calls any other program could use.
#include "core/control_numbers.h"
#include "platform/win32/toolkit_win32.h"
#include "reports/chart_view.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/expected_window.h"
#include "tests/win32/win32_support.h"
#include "ui/event_loop.h"
#include "ui/main_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace lumidor {
namespace {

using platform::ControlKind;
namespace expected = testing::expected;

using testing::TextOf;
using testing::Wide;

// Lowercased so that comparisons with the lowercase literals below hold whatever case the system
// reports; names are cut to 127 characters.
std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    CharLowerW(name);
    return name;
}

LONG_PTR StyleOf(HWND window) {
    return GetWindowLongPtrW(window, GWL_STYLE);
}

struct Box {
    long x, y, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};

// Prints width x height + x + y, for example 365x220+8+40, so a failed comparison shows both boxes
// readably.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.width << "x" << box.height << "+" << box.x << "+" << box.y;
}

// Every descendant of the main window by control identifier (the up-down
// helpers of the spin fields apart).
std::map<int, HWND> ChildrenById(HWND mainWindow) {
    // A window whose identifier is already present replaces the earlier one, so the tab panel's
    // pages, which have no identifier, end up as one entry under key 0.
    std::map<int, HWND> children;
    EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM found) -> BOOL {
            // Up-down arrows are left out of the map; UpDownOf finds each of them through its
            // buddy instead.
            if (ClassOf(child) != L"msctls_updown32")
                (*reinterpret_cast<std::map<int, HWND>*>(found))[GetDlgCtrlID(child)] = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

// Looks for the up-down control whose buddy is this edit. The search runs to the end, so if
// several matched, the last would win; nullptr if none does.
HWND UpDownOf(HWND mainWindow, HWND edit) {
    struct Search {
        HWND edit;
        HWND found;
    } search{edit, nullptr};
    EnumChildWindows(
        mainWindow,
        [](HWND child, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (ClassOf(child) == L"msctls_updown32" &&
                reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0)) == search->edit)
                search->found = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program file gives the window its icon.
        app.start.programFile = testing::LumidorExe();
        // The chart image gets its layout size before the window is built.
        app.charts.ChartImage = MakeImage(ChartImageWidth, ChartImageHeight);
        // A failed ASSERT ends SetUp; gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(BuildMainWindow(app));
        // Searched among this process's own windows, since BuildMainWindow builds the window in
        // this process.
        mainWindow = testing::OwnTopLevelWindow(L"LumidorMainWindow", L"Quorrel - Lumidor 1.2.2");
        ASSERT_NE(mainWindow, nullptr);
        children = ChildrenById(mainWindow);
        dpi = platform::WindowDpi();
        // Indexing the map inserts a null entry when no tab panel was found, and the assert then
        // catches it.
        tabPanel = children[control::TabPanel];
        ASSERT_NE(tabPanel, nullptr);
        // What building the window queued (sizes, paints) is served first.
        testing::WaitUntil([] {
            MSG message;
            // PM_NOREMOVE only looks; WaitUntil serves messages between looks, so this ends once
            // the queue is empty, or after StateDeadline.
            return !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    void TearDown() override {
        // Releasing the toolkit must destroy the main window, checked next by its class alone,
        // whatever its title.
        platform::ReleaseToolkit();
        EXPECT_EQ(testing::OwnTopLevelWindow(L"LumidorMainWindow"), nullptr);
    }

    // The toolkit's next event; a close, which no test waits for in vain, once
    // the deadline has passed without one, so a missing event fails its test
    // instead of hanging it.
    platform::Event NextEvent() {
        // Static because the timer procedure must convert to a plain TIMERPROC and cannot capture;
        // each call points it at the current test's window.
        static HWND closed;
        closed = mainWindow;
        // A thread timer with no window, serviced by the loop that dispatches this thread's
        // messages; KillTimer afterwards keeps it from posting a close into a later wait.
        const UINT_PTR deadline =
            SetTimer(nullptr, 0, testing::StateDeadline,
                     [](HWND, UINT, UINT_PTR, DWORD) { PostMessageW(closed, WM_CLOSE, 0, 0); });
        const platform::Event event = platform::WaitForEvent();
        KillTimer(nullptr, deadline);
        return event;
    }

    // Where a control stands within the page area of the tab panel.
    Box PlaceInPage(HWND control) const {
        // The page area is the tab panel's client area, shrunk by TabCtrl_AdjustRect to the
        // display area and then mapped to screen coordinates like the control's box.
        RECT page;
        GetClientRect(tabPanel, &page);
        TabCtrl_AdjustRect(tabPanel, FALSE, &page);
        MapWindowPoints(tabPanel, nullptr, reinterpret_cast<POINT*>(&page), 2);
        RECT box;
        GetWindowRect(control, &box);
        // A spin field is measured together with its arrows, so its box covers both.
        if (HWND upDown = UpDownOf(mainWindow, control)) {
            RECT arrows;
            GetWindowRect(upDown, &arrows);
            UnionRect(&box, &box, &arrows);
        }
        // Relative to the page's top left: a control at screen (108, 140) in a page starting at
        // (100, 100) gives x 8 and y 40.
        return {box.left - page.left, box.top - page.top, box.right - box.left,
                box.bottom - box.top};
    }

    // operator[] inserts a null entry for a number that no child has, so an unknown number gives
    // nullptr.
    HWND Control(int number) { return children[number]; }

    // A size of the layout at 96 dots per inch grown to the window's scale,
    // rounded as MulDiv rounds; at 96 it stays as it is.
    long Scaled(int pixels) const { return std::lround(pixels * dpi / 96.0); }
    Box ScaledBox(int x, int y, int width, int height) const {
        return {Scaled(x), Scaled(y), Scaled(width), Scaled(height)};
    }
    // Exact at 96 dots per inch; a pixel apart at other scales, where
    // controls that fit their parts together (a spin field's arrows, a
    // drop-down list's field) round once more.
    void ExpectPlace(const Box& place, const Box& want) const {
        // A tolerance of one pixel, applied to each of the four values on its own, and only away
        // from 96.
        const long slack = dpi == 96 ? 0 : 1;
        EXPECT_TRUE(std::abs(place.x - want.x) <= slack && std::abs(place.y - want.y) <= slack &&
                    std::abs(place.width - want.width) <= slack &&
                    std::abs(place.height - want.height) <= slack)
            << place << " instead of " << want;
    }

    // The client area, the status bar and the tab panel at the window's scale.
    void ExpectWindowAtItsScale() {
        RECT client;
        // The client area starts at (0, 0), so its right and bottom are its size.
        GetClientRect(mainWindow, &client);
        ExpectPlace(Box{0, 0, client.right, client.bottom},
                    ScaledBox(0, 0, expected::ClientWidth, expected::ClientHeight));
        RECT bar;
        GetWindowRect(FindWindowExW(mainWindow, nullptr, STATUSCLASSNAMEW, nullptr), &bar);
        // Screen coordinates are mapped to the main window's client coordinates, so the status bar
        // must run from the left edge to the right edge and end at the client bottom.
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&bar), 2);
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.right, client.right);
        EXPECT_EQ(bar.bottom, client.bottom);
        ExpectTabPanelAtItsScale();
    }

    void ExpectTabPanelAtItsScale() {
        RECT box;
        GetWindowRect(tabPanel, &box);
        // Mapped the same way, the panel's outer box is compared with its expected place, scaled.
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&box), 2);
        ExpectPlace(Box{box.left, box.top, box.right - box.left, box.bottom - box.top},
                    ScaledBox(expected::TabPanel.x, expected::TabPanel.y, expected::TabPanel.width,
                              expected::TabPanel.height));
    }

    void ExpectControlsAtTheirScaledPlaces() {
        for (const expected::Control& want : expected::Controls) {
            SCOPED_TRACE("control " + std::to_string(want.number));
            ExpectPlace(PlaceInPage(Control(want.number)),
                        ScaledBox(want.x, want.y, want.width, want.height));
        }
    }

    void ExpectTextsFitTheirControls();

    // The window's dots per inch, read in SetUp; the move test sets it by hand after the change so
    // that Scaled follows the new scale.
    int dpi = 96;

    // The user presses the right arrow key on the tab strip.
    void NextTab() { SendMessageW(tabPanel, WM_KEYDOWN, VK_RIGHT, 0); }

    App app;
    HWND mainWindow = nullptr;
    HWND tabPanel = nullptr;
    // Every control of the main window by its number, filled once in SetUp and read through
    // Control.
    std::map<int, HWND> children;
};

TEST_F(Window, FixedFrameTitlePlaceClientAreaIconAndStatusBar) {
    // The expected title is converted by the test's own Wide, not by the program.
    EXPECT_EQ(TextOf(mainWindow), Wide(expected::WindowTitle));
    RECT outer;
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(outer.left, Scaled(expected::WindowX));
    EXPECT_EQ(outer.top, Scaled(expected::WindowY));
    RECT client;
    GetClientRect(mainWindow, &client);
    EXPECT_EQ(client.right, Scaled(expected::ClientWidth));
    EXPECT_EQ(client.bottom, Scaled(expected::ClientHeight));
    const LONG_PTR style = StyleOf(mainWindow);
    // Caption, system menu and minimise box, but no maximise box and no sizing frame: the user
    // cannot resize the window.
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    // Both class icons, the large one and the small one, must be set.
    EXPECT_NE(GetClassLongPtrW(mainWindow, GCLP_HICON), 0);
    EXPECT_NE(GetClassLongPtrW(mainWindow, GCLP_HICONSM), 0);

    HWND statusBar = FindWindowExW(mainWindow, nullptr, STATUSCLASSNAMEW, nullptr);
    ASSERT_NE(statusBar, nullptr);
    EXPECT_FALSE(StyleOf(statusBar) & SBARS_SIZEGRIP);
    // SB_GETPARTS with a count of 0 returns the number of parts, which must be one; its text is
    // the first tab's status text.
    EXPECT_EQ(SendMessageW(statusBar, SB_GETPARTS, 0, 0), 1);
    wchar_t text[128] = {};
    SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(text, Wide(expected::Tabs[0].statusText));
    RECT bar;
    GetWindowRect(statusBar, &bar);
    // Mapped into client coordinates, the bar must span the whole scaled client width and end at
    // its bottom.
    MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, Scaled(expected::ClientWidth));
    EXPECT_EQ(bar.bottom, Scaled(expected::ClientHeight));
}

// Windows sends the suspend and resume messages to a desktop window on a
// computer with modern standby only when the window asked for them.
TEST_F(Window, AsksForSuspendAndResumeMessagesWhileItExists) {
    // Registered while the toolkit runs and unregistered once it is released; TearDown releases it
    // again, so a second release must also leave no main window behind.
    EXPECT_TRUE(win32::PowerNotificationsRegistered());
    platform::ReleaseToolkit();
    EXPECT_FALSE(win32::PowerNotificationsRegistered());
}

TEST_F(Window, TabPanelWithItsFiveTabs) {
    EXPECT_EQ(ClassOf(tabPanel), L"systabcontrol32");
    ExpectTabPanelAtItsScale();
    // ASSERT, since the loop below reads five tabs; they must fit in one row, with the first one
    // selected.
    ASSERT_EQ(SendMessageW(tabPanel, TCM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(tabPanel, TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tabPanel, TCM_GETCURSEL, 0, 0), 0);
    for (int tab = 0; tab < 5; ++tab) {
        wchar_t caption[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 64;
        // Each caption is read into a buffer of 64 characters.
        SendMessageW(tabPanel, TCM_GETITEMW, tab, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(caption, Wide(expected::Tabs[static_cast<std::size_t>(tab)].caption));
    }
}

TEST_F(Window, EveryControlAtItsPlaceWithItsTextAndKind) {
    struct KindOnWindows {
        const wchar_t* windowClass;
        LONG_PTR typeMask;
        LONG_PTR type;
    };
    // For each kind, the window class and the style bits that identify it: the style masked with
    // typeMask must equal type. Mask 3 covers the combo box type bits, of which CBS_DROPDOWNLIST
    // uses both. Taking BS_DEFPUSHBUTTON out of the mask lets a default button pass as a push
    // button. A report list differs from a checkbox list only in LVS_NOCOLUMNHEADER, and a spin
    // field is checked only for being read-only.
    const std::map<ControlKind, KindOnWindows> kinds = {
        {ControlKind::Label, {L"static", SS_TYPEMASK, SS_LEFTNOWORDWRAP}},
        {ControlKind::RightAlignedLabel, {L"static", SS_TYPEMASK, SS_RIGHT}},
        {ControlKind::WrappingLabel, {L"static", SS_TYPEMASK, SS_LEFT}},
        {ControlKind::DropDownList, {L"combobox", 3, CBS_DROPDOWNLIST}},
        {ControlKind::GroupBox, {L"button", BS_TYPEMASK, BS_GROUPBOX}},
        {ControlKind::ImageView, {L"static", SS_TYPEMASK, SS_BITMAP}},
        {ControlKind::ReportList,
         {L"syslistview32", LVS_TYPEMASK | LVS_SINGLESEL | LVS_NOCOLUMNHEADER,
          LVS_REPORT | LVS_SINGLESEL}},
        {ControlKind::CheckboxList,
         {L"syslistview32", LVS_TYPEMASK | LVS_SINGLESEL | LVS_NOCOLUMNHEADER,
          LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER}},
        {ControlKind::Checkbox, {L"button", BS_TYPEMASK, BS_AUTOCHECKBOX}},
        {ControlKind::SpinField, {L"edit", ES_READONLY, ES_READONLY}},
        {ControlKind::PushButton, {L"button", BS_TYPEMASK & ~BS_DEFPUSHBUTTON, BS_PUSHBUTTON}},
    };
    for (const expected::Control& want : expected::Controls) {
        SCOPED_TRACE("control " + std::to_string(want.number));
        HWND window = Control(want.number);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(platform::ControlExists(want.number));
        // map::at throws for a kind missing from the table, which fails the test.
        const KindOnWindows& kind = kinds.at(want.kind);
        EXPECT_EQ(ClassOf(window), kind.windowClass);
        EXPECT_EQ(StyleOf(window) & kind.typeMask, kind.type);
        ExpectPlace(PlaceInPage(window), ScaledBox(want.x, want.y, want.width, want.height));
        // Window texts are compared only for kinds that show a caption, and for image views.
        if (expected::ShowsCaption(want.kind) || want.kind == ControlKind::ImageView) {
            EXPECT_EQ(TextOf(window), Wide(want.text));
        }
    }
    EXPECT_TRUE(platform::ControlExists(control::TabPanel));
    // A number expected to name no control.
    EXPECT_FALSE(platform::ControlExists(99));
}

TEST_F(Window, ListsSpinFieldsAndDropDownListsAsTheKindsAsk) {
    const DWORD history = static_cast<DWORD>(
        SendMessageW(Control(control::HistoryList), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    // Both extended styles must be set; the other bits are not checked.
    EXPECT_EQ(history & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
              DWORD(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    // Header titles and widths at 96 dots per inch; the widths are compared after scaling.
    const std::pair<int, std::vector<std::pair<std::wstring, int>>> columns[] = {
        {control::HistoryList,
         {{L"PC eingeschaltet", 178}, {L"PC ausgeschaltet", 178}, {L"Dauer", 45}, {L"Ende", 115}}},
        {control::WeekExportList, {{L"", 150}}},
        {control::YearExportList, {{L"", 150}}},
    };
    for (const auto& [list, expected] : columns) {
        SCOPED_TRACE("control " + std::to_string(list));
        HWND header = reinterpret_cast<HWND>(SendMessageW(Control(list), LVM_GETHEADER, 0, 0));
        ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0),
                  static_cast<LRESULT>(expected.size()));
        for (std::size_t index = 0; index < expected.size(); ++index) {
            wchar_t title[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = title;
            column.cchTextMax = 64;
            // Reads each column's title, into 64 characters, and its width.
            SendMessageW(Control(list), LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
            EXPECT_EQ(title, expected[index].first);
            EXPECT_EQ(column.cx, Scaled(expected[index].second));
        }
        // Only the export lists are expected to have checkboxes; the history list is not checked
        // for them.
        if (list != control::HistoryList) {
            EXPECT_TRUE(SendMessageW(Control(list), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                        LVS_EX_CHECKBOXES);
        }
    }

    for (int field :
         {control::WeekLimitField, control::YearLimitField, control::HistoryLimitField}) {
        SCOPED_TRACE("control " + std::to_string(field));
        HWND upDown = UpDownOf(mainWindow, Control(field));
        ASSERT_NE(upDown, nullptr);
        const LONG_PTR style = StyleOf(upDown);
        for (LONG_PTR bit : {UDS_SETBUDDYINT, UDS_ALIGNRIGHT, UDS_ARROWKEYS, UDS_NOTHOUSANDS})
            EXPECT_TRUE(style & bit) << std::hex << bit;
        int low = 0;
        int high = 0;
        // UDM_GETRANGE32 writes the two bounds through the pointers it is given.
        SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 100);
        // Setting a value clamps it into 1..100: 0 and -7 show 1, 250 shows 100, and 42 stays 42.
        // ControlState reads back the number that is shown.
        for (auto [set, shown] : {std::pair{0, L"1"}, {250, L"100"}, {-7, L"1"}, {42, L"42"}}) {
            platform::SetControlState(field, set);
            EXPECT_EQ(TextOf(Control(field)), shown);
            EXPECT_EQ(platform::ControlState(field), _wtoi(shown));
        }
        // The arrow keys count up and down.
        SetFocus(Control(field));
        // The field holds 42 from the last set, so one press and release of the up arrow on the
        // focused edit, handled through UDS_ARROWKEYS, makes 43.
        SendMessageW(Control(field), WM_KEYDOWN, VK_UP, 0);
        SendMessageW(Control(field), WM_KEYUP, VK_UP, 0);
        EXPECT_EQ(platform::ControlState(field), 43);
    }

    HWND viewSelector = Control(control::ViewSelector);
    // Two views with the first one selected; CellText at row 1, column 0, of a drop-down list
    // reads the second item.
    EXPECT_EQ(SendMessageW(viewSelector, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(viewSelector, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(platform::ControlText(control::ViewSelector), "Tage");
    EXPECT_EQ(platform::CellText(control::ViewSelector, 1, 0), "Monate");
    // The period list stays empty until items are added.
    EXPECT_EQ(SendMessageW(Control(control::PeriodSelector), CB_GETCOUNT, 0, 0), 0);
}

TEST_F(Window, OnlyTheSelectedTabsControlsAreVisible) {
    for (int selected = 0; selected < static_cast<int>(expected::Tabs.size()); ++selected) {
        SCOPED_TRACE("tab " + std::to_string(selected));
        // The first round checks the starting tab; each later round moves one tab right and must
        // bring exactly one selection change from the tab panel.
        if (selected > 0) {
            NextTab();
            const platform::Event event = NextEvent();
            EXPECT_EQ(event.type, platform::EventType::Control);
            EXPECT_EQ(event.control, control::TabPanel);
            EXPECT_EQ(event.controlKind, platform::ControlEventKind::SelectionChanged);
        }
        EXPECT_EQ(platform::SelectedTabCaption(),
                  expected::Tabs[static_cast<std::size_t>(selected)].caption);
        for (const expected::Control& want : expected::Controls) {
            // A control is visible only on its own tab, and the warning label not even there until
            // it is shown.
            const bool visible =
                want.tab == selected && want.number != control::CounterWarningLabel;
            EXPECT_EQ(IsWindowVisible(Control(want.number)) != FALSE, visible) << want.number;
        }
    }
    // The warning label shows on its tab once it is shown, and only there.
    platform::ShowControl(control::CounterWarningLabel, true);
    // Shown while the last tab is selected, the label stays hidden; the switch back to the first
    // tab is expected to make it visible.
    EXPECT_FALSE(IsWindowVisible(Control(control::CounterWarningLabel)));
    platform::SetControlState(control::TabPanel, 0);
    EXPECT_TRUE(IsWindowVisible(Control(control::CounterWarningLabel)));
}

TEST_F(Window, TextsFitTheirControlsAndNothingOverlaps) {
    ExpectTextsFitTheirControls();
}

// Every caption fits its control in the control's own font, and controls of
// one tab overlap only where a group box frames them, clear of the status bar.
void Window::ExpectTextsFitTheirControls() {
    // One context of the main window serves all the measuring, and it is released before the
    // overlap check.
    HDC context = GetDC(mainWindow);
    // Measures a text's width in the given window's own font, and takes the font's full line
    // height, tmHeight, as its height. The old font is selected back after each measurement.
    const auto extent = [&](HWND window, std::string_view text) {
        HGDIOBJ old =
            SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
        const std::wstring wide = Wide(text);
        SIZE size{};
        GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(context, &metrics);
        SelectObject(context, old);
        return SIZE{size.cx, metrics.tmHeight};
    };
    // The check box's square as this process's controls draw it (Wine draws
    // it at the scale of the process, whatever the window's).
    const long checkWidth = GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4);
    for (const expected::Control& layout : expected::Controls) {
        SCOPED_TRACE("control " + std::to_string(layout.number));
        HWND window = Control(layout.number);
        const SIZE size = extent(window, layout.text);
        // The layout's sizes at 96 dots per inch, scaled to the window.
        const long width = Scaled(layout.width);
        const long height = Scaled(layout.height);
        switch (layout.kind) {
        case ControlKind::Label:
        case ControlKind::RightAlignedLabel:
            EXPECT_LE(size.cx, width);
            EXPECT_LE(size.cy, height);
            break;
        case ControlKind::Checkbox:
            // A check box needs room for the square and its gap next to the text.
            EXPECT_LE(size.cx + checkWidth, width);
            EXPECT_LE(size.cy, height);
            break;
        case ControlKind::PushButton:
        case ControlKind::GroupBox:
            // Push buttons and group boxes need the text plus 16 scaled pixels of margin; their
            // height is not checked.
            EXPECT_LE(size.cx + Scaled(16), width);
            break;
        case ControlKind::WrappingLabel: {
            HGDIOBJ old = SelectObject(
                context, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
            const std::wstring wide = Wide(layout.text);
            // The box starts with zero height: DT_CALCRECT breaks the text at words within the
            // width and sets bottom to the height that the lines need.
            RECT box{0, 0, width, 0};
            DrawTextW(context, wide.c_str(), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(context, old);
            EXPECT_LE(box.bottom, height);
            break;
        }
        // Lists, image views, drop-down lists and spin fields have no caption to measure.
        default:
            break;
        }
    }
    // Texts that other parts of the program put in later.
    EXPECT_LE(extent(Control(control::PeriodCaption), expected::YearPeriodCaption).cx, Scaled(82));
    // A seven-digit text must fit the seconds field.
    EXPECT_LE(extent(Control(control::SecondsField), "4294967").cx, Scaled(138));
    RECT client;
    GetClientRect(mainWindow, &client);
    for (const expected::Tab& tab : expected::Tabs)
        EXPECT_LE(extent(mainWindow, tab.statusText).cx, client.right);
    ReleaseDC(mainWindow, context);

    // Controls of one tab overlap only where a group box frames them, and all
    // of them stand clear of the status bar.
    RECT bar;
    // The bar's box in screen coordinates, like the controls' boxes it is compared with.
    GetWindowRect(FindWindowExW(mainWindow, nullptr, STATUSCLASSNAMEW, nullptr), &bar);
    for (const expected::Control& one : expected::Controls) {
        RECT first;
        GetWindowRect(Control(one.number), &first);
        EXPECT_LE(first.bottom, bar.top) << one.number;
        for (const expected::Control& other : expected::Controls) {
            // Each pair is checked once, with other numbered higher than one; pairs on different
            // tabs, and any pair that includes a group box, are skipped.
            if (other.number <= one.number || other.tab != one.tab ||
                one.kind == ControlKind::GroupBox || other.kind == ControlKind::GroupBox)
                continue;
            RECT second;
            GetWindowRect(Control(other.number), &second);
            RECT overlap;
            // IntersectRect is nonzero only for a shared area; boxes that merely touch do not
            // count, since a box excludes its right and bottom edges.
            EXPECT_FALSE(IntersectRect(&overlap, &first, &second))
                << one.number << " and " << other.number;
        }
    }
}

// A group box paints its whole inside: what it frames must lie above it.
TEST_F(Window, FramedControlsLieAboveTheirGroupBoxes) {
    const std::pair<int, int> framed[] = {{control::ChartView, control::ChartFrame},
                                          {control::WeekExportList, control::WeekExportFrame},
                                          {control::YearExportList, control::YearExportFrame}};
    for (auto [inside, frame] : framed) {
        SCOPED_TRACE("control " + std::to_string(inside));
        bool frameSeen = false;
        bool insideSeen = false;
        // Walks the siblings from the top of the z-order down. In the order chart, frame, the
        // chart is seen first and insideSeen becomes true; in the order frame, chart, frameSeen is
        // already set, so insideSeen becomes false.
        for (HWND sibling = GetWindow(Control(frame), GW_HWNDFIRST); sibling != nullptr;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            if (sibling == Control(frame))
                frameSeen = true;
            if (sibling == Control(inside))
                insideSeen = !frameSeen;
        }
        EXPECT_TRUE(insideSeen) << "below its frame";
    }
}

// The uptime fields are set on every tick, also with an unchanged text: each
// set reaches the control.
TEST_F(Window, EveryTextSetReachesTheControlAlsoUnchanged) {
    // Static because the subclass procedure must convert to a plain SUBCLASSPROC and cannot
    // capture.
    static int textSets = 0;
    const SUBCLASSPROC countTextSets = [](HWND window, UINT message, WPARAM first, LPARAM second,
                                          UINT_PTR, DWORD_PTR) -> LRESULT {
        if (message == WM_SETTEXT)
            ++textSets;
        return DefSubclassProc(window, message, first, second);
    };
    HWND field = Control(control::SecondsField);
    // Subclass identifier 1, which RemoveWindowSubclass uses below to take the procedure off
    // again.
    ASSERT_TRUE(SetWindowSubclass(field, countTextSets, 1, 0));
    // The same text three times; every one of the sets must arrive as a WM_SETTEXT, none of them
    // dropped as unchanged.
    for (int tick = 0; tick < 3; ++tick)
        platform::SetControlText(control::SecondsField, "7");
    RemoveWindowSubclass(field, countTextSets, 1);
    EXPECT_EQ(textSets, 3);
    EXPECT_EQ(TextOf(field), L"7");
}

TEST_F(Window, ItemsCellsChecksAndPictures) {
    using namespace platform;
    const int list = control::HistoryList;
    // AddItem returns the new row's index, counting up in the order of adding.
    EXPECT_EQ(AddItem(list, "Montag, 07.03.2011 - 08:15:00"), 0);
    EXPECT_EQ(AddItem(list, "Dienstag"), 1);
    SetCellText(list, 0, 1, "Montag, 07.03.2011 - 17:40:05");
    SetCellText(list, 0, 2, "no such column");
    EXPECT_EQ(CellText(list, 0, 0), "Montag, 07.03.2011 - 08:15:00");
    EXPECT_EQ(CellText(list, 0, 1), "Montag, 07.03.2011 - 17:40:05");
    // A cell never set, and a row that does not exist, both read as empty.
    EXPECT_EQ(CellText(list, 1, 1), "");
    EXPECT_EQ(CellText(list, 2, 0), "");
    // A 1000-character text must come back whole.
    const std::string longText(1000, 'x');
    SetCellText(list, 1, 0, longText);
    EXPECT_EQ(CellText(list, 1, 0), longText);
    // Removing row 0 moves the long text up into row 0.
    RemoveItem(list, 0);
    EXPECT_EQ(ItemCount(list), 1);
    EXPECT_EQ(CellText(list, 0, 0), longText);
    ClearItems(list);
    EXPECT_EQ(ItemCount(list), 0);

    const int weeks = control::WeekExportList;
    AddItem(weeks, "2011-41");
    AddItem(weeks, "2011-42");
    LVITEMW tick{};
    tick.stateMask = LVIS_STATEIMAGEMASK;
    // State image 2 is the ticked box of a list view with checkboxes and 1 the empty one; it is
    // set directly on row 1.
    tick.state = INDEXTOSTATEIMAGEMASK(2);
    SendMessageW(Control(weeks), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&tick));
    EXPECT_FALSE(IsItemChecked(weeks, 0));
    EXPECT_TRUE(IsItemChecked(weeks, 1));
    // A row beyond the list reads as unchecked.
    EXPECT_FALSE(IsItemChecked(weeks, 5));

    const int periods = control::PeriodSelector;
    AddItem(periods, "2011-41");
    AddItem(periods, "2011-42");
    // Items are present but none is selected, so the text is empty.
    EXPECT_EQ(ControlText(periods), "");
    SetControlState(periods, 1);
    EXPECT_EQ(ControlText(periods), "2011-42");
    // An index beyond the two items leaves no selection, which reads as -1.
    SetControlState(periods, 7);
    EXPECT_EQ(ControlState(periods), -1);
    ClearItems(periods);
    EXPECT_EQ(ItemCount(periods), 0);

    SetControlState(control::AutostartCheckbox, 1);
    EXPECT_EQ(SendMessageW(Control(control::AutostartCheckbox), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Disabling a spin field also disables its arrows.
    EnableControl(control::WeekLimitField, false);
    EXPECT_FALSE(IsWindowEnabled(Control(control::WeekLimitField)));
    EXPECT_FALSE(IsWindowEnabled(UpDownOf(mainWindow, Control(control::WeekLimitField))));
    SetControlText(control::PeriodCaption, "Jahr:");
    EXPECT_EQ(TextOf(Control(control::PeriodCaption)), L"Jahr:");

    // The chart view shows a copy of the image, colours as they are.
    Image chart = MakeImage(365, 220);
    FillBox(chart, 0, 0, 365, 220, White);
    FillBox(chart, 10, 20, 5, 7, Rgb{200, 30, 40});
    ShowImage(control::ChartView, chart);
    ShowImage(control::ChartView, chart); // the first picture is freed, not leaked
    HBITMAP shown = reinterpret_cast<HBITMAP>(
        SendMessageW(Control(control::ChartView), STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 365;
    info.bmiHeader.biHeight = -220;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // GetDIBits copies the shown bitmap as top-down 32-bit rows and returns the number of lines
    // copied, all 220.
    std::vector<std::uint32_t> pixels(365 * 220);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, shown, 0, 220, pixels.data(), &info, DIB_RGB_COLORS), 220);
    ReleaseDC(nullptr, screen);
    // Pixel (10, 20) sits at index 20 * 365 + 10 and reads 0x00RRGGBB, so 0xC81E28 is 200, 30, 40;
    // the corner pixel is white.
    EXPECT_EQ(pixels[20 * 365 + 10] & 0xFFFFFF, 0xC81E28u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);

    // And on the screen, in front of the chart frame around it.
    platform::SetControlState(control::TabPanel, 1);
    // The chart's tab is selected first; then everything is invalidated and painted now, children
    // included.
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT place;
    GetWindowRect(Control(control::ChartView), &place);
    // Reads one screen pixel at an offset from the chart view's top left, as a COLORREF to compare
    // with RGB().
    const auto onScreen = [&](int x, int y) {
        HDC screen = GetDC(nullptr);
        const COLORREF pixel = GetPixel(screen, place.left + x, place.top + y);
        ReleaseDC(nullptr, screen);
        return pixel;
    };
    // The screen shows the painted picture once the display has drawn it.
    EXPECT_TRUE(testing::WaitUntil([&] { return onScreen(11, 22) == RGB(200, 30, 40); }));
    // (11, 22) lies inside the box, which covers x 10 to 14 and y 20 to 26; (100, 100) lies
    // outside it and is white.
    EXPECT_EQ(onScreen(100, 100), RGB(255, 255, 255));
    // An unscaled box: this test runs only at 96 dots per inch, since the runs at 120 and 144
    // leave it out of their filter.
    EXPECT_EQ(PlaceInPage(Control(control::ChartView)), (Box{8, 40, 365, 220}));
}

// A process runs at the scale that the one who started it asked for: 96 dots
// per inch for the whole suite, whose Wine prefix stays at 100 %.
TEST_F(Window, RunsAtTheScaleItWasStartedFor) {
    // Set by the parent run in WindowAtTheSystemsScale; when it is absent, 96 is expected.
    const char* asked = std::getenv("LUMIDOR_EXPECTED_DPI");
    EXPECT_EQ(dpi, asked != nullptr ? std::atoi(asked) : 96);
    HDC screen = GetDC(nullptr);
    // The screen's LOGPIXELSY must agree with the window's scale.
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
    ReleaseDC(nullptr, screen);
}

// Windows moves the window to a display of 150 %, as it tells a per-monitor
// aware program: the window takes the place Windows suggests, lays everything
// out for the new scale with fonts and icons for it, draws the chart anew,
// and keeps what the user set.
TEST_F(Window, AMoveToADisplayOf144DpiLaysEverythingOutAnewAndKeepsTheState) {
    // Every expected number below assumes a start at 96 dots per inch.
    if (dpi != 96)
        GTEST_SKIP() << "moves from 96 dpi";
    using namespace platform;
    // State on several tabs, so the new layout can be checked to keep it: a selected period and
    // its chart, tab 3, three limits, a history row, a ticked week and the history checkbox.
    AddItem(control::PeriodSelector, "2011-41");
    AddItem(control::PeriodSelector, "2011-42");
    SetControlState(control::PeriodSelector, 1);
    ShowSelectedChart(app.charts, app.start.DataFolder);
    SetControlState(control::TabPanel, 3);
    SetControlState(control::WeekLimitField, 7);
    SetControlState(control::YearLimitField, 8);
    SetControlState(control::HistoryLimitField, 9);
    AddItem(control::HistoryList, "Montag, 07.03.2011 - 08:15:00");
    AddItem(control::WeekExportList, "2011-42");
    LVITEMW tick{};
    tick.stateMask = LVIS_STATEIMAGEMASK;
    tick.state = INDEXTOSTATEIMAGEMASK(2);
    SendMessageW(Control(control::WeekExportList), LVM_SETITEMSTATE, 0,
                 reinterpret_cast<LPARAM>(&tick));
    SetControlState(control::IncludeHistoryCheckbox, 1);

    // The suggested outer box, as Windows passes it with WM_DPICHANGED; the window must take its
    // top left corner.
    RECT suggested{200, 100, 900, 700};
    // Both halves of wParam carry the new scale, and the handler must return 0.
    EXPECT_EQ(SendMessageW(mainWindow, WM_DPICHANGED, MAKEWPARAM(144, 144),
                           reinterpret_cast<LPARAM>(&suggested)),
              0);
    // From here on Scaled uses 144, so each expected size grows by half.
    dpi = 144;
    EXPECT_EQ(WindowDpi(), 144);
    RECT outer;
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(outer.top, 100);
    RECT client;
    GetClientRect(mainWindow, &client);
    EXPECT_EQ((Box{0, 0, client.right, client.bottom}), (Box{0, 0, 576, 465}));
    ExpectWindowAtItsScale();
    ExpectControlsAtTheirScaledPlaces();
    ExpectTextsFitTheirControls();

    // The dialog font at 8 points for 144 dpi: 16 pixels high.
    LOGFONTW font{};
    GetObjectW(
        reinterpret_cast<HFONT>(SendMessageW(Control(control::YearsCaption), WM_GETFONT, 0, 0)),
        sizeof font, &font);
    // 8 points at 144 dots per inch are 8 * 144 / 72 = 16 pixels; a negative lfHeight gives the
    // character height, not the cell height.
    EXPECT_EQ(font.lfHeight, -16);
    // The history list's column 1 grows from 178 to 178 * 1.5 = 267; the export column grows from
    // 150 to 225.
    EXPECT_EQ(SendMessageW(Control(control::HistoryList), LVM_GETCOLUMNWIDTH, 1, 0), 267);
    EXPECT_EQ(SendMessageW(Control(control::WeekExportList), LVM_GETCOLUMNWIDTH, 0, 0), 225);
    // The chart view shows the chart drawn at 548 x 330 pixels, not stretched.
    BITMAP chart{};
    GetObjectW(reinterpret_cast<HBITMAP>(
                   SendMessageW(Control(control::ChartView), STM_GETIMAGE, IMAGE_BITMAP, 0)),
               sizeof chart, &chart);
    // 365 * 1.5 = 547.5, rounded to 548, and 220 * 1.5 = 330.
    EXPECT_EQ(chart.bmWidth, 548);
    EXPECT_EQ(chart.bmHeight, 330);
    // The title bar's icon of the size 150 % asks for.
    ICONINFO icon{};
    // GetIconInfo creates copies of the icon's bitmaps, which the caller must delete, as done
    // below.
    ASSERT_TRUE(GetIconInfo(
        reinterpret_cast<HICON>(SendMessageW(mainWindow, WM_GETICON, ICON_SMALL, 0)), &icon));
    BITMAP iconBitmap{};
    // A colour icon has a colour bitmap; an icon without one is measured by its mask.
    GetObjectW(icon.hbmColor != nullptr ? icon.hbmColor : icon.hbmMask, sizeof iconBitmap,
               &iconBitmap);
    // A small icon of 16 pixels at 150 % is 24 pixels wide.
    EXPECT_EQ(iconBitmap.bmWidth, 24);
    DeleteObject(icon.hbmColor);
    DeleteObject(icon.hbmMask);

    // Everything set before the move must still hold after it.
    EXPECT_EQ(SendMessageW(tabPanel, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(ControlState(control::PeriodSelector), 1);
    EXPECT_EQ(ControlState(control::WeekLimitField), 7);
    EXPECT_EQ(TextOf(Control(control::WeekLimitField)), L"7");
    EXPECT_EQ(ControlState(control::YearLimitField), 8);
    EXPECT_EQ(ControlState(control::HistoryLimitField), 9);
    EXPECT_EQ(CellText(control::HistoryList, 0, 0), "Montag, 07.03.2011 - 08:15:00");
    EXPECT_TRUE(IsItemChecked(control::WeekExportList, 0));
    EXPECT_EQ(ControlState(control::IncludeHistoryCheckbox), 1);
}

// Wine reads the display's scale from the registry when a process starts: the
// window tests run once more in a process of this suite at 120 and at 144
// dots per inch, the prefix set back to what it held at once after.
TEST(WindowAtTheSystemsScale, TheWindowTestsPassAt120And144Dpi) {
    // LogPixels under this key is the scale that Wine reads when a process starts.
    const wchar_t* const key = L"Control Panel\\Desktop";
    DWORD held = 0;
    DWORD size = sizeof held;
    // Whether the value existed decides whether it is restored or deleted at the end.
    const bool wasSet = RegGetValueW(HKEY_CURRENT_USER, key, L"LogPixels", RRF_RT_REG_DWORD,
                                     nullptr, &held, &size) == ERROR_SUCCESS;
    // Opens the key for writing, creating it if needed, and sets LogPixels; false on any failure.
    const auto setLogPixels = [key](DWORD value) {
        HKEY desktop = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &desktop,
                            nullptr) != ERROR_SUCCESS)
            return false;
        const bool set =
            RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
        RegCloseKey(desktop);
        return set;
    };
    // The destructor runs on every way out, including an ASSERT's early return, so the registry
    // gets its old value back, or loses the one the test added.
    struct Restore {
        std::function<void()> restore;
        ~Restore() { restore(); }
    } restore{[&] {
        if (wasSet)
            setLogPixels(held);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"LogPixels");
    }};

    wchar_t self[MAX_PATH] = {};
    // This test executable's own path, so it can start itself again.
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    for (DWORD scale : {120u, 144u}) {
        SCOPED_TRACE(std::to_string(scale) + " dpi");
        ASSERT_TRUE(setLogPixels(scale));
        // Set before CreateProcessW so the child inherits it, and removed right after so this
        // process's own runs still expect 96.
        SetEnvironmentVariableW(L"LUMIDOR_EXPECTED_DPI", std::to_wstring(scale).c_str());
        std::wstring commandLine =
            L"\"" + std::wstring(self) +
            L"\" --gtest_brief=1 --gtest_filter=Window.RunsAtTheScale*:Window.FixedFrame*:"
            L"Window.TabPanel*:Window.EveryControl*:Window.ListsSpinFields*:Window.TextsFit*";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The child writes into this process's standard handles, which needs handle inheritance,
        // hence TRUE below.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        testing::StartedProcess child;
        child.started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                       nullptr, &startup, &child.info) != 0;
        SetEnvironmentVariableW(L"LUMIDOR_EXPECTED_DPI", nullptr);
        ASSERT_TRUE(child.started);
        // The whole child run gets four deadlines; exit code 0 means all its tests passed, and a
        // time-out gives nullopt and kills the child.
        EXPECT_EQ(testing::WaitForExit(child, 4 * testing::StateDeadline), std::optional<DWORD>(0));
    }
}

TEST_F(Window, NotificationsBecomeEvents) {
    using platform::ControlEventKind;
    std::vector<platform::SystemEventType> heard;
    // Records every system event; none is expected before the close.
    platform::InstallSystemEventHandler([&](const platform::SystemEvent& event) {
        heard.push_back(event.type);
        return platform::SystemAnswer::AsUsual;
    });
    const auto next = [this] { return NextEvent(); };

    // BM_CLICK on the automatic checkbox ticks it, so after its one event it must read 1.
    SendMessageW(Control(control::AutostartCheckbox), BM_CLICK, 0, 0);
    platform::Event event = next();
    EXPECT_EQ(event.control, control::AutostartCheckbox);
    EXPECT_EQ(event.controlKind, ControlEventKind::Clicked);
    EXPECT_EQ(platform::ControlState(control::AutostartCheckbox), 1);

    SendMessageW(Control(control::ExportButton), BM_CLICK, 0, 0);
    EXPECT_EQ(next().control, control::ExportButton);

    HWND viewSelector = Control(control::ViewSelector);
    // The view selector is focused with tab 1 selected; focus must come back as FocusGained.
    platform::SetControlState(control::TabPanel, 1);
    SetFocus(viewSelector);
    event = next();
    EXPECT_EQ(event.control, control::ViewSelector);
    EXPECT_EQ(event.controlKind, ControlEventKind::FocusGained);
    // Opening and closing the drop-down list each give one event.
    SendMessageW(viewSelector, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(next().controlKind, ControlEventKind::ListOpened);
    SendMessageW(viewSelector, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(next().controlKind, ControlEventKind::ListClosed);
    // The down arrow moves to item 1 and must bring a selection change.
    SendMessageW(viewSelector, WM_KEYDOWN, VK_DOWN, 0);
    event = next();
    EXPECT_EQ(event.controlKind, ControlEventKind::SelectionChanged);
    EXPECT_EQ(platform::ControlState(control::ViewSelector), 1);
    // Moving focus to the tab panel makes the view selector lose it.
    SetFocus(tabPanel);
    EXPECT_EQ(next().controlKind, ControlEventKind::FocusLost);

    // A click on a tab: the change on the press, the click on the release.
    RECT firstTab;
    SendMessageW(tabPanel, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    // A point 5 pixels inside the first tab, in the tab panel's client coordinates; tab 1 is
    // selected at this point, so the press changes the selection to tab 0.
    const LPARAM point = MAKELPARAM(firstTab.left + 5, firstTab.top + 5);
    SendMessageW(tabPanel, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(tabPanel, WM_LBUTTONUP, 0, point);
    event = next();
    EXPECT_EQ(event.control, control::TabPanel);
    EXPECT_EQ(event.controlKind, ControlEventKind::SelectionChanged);
    EXPECT_EQ(next().controlKind, ControlEventKind::Clicked);

    // The notification icon's mouse actions, through its callback message.
    for (auto [mouse, kind] : {std::pair{WM_LBUTTONDOWN, platform::IconEventKind::LeftButtonDown},
                               {WM_RBUTTONDBLCLK, platform::IconEventKind::RightDoubleClick}}) {
        // WM_APP + 1 serves as the icon's callback message, with the mouse message in lParam as
        // the shell sends it; a mouse move comes before each action.
        SendMessageW(mainWindow, WM_APP + 1, 0, WM_MOUSEMOVE);
        SendMessageW(mainWindow, WM_APP + 1, 0, mouse);
        event = next();
        EXPECT_EQ(event.type, platform::EventType::NotificationIcon);
        EXPECT_EQ(event.iconKind, kind);
    }
    // Where the notification area does not speak version 4 (here there is no
    // icon to ask), the right button's release asks for the menu at the pointer.
    SendMessageW(mainWindow, WM_APP + 1, 0, WM_RBUTTONUP);
    event = next();
    EXPECT_EQ(event.iconKind, platform::IconEventKind::MenuAsked);
    POINT pointer{};
    GetCursorPos(&pointer);
    // The anchor must equal the cursor position in screen coordinates.
    EXPECT_EQ(event.anchor, (platform::ScreenPoint{pointer.x, pointer.y}));
    // None of these was a system event.
    EXPECT_TRUE(heard.empty());

    // Posted, so it arrives only through the event wait.
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(next().type, platform::EventType::Close);
    // The close reaches the system handler as CloseAsked before the Close event comes out.
    EXPECT_EQ(heard, std::vector<platform::SystemEventType>{platform::SystemEventType::CloseAsked});
    // The window stays until the toolkit is released.
    EXPECT_TRUE(IsWindow(mainWindow));
}

// Windows' messages as the program hears them: the system event each one
// becomes, and what the sender receives for either answer of the program.
TEST_F(Window, WindowsMessagesBecomeSystemEvents) {
    using platform::SessionEndKind;
    using platform::SystemAnswer;
    using Type = platform::SystemEventType;
    // One row per message: what is sent, the event expected (or none), and the result the sender
    // must get for each answer.
    struct Translation {
        const char* name;
        UINT message;
        WPARAM first;
        LPARAM second;
        std::optional<platform::SystemEvent> event; // none: the program hears nothing
        LRESULT resultAsUsual;
        LRESULT resultRefused;
    };
    // A refused end question must return FALSE; refused power messages and system commands still
    // return what they return as usual.
    const Translation table[] = {
        {"the end question", WM_QUERYENDSESSION, 0, 0, {{Type::EndOfSessionAsked}}, TRUE, FALSE},
        {"the end question of a logoff",
         WM_QUERYENDSESSION,
         0,
         LPARAM(ENDSESSION_LOGOFF),
         {{Type::EndOfSessionAsked}},
         TRUE,
         FALSE},
        {"a shutdown",
         WM_ENDSESSION,
         TRUE,
         0,
         {{Type::EndOfSessionConfirmed, SessionEndKind::ShutDown}},
         0,
         0},
        {"a logoff",
         WM_ENDSESSION,
         TRUE,
         LPARAM(ENDSESSION_LOGOFF),
         {{Type::EndOfSessionConfirmed, SessionEndKind::LogOff}},
         0,
         0},
        {"an installer's close",
         WM_ENDSESSION,
         TRUE,
         LPARAM(ENDSESSION_CLOSEAPP),
         {{Type::EndOfSessionConfirmed, SessionEndKind::CloseApp}},
         0,
         0},
        {"an installer's close at a logoff",
         WM_ENDSESSION,
         TRUE,
         LPARAM(ENDSESSION_CLOSEAPP | ENDSESSION_LOGOFF),
         {{Type::EndOfSessionConfirmed, SessionEndKind::CloseApp}},
         0,
         0},
        {"a critical shutdown",
         WM_ENDSESSION,
         TRUE,
         LPARAM(ENDSESSION_CRITICAL),
         {{Type::EndOfSessionConfirmed, SessionEndKind::ShutDown}},
         0,
         0},
        {"a cancelled end", WM_ENDSESSION, FALSE, 0, {{Type::EndOfSessionCancelled}}, 0, 0},
        {"a suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, 0, {{Type::Suspend}}, TRUE, TRUE},
        {"the automatic resume",
         WM_POWERBROADCAST,
         PBT_APMRESUMEAUTOMATIC,
         0,
         {{Type::Resume}},
         TRUE,
         TRUE},
        {"the resume for a user",
         WM_POWERBROADCAST,
         PBT_APMRESUMESUSPEND,
         0,
         {{Type::Resume}},
         TRUE,
         TRUE},
        {"a power status change", WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0, std::nullopt,
         TRUE, TRUE},
        {"a power setting change", WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0, std::nullopt, TRUE,
         TRUE},
        // A system command is told by its upper twelve bits; Windows fills the
        // lowest four itself, as a double click on the caption's icon closes
        // with 0xF063.
        {"minimise", WM_SYSCOMMAND, SC_MINIMIZE, 0, {{Type::MinimizeCommand}}, 0, 0},
        {"minimise with low bits",
         WM_SYSCOMMAND,
         SC_MINIMIZE | 0x2,
         0,
         {{Type::MinimizeCommand}},
         0,
         0},
        {"minimise with all low bits",
         WM_SYSCOMMAND,
         SC_MINIMIZE | 0xF,
         0,
         {{Type::MinimizeCommand}},
         0,
         0},
        {"restore, no command of the program's", WM_SYSCOMMAND, SC_RESTORE, 0, std::nullopt, 0, 0},
        {"the command above minimise", WM_SYSCOMMAND, SC_MINIMIZE + 0x10, 0, std::nullopt, 0, 0},
    };
    for (const Translation& row : table) {
        // Each row runs with both answers, each time with a fresh handler that records into its
        // own vector.
        for (SystemAnswer answer : {SystemAnswer::AsUsual, SystemAnswer::Refused}) {
            SCOPED_TRACE(std::string(row.name) +
                         (answer == SystemAnswer::AsUsual ? ", as usual" : ", refused"));
            std::vector<platform::SystemEvent> heard;
            platform::InstallSystemEventHandler([&](const platform::SystemEvent& event) {
                heard.push_back(event);
                return answer;
            });
            // The window is restored before each send, so a minimise from an earlier row cannot
            // carry over into the IsIconic check.
            ShowWindow(mainWindow, SW_SHOWNORMAL);
            const LRESULT result = SendMessageW(mainWindow, row.message, row.first, row.second);
            // The result is compared only for rows that become an event.
            if (row.event) {
                ASSERT_EQ(heard.size(), 1u);
                EXPECT_EQ(heard[0].type, row.event->type);
                if (row.event->type == Type::EndOfSessionConfirmed) {
                    EXPECT_EQ(heard[0].endKind, row.event->endKind);
                }
                EXPECT_EQ(result,
                          answer == SystemAnswer::AsUsual ? row.resultAsUsual : row.resultRefused);
            } else {
                EXPECT_TRUE(heard.empty());
            }
            // Only a minimise command answered as usual may leave the window minimised.
            const bool minimised = row.event && row.event->type == Type::MinimizeCommand &&
                                   answer == SystemAnswer::AsUsual;
            EXPECT_EQ(IsIconic(mainWindow) != FALSE, minimised);
        }
    }

    // The close command and the close: as usual they close the window, which
    // stays until the toolkit is released; refused, nothing closes.
    for (UINT_PTR command : {WPARAM(SC_CLOSE), WPARAM(SC_CLOSE | 0x3), WPARAM(SC_CLOSE | 0xF)}) {
        for (SystemAnswer answer : {SystemAnswer::Refused, SystemAnswer::AsUsual}) {
            SCOPED_TRACE(std::to_string(command) +
                         (answer == SystemAnswer::AsUsual ? ", as usual" : ", refused"));
            std::vector<Type> heard;
            platform::InstallSystemEventHandler([&](const platform::SystemEvent& event) {
                heard.push_back(event.type);
                // Only the close command gets the answer under test; the close that follows it is
                // always answered as usual.
                return event.type == Type::CloseCommand ? answer : SystemAnswer::AsUsual;
            });
            EXPECT_EQ(SendMessageW(mainWindow, WM_SYSCOMMAND, command, 0), 0);
            if (answer == SystemAnswer::Refused) {
                EXPECT_EQ(heard, std::vector<Type>{Type::CloseCommand});
                continue;
            }
            // Answered as usual, the command leads on to CloseAsked; the Close event is taken here
            // so the next round starts without it.
            EXPECT_EQ(heard, (std::vector<Type>{Type::CloseCommand, Type::CloseAsked}));
            EXPECT_EQ(NextEvent().type, platform::EventType::Close);
            EXPECT_TRUE(IsWindow(mainWindow));
        }
    }

    // A new scale: the toolkit takes it before the program hears of it.
    std::vector<platform::SystemEvent> heard;
    int dpiWhenHeard = 0;
    platform::InstallSystemEventHandler([&](const platform::SystemEvent& event) {
        heard.push_back(event);
        dpiWhenHeard = platform::WindowDpi();
        return SystemAnswer::AsUsual;
    });
    RECT place;
    GetWindowRect(mainWindow, &place);
    // The current scale and place are sent again: the event must carry the scale, and the toolkit
    // must already report it while the handler runs.
    EXPECT_EQ(SendMessageW(mainWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                           reinterpret_cast<LPARAM>(&place)),
              0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, Type::DisplayScaleChanged);
    EXPECT_EQ(heard[0].dpi, dpi);
    EXPECT_EQ(dpiWhenHeard, dpi);
}

TEST_F(Window, TimersTickInTheEventLoopAndInsideMessageBoxes) {
    // A timer that answers the message box once it has ticked inside it.
    struct Watch {
        int ticks = 0;
        int ticksInBox = 0;
        // -1 marks an owner never recorded, distinct from a box with no owner.
        HWND owner = reinterpret_cast<HWND>(-1);
    } watch;
    // Ticks every 20 ms, counting all ticks, and separately the ticks while this process shows its
    // box titled "Lumidor".
    const platform::TimerId timer = platform::StartTimer(20, [&watch] {
        ++watch.ticks;
        HWND box = testing::OwnTopLevelWindow(L"#32770", L"Lumidor");
        if (box == nullptr)
            return;
        // On the third tick inside the box, the owner is recorded and a click on No is posted, so
        // the box closes with that answer.
        if (++watch.ticksInBox == 3) {
            watch.owner = GetWindow(box, GW_OWNER);
            PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
        }
    });
    ASSERT_NE(timer, 0u);

    platform::BringMainWindowToFront();
    // The box is expected to take the main window as its owner only while that window is in front,
    // so the foreground is awaited first.
    ASSERT_TRUE(testing::WaitUntil([this] { return GetForegroundWindow() == mainWindow; }));
    // ShowMessage blocks in the box's own message loop; the timer ticking there is what answers
    // it.
    EXPECT_EQ(platform::ShowMessage("Lumidor", "Wirklich?", platform::MessageIcon::Warning,
                                    platform::MessageButtons::YesNoDefaultNo),
              platform::MessageAnswer::No);
    EXPECT_GE(watch.ticksInBox, 3);
    EXPECT_EQ(watch.owner, mainWindow);

    // Without the window in front the box has no owner.
    platform::HideMainWindow();
    // Reset so the second box is also answered only after three ticks inside it.
    watch.ticksInBox = 0;
    EXPECT_EQ(platform::ShowMessage("Lumidor", "Wirklich?", platform::MessageIcon::Warning,
                                    platform::MessageButtons::YesNoDefaultNo),
              platform::MessageAnswer::No);
    EXPECT_EQ(watch.owner, nullptr);

    // In the event loop: the timer posts the close after a few ticks.
    watch.ticks = 0;
    // Posts the close once the first timer has ticked three times since ticks was reset.
    const platform::TimerId closer = platform::StartTimer(20, [this, &watch] {
        if (watch.ticks >= 3)
            PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(NextEvent().type, platform::EventType::Close);
    EXPECT_GE(watch.ticks, 3);
    platform::StopTimer(closer);
    platform::StopTimer(timer);
    // After both stops, about 100 ms of served messages must bring no further tick.
    const int stoppedAt = watch.ticks;
    testing::PumpMessages();
    EXPECT_EQ(watch.ticks, stoppedAt);
}

// A tick calls the procedure where it lies: nothing is copied or allocated,
// however much the procedure captures.
TEST_F(Window, ATickAllocatesNothingWhateverTheProcedureCaptures) {
    const std::array<int, 64> captured{}; // far more than std::function holds in itself
    int ticks = 0;
    // captured[63] is 0, so each tick adds exactly 1.
    const platform::TimerId timer =
        platform::StartTimer(10, [captured, &ticks] { ticks += 1 + captured[63]; });
    ASSERT_NE(timer, 0u);
    // Counted after the timer has started, so only the ticks themselves are measured.
    const long long before = testing::AllocationCount();
    MSG message;
    // A plain message loop; GetMessageW returns 0 for WM_QUIT and -1 on an error, and either ends
    // the loop.
    while (ticks < 5 && GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    const long long allocated = testing::AllocationCount() - before;
    platform::StopTimer(timer);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(allocated, 0);
}

// A procedure that stops its own timer still runs to its end with what it
// captured, and is never called again.
TEST_F(Window, AProcedureMayStopItsOwnTimer) {
    const std::string captured(200, 'x');
    // Captured by reference, because its value exists only once StartTimer has returned.
    platform::TimerId self = 0;
    int ticks = 0;
    std::string seenAfterStop;
    self = platform::StartTimer(10, [captured, &self, &ticks, &seenAfterStop] {
        if (++ticks < 3)
            return;
        // On the third tick the procedure stops its own timer while it is still running.
        platform::StopTimer(self);
        // Another timer may take the freed identifier meanwhile.
        platform::StopTimer(platform::StartTimer(10, [] {}));
        // Read after the stop: the procedure's copy of the text must still be alive until it
        // returns.
        seenAfterStop = captured;
    });
    ASSERT_NE(self, 0u);
    MSG message;
    while (ticks < 3 && GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    EXPECT_EQ(seenAfterStop, captured);
    // About 100 ms more must bring no fourth tick.
    testing::PumpMessages();
    EXPECT_EQ(ticks, 3);
}

} // namespace
} // namespace lumidor
