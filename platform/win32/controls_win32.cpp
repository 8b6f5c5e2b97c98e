// The tab panel, its pages and the numbered controls on them. Each tab has a
// page window over the tab panel's page area; a control is a child of its
// tab's page, so hiding a page hides its controls while each control keeps
// its own shown or hidden state. Whether an operation applies to a control
// comes from platform/control_contract.h; how it is done, from the control's
// window class.
#include "platform/control_contract.h"
#include "platform/win32/dib_win32.h"
#include "platform/win32/system_dlls_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

namespace lumidor::win32 {
namespace {

using platform::ControlKind;

// The page area's height the drop-down lists may open into, at 96 dots per inch.
constexpr int OpenListHeight = 200;

// Linear search over State().controls by the number the program chose. CreateControl refuses a
// number already in use, so at most one record matches; null when none does.
ControlRecord* FindControl(int number) {
    for (ControlRecord& record : State().controls)
        if (record.number == number)
            return &record;
    return nullptr;
}

// Maps the window named in a notification back to its record. Up-down arrows are kept in a
// record's upDown, not its window, so they find no record here.
const ControlRecord* FindControlByWindow(HWND window) {
    for (const ControlRecord& record : State().controls)
        if (record.window == window)
            return &record;
    return nullptr;
}

// Drop-down lists are combo boxes; the kinds with columns are list views.
bool IsComboBox(const ControlRecord& record) {
    return record.kind == ControlKind::DropDownList;
}

// Both message parameters default to zero, so messages that take none can be sent with only the
// window and the message.
LRESULT Send(HWND window, UINT message, WPARAM first = 0, LPARAM second = 0) {
    return SendMessageW(window, message, first, second);
}

// The buffer holds the reported length plus the terminator; the text is then cut to the count
// GetWindowTextW says it copied, and a negative count is taken as zero. Example: "42" gives a
// length of 2, a buffer of 3, a copied count of 2 and the result "42".
std::string WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return Narrow(text);
}

// ---- pages ------------------------------------------------------------------

INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM first, LPARAM second) {
    // Every case that returns FALSE leaves the message to the dialog manager's default handling.
    switch (message) {
    case WM_INITDIALOG:
        return FALSE;
    case WM_COMMAND:
        // The main window translates every control notification.
        SendMessageW(State().mainWindow, message, first, second);
        return TRUE;
    // A dialog procedure's result for WM_NOTIFY is read from DWLP_MSGRESULT, so the main window's
    // answer is stored there for notifications whose sender reads a return value.
    case WM_NOTIFY:
        SetWindowLongPtrW(page, DWLP_MSGRESULT,
                          SendMessageW(State().mainWindow, message, first, second));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // A read-only number field looks like a field to type into, not like a label.
        const ControlRecord* record = FindControlByWindow(reinterpret_cast<HWND>(second));
        // Only enabled spin fields are recoloured; a disabled one gets FALSE below and keeps the
        // system's default look.
        if (record != nullptr && record->kind == ControlKind::SpinField &&
            IsWindowEnabled(record->window)) {
            HDC context = reinterpret_cast<HDC>(first);
            SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(context, GetSysColor(COLOR_WINDOW));
            // Brushes from GetSysColorBrush belong to the system and are never deleted here.
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// UxTheme is not one of Windows' known DLLs: imported by the program, it would
// be looked for beside the program first. Without it a page keeps the plain
// dialog background.
void GiveTabBackground(HWND page) {
    // Looked up on the first call only and kept in a function-local static; when the lookup gives
    // null, every page skips the texture.
    static const auto enableTexture = SystemFunction<decltype(&EnableThemeDialogTexture)>(
        L"uxtheme.dll", "EnableThemeDialogTexture");
    if (enableTexture != nullptr)
        enableTexture(page, ETDT_ENABLETAB);
}

// The zeroed template has no items, and the three zero words after the header mean no menu, the
// default class and no title. alignas(DWORD) is needed because the dialog template must start on a
// DWORD boundary.
HWND CreatePage() {
    // An empty child dialog: the dialog manager gives it, and the labels and
    // buttons on it, the themed background of the tab panel's page.
    struct alignas(DWORD) PageTemplate {
        DLGTEMPLATE dialog;
        WORD menu;
        WORD windowClass;
        WORD title;
    } pageTemplate{};
    // Without WS_VISIBLE the page stays hidden until ShowSelectedPage picks it. DS_CONTROL lets
    // the Tab key move between the main window and the controls on the page.
    pageTemplate.dialog.style = WS_CHILD | DS_CONTROL;
    HWND page = CreateDialogIndirectParamW(State().instance, &pageTemplate.dialog,
                                           State().mainWindow, PageProcedure, 0);
    if (page != nullptr)
        GiveTabBackground(page);
    return page;
}

// The page area of the tab panel in the main window's client coordinates.
RECT PageArea() {
    // TabCtrl_AdjustRect with FALSE shrinks the client rectangle to the display area below the tab
    // row. Both corners are then mapped, because the pages are children of the main window and not
    // of the tab panel.
    RECT area;
    GetClientRect(State().tabPanel, &area);
    TabCtrl_AdjustRect(State().tabPanel, FALSE, &area);
    MapWindowPoints(State().tabPanel, State().mainWindow, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Every page gets the same rectangle. HWND_TOP keeps the pages above the tab panel, their sibling,
// so that the panel does not paint over them. Called after the panel moves and after each new tab.
void PlacePages() {
    const RECT area = PageArea();
    for (HWND page : State().pages)
        SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOACTIVATE);
    // The status bar lies over the bottom edge of the tab panel.
    if (State().statusBar != nullptr)
        SetWindowPos(State().statusBar, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowSelectedPage() {
    // TCM_GETCURSEL gives -1 when no tab is selected; then no index matches and every page is
    // hidden. SW_SHOWNA shows the page without activating it.
    const int selected = static_cast<int>(Send(State().tabPanel, TCM_GETCURSEL));
    // Show the new page before hiding the old one: no flash of the empty panel.
    for (int index = 0; index < static_cast<int>(State().pages.size()); ++index)
        if (index == selected)
            ShowWindow(State().pages[static_cast<std::size_t>(index)], SW_SHOWNA);
    for (int index = 0; index < static_cast<int>(State().pages.size()); ++index)
        if (index != selected)
            ShowWindow(State().pages[static_cast<std::size_t>(index)], SW_HIDE);
}

// ---- creation -----------------------------------------------------------------

struct WindowKind {
    // Class name, style and extended style for CreateWindowExW; CreateChild adds the styles shared
    // by all children.
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

WindowKind WindowKindOf(ControlKind kind) {
    // SS_NOPREFIX shows an ampersand as it is. CBS_DROPDOWNLIST allows no typing, and the spin
    // field is a read-only edit whose value only its arrows change.
    switch (kind) {
    case ControlKind::Label:
        return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::RightAlignedLabel:
        return {L"STATIC", SS_RIGHT | SS_NOPREFIX, 0};
    case ControlKind::WrappingLabel:
        return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::DropDownList:
        return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ControlKind::GroupBox:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::ImageView:
        return {L"STATIC", SS_BITMAP, 0};
    case ControlKind::ReportList:
        return {WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case ControlKind::CheckboxList:
        return {WC_LISTVIEWW,
                LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_TABSTOP,
                WS_EX_CLIENTEDGE};
    case ControlKind::Checkbox:
        return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::SpinField:
        return {L"EDIT", ES_READONLY | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::PushButton:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::TabPanel:
        return {WC_TABCONTROLW, WS_TABSTOP, 0};
    }
    // Reached only for a value of ControlKind not listed in the switch; it gives a plain static.
    return {L"STATIC", 0, 0};
}

HWND CreateChild(HWND parent, const WindowKind& kind, int id, const RECT& box,
                 std::string_view text) {
    // The id passed as the menu handle becomes the child's control ID, so the program's number is
    // the ID seen in WM_COMMAND. WS_VISIBLE shows the control at once, yet it stays unseen while
    // its page is hidden. WS_CLIPSIBLINGS keeps overlapping siblings, such as a group box and the
    // controls inside it, from painting over one another.
    HWND window = CreateWindowExW(kind.exStyle, kind.windowClass, Widen(text).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style, box.left,
                                  box.top, box.right - box.left, box.bottom - box.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  State().instance, nullptr);
    if (window != nullptr)
        Send(window, WM_SETFONT, reinterpret_cast<WPARAM>(State().font), FALSE);
    return window;
}

// The closed box of a drop-down list is as high as asked; its height follows
// the height of the selection field. Wine takes the field height it is given
// two pixels larger than it reports it, so the height is checked once more.
void SetClosedHeight(HWND comboBox, int height) {
    // The whole window rectangle of a drop-down list is its closed box, so its height is the
    // closed height.
    const auto closedHeight = [comboBox] {
        RECT box;
        GetWindowRect(comboBox, &box);
        return static_cast<int>(box.bottom - box.top);
    };
    int closed = closedHeight();
    if (closed == height)
        return;
    // WPARAM(-1) addresses the selection field, not the list items. Each try adds the remaining
    // difference to the field height. Example: asked 24, measured 22, field 16, so 18 is set; if
    // the box then measures 24 the loop stops, and if it measures 26 the field becomes 16 for a
    // second and last try.
    int field = static_cast<int>(Send(comboBox, CB_GETITEMHEIGHT, WPARAM(-1))) + height - closed;
    for (int attempt = 0; attempt < 2 && closed != height; ++attempt) {
        Send(comboBox, CB_SETITEMHEIGHT, WPARAM(-1), field);
        closed = closedHeight();
        field += height - closed;
    }
}

// A new child window goes below its siblings, so a control made after the
// group box that frames it would lie under the box, which paints over it.
// Group boxes take no focus, so moving them changes no tab order.
void KeepGroupBoxesBelow(int tab) {
    // Runs after each control made on a tab and moves only that tab's group boxes. HWND_BOTTOM
    // puts each one below every sibling on its page.
    for (const ControlRecord& record : State().controls)
        if (record.kind == ControlKind::GroupBox && record.tab == tab)
            SetWindowPos(record.window, HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The arrows sit at the right end of the field. Attached to it, they overlap
// its border, so the pair is stretched back to the field's full width.
void AttachUpDown(const ControlRecord& record, HWND page, const RECT& box) {
    // With UDS_ALIGNRIGHT, making the field the buddy moves the arrows onto the field's right edge
    // and narrows the field by their width. Both rectangles are then mapped from screen to page
    // coordinates so that they can be compared with the asked box.
    Send(record.upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(record.window));
    RECT arrows;
    GetWindowRect(record.upDown, &arrows);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&arrows), 2);
    // Example: asked right edge 200, arrows' right edge 198, so missing is 2; the field grows by 2
    // and the arrows move 2 to the right.
    const int missing = static_cast<int>(box.right - arrows.right);
    if (missing == 0)
        return;
    RECT field;
    GetWindowRect(record.window, &field);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&field), 2);
    SetWindowPos(record.window, nullptr, 0, 0, field.right - field.left + missing,
                 field.bottom - field.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(record.upDown, nullptr, arrows.left + missing, arrows.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// False when the arrows cannot be made: the field then has no value to give.
bool AddUpDown(ControlRecord& record, HWND page, const RECT& box) {
    // Made with no size; AttachUpDown places it. Its ID is UpDownIdBase plus the field's number.
    // UDS_SETBUDDYINT makes the arrows write their position into the field's text, UDS_NOTHOUSANDS
    // leaves out group separators and UDS_ARROWKEYS lets the up and down keys in the field move
    // the value.
    record.upDown = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr,
        WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
        0, 0, 0, 0, page,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(UpDownIdBase + record.number)),
        State().instance, nullptr);
    // On false, CreateControl destroys the field and keeps no record.
    if (record.upDown == nullptr)
        return false;
    // The lowest value goes in wParam and the highest in lParam.
    Send(record.upDown, UDM_SETRANGE32, platform::SpinLowest, platform::SpinHighest);
    AttachUpDown(record, page, box);
    // Set once the field is its buddy, so that the field shows the value from
    // the start and not the text it was made with.
    Send(record.upDown, UDM_SETPOS32, 0, platform::SpinLowest);
    return true;
}

// Null when the image cannot be drawn on or no DIB can be made; ShowImage then passes null, which
// clears the picture. Only the bitmap handle is returned: its pixel memory belongs to it, and the
// caller frees it with DeleteObject.
HBITMAP MakeBitmap(const Image& image) {
    if (!CanDrawOn(image))
        return nullptr;
    const Dib dib = CreateDib(image.width, image.height);
    if (dib.bitmap == nullptr)
        return nullptr;
    CopyToDib(image, dib, 0, 0, image.width, image.height);
    // Flushes the thread's pending GDI work before the bitmap is handed to the control.
    GdiFlush();
    return dib.bitmap;
}

} // namespace

// ---- notifications -------------------------------------------------------------

void TranslateCommand(WPARAM first, LPARAM second) {
    // Takes WM_COMMAND's parameters as a page forwards them: lParam is the sending window and the
    // high word of wParam is the notification code. Senders without a record, such as the up-down
    // arrows, are dropped.
    const ControlRecord* record = FindControlByWindow(reinterpret_cast<HWND>(second));
    if (record == nullptr)
        return;
    const WORD code = HIWORD(first);
    using platform::ControlEventKind;
    switch (record->kind) {
    case ControlKind::DropDownList:
        switch (code) {
        case CBN_SELCHANGE:
            QueueControlEvent(record->number, ControlEventKind::SelectionChanged);
            return;
        case CBN_SETFOCUS:
            QueueControlEvent(record->number, ControlEventKind::FocusGained);
            return;
        case CBN_KILLFOCUS:
            QueueControlEvent(record->number, ControlEventKind::FocusLost);
            return;
        case CBN_DROPDOWN:
            QueueControlEvent(record->number, ControlEventKind::ListOpened);
            return;
        case CBN_CLOSEUP:
            QueueControlEvent(record->number, ControlEventKind::ListClosed);
            return;
        default:
            return;
        }
    default:
        // Every kind other than the drop-down list queues only Clicked, and only when its contract
        // says it clicks and the code is BN_CLICKED; all other codes are dropped.
        if (platform::ContractOf(record->kind).clicks && code == BN_CLICKED)
            QueueControlEvent(record->number, ControlEventKind::Clicked);
        return;
    }
}

LRESULT TranslateNotify(const NMHDR& header) {
    // Only the tab panel's notifications produce events, and they are queued under number 0. Every
    // notification returns 0.
    if (header.hwndFrom != State().tabPanel || State().tabPanel == nullptr)
        return 0;
    if (header.code == TCN_SELCHANGE) {
        // The program sees the new tab's controls when the event reaches it.
        ShowSelectedPage();
        QueueControlEvent(0, platform::ControlEventKind::SelectionChanged);
    } else if (header.code == NM_CLICK) {
        QueueControlEvent(0, platform::ControlEventKind::Clicked);
    }
    return 0;
}

void SetFontOfControls() {
    // TRUE redraws each window, since this is for a font that changes after the controls exist.
    // Only the status bar and the recorded windows get the font.
    const auto setFont = [](HWND window) {
        if (window != nullptr)
            Send(window, WM_SETFONT, reinterpret_cast<WPARAM>(State().font), TRUE);
    };
    setFont(State().statusBar);
    for (const ControlRecord& record : State().controls)
        setFont(record.window);
}

// Frees only the bitmaps, not the windows. Setting each handle to null keeps a repeated call, or a
// later ShowImage on the same record, from deleting a freed handle.
void ReleaseControls() {
    for (ControlRecord& record : State().controls) {
        if (record.bitmap != nullptr)
            DeleteObject(record.bitmap);
        record.bitmap = nullptr;
    }
}

} // namespace lumidor::win32

namespace lumidor::platform {

using win32::ControlRecord;
using win32::FindControl;
using win32::IsComboBox;
using win32::Send;
using win32::State;
using win32::Widen;

bool CreateControl(const ControlSetup& setup) {
    // Fails when there is no main window yet, or when the number is already in use.
    if (State().mainWindow == nullptr || FindControl(setup.number) != nullptr)
        return false;
    ControlRecord record;
    record.number = setup.number;
    record.kind = setup.kind;
    record.tab = setup.tab;
    record.width = setup.width;
    record.height = setup.height;
    const win32::WindowKind kind = win32::WindowKindOf(setup.kind);
    RECT box{setup.x, setup.y, setup.x + setup.width, setup.y + setup.height};

    // Only one tab panel may exist. It is a child of the main window, not of a page, and gets no
    // text.
    if (setup.kind == ControlKind::TabPanel) {
        if (State().tabPanel != nullptr)
            return false;
        record.window = win32::CreateChild(State().mainWindow, kind, setup.number, box, "");
        if (record.window == nullptr)
            return false;
        State().tabPanel = record.window;
        State().controls.push_back(record);
        return true;
    }

    // Every other control needs an existing page: tab N is valid once AddTab has made N + 1 pages.
    if (setup.tab < 0 || setup.tab >= static_cast<int>(State().pages.size()))
        return false;
    HWND page = State().pages[static_cast<std::size_t>(setup.tab)];
    // The window height of a drop-down list includes its open list, so the list's height, scaled
    // to State().dpi, is added below the asked box. SetClosedHeight then brings the closed box
    // back to the asked height.
    if (setup.kind == ControlKind::DropDownList)
        box.bottom += platform::ScaleToDpi(win32::OpenListHeight, State().dpi);
    record.window = win32::CreateChild(page, kind, setup.number, box,
                                       setup.kind == ControlKind::ImageView ? "" : setup.text);
    if (record.window == nullptr)
        return false;

    switch (setup.kind) {
    case ControlKind::DropDownList:
        win32::SetClosedHeight(record.window, setup.height);
        break;
    case ControlKind::ReportList:
        // wParam is the mask of extended styles to change and lParam their new values.
        Send(record.window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
             LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        break;
    case ControlKind::CheckboxList:
        Send(record.window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        break;
    case ControlKind::SpinField:
        if (!win32::AddUpDown(record, page, box)) {
            // A spin field without arrows is not kept: its window is destroyed and no record is
            // made.
            DestroyWindow(record.window);
            return false;
        }
        break;
    default:
        break;
    }
    // A record is added only once every step has succeeded.
    State().controls.push_back(record);
    win32::KeepGroupBoxesBelow(setup.tab);
    return true;
}

void PlaceControl(const ControlSetup& setup) {
    // An unknown number is ignored. The width and height are stored because ShowImage resizes the
    // image view to them.
    ControlRecord* record = FindControl(setup.number);
    if (record == nullptr)
        return;
    record->width = setup.width;
    record->height = setup.height;
    // SWP_NOZORDER keeps the order set at creation, so the group boxes stay below.
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    RECT box{setup.x, setup.y, setup.x + setup.width, setup.y + setup.height};
    switch (record->kind) {
    case ControlKind::TabPanel:
        SetWindowPos(record->window, nullptr, box.left, box.top, setup.width, setup.height, flags);
        win32::PlacePages();
        return;
    case ControlKind::DropDownList:
        // Same extra height for the open list as at creation, then the closed box is fixed again.
        SetWindowPos(record->window, nullptr, box.left, box.top, setup.width,
                     setup.height + ScaleToDpi(win32::OpenListHeight, State().dpi), flags);
        win32::SetClosedHeight(record->window, setup.height);
        return;
    case ControlKind::SpinField:
        // The field first gets the full box width; AttachUpDown then makes it the buddy again,
        // which puts the arrows on its right edge and widens the pair to the box.
        SetWindowPos(record->window, nullptr, box.left, box.top, setup.width, setup.height, flags);
        if (record->upDown != nullptr && record->tab >= 0 &&
            record->tab < static_cast<int>(State().pages.size()))
            win32::AttachUpDown(*record, State().pages[static_cast<std::size_t>(record->tab)], box);
        return;
    default:
        SetWindowPos(record->window, nullptr, box.left, box.top, setup.width, setup.height, flags);
        return;
    }
}

void SetColumnWidth(int control, int column, int width) {
    const ControlRecord* record = FindControl(control);
    // The column must be below the count AddColumn has recorded.
    if (record == nullptr || !ContractOf(record->kind).columns || column < 0 ||
        column >= record->columns)
        return;
    // LVM_SETCOLUMNWIDTH reads the width from the low word of lParam.
    Send(record->window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

bool ControlExists(int control) {
    return FindControl(control) != nullptr;
}

void AddTab(std::string_view caption) {
    // Ignored until the tab panel exists. Each tab is appended at index equal to the current
    // count, and its page is pushed onto State().pages, so page i belongs to tab i.
    if (State().tabPanel == nullptr)
        return;
    std::wstring text = Widen(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const LRESULT count = Send(State().tabPanel, TCM_GETITEMCOUNT);
    if (Send(State().tabPanel, TCM_INSERTITEMW, static_cast<WPARAM>(count),
             reinterpret_cast<LPARAM>(&item)) < 0)
        return;
    HWND page = win32::CreatePage();
    if (page == nullptr)
        return;
    State().pages.push_back(page);
    win32::PlacePages();
    win32::ShowSelectedPage();
}

// Empty when there is no tab panel, no selected tab or a failed read. The buffer holds 255
// characters and a terminator, so longer captions come back cut.
std::string SelectedTabCaption() {
    if (State().tabPanel == nullptr)
        return {};
    const LRESULT selected = Send(State().tabPanel, TCM_GETCURSEL);
    if (selected < 0)
        return {};
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!Send(State().tabPanel, TCM_GETITEMW, static_cast<WPARAM>(selected),
              reinterpret_cast<LPARAM>(&item)))
        return {};
    return win32::Narrow(item.pszText);
}

void AddColumn(int control, std::string_view title, int width) {
    ControlRecord* record = FindControl(control);
    if (record == nullptr || !ContractOf(record->kind).columns)
        return;
    std::wstring text = Widen(title);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = text.data();
    column.cx = width;
    // record->columns is both the insert position, so columns are appended, and the count
    // SetColumnWidth and SetCellText check against; it grows only when the insert succeeds.
    if (Send(record->window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(record->columns),
             reinterpret_cast<LPARAM>(&column)) >= 0)
        ++record->columns;
}

void SetControlText(int control, std::string_view text) {
    const ControlRecord* record = FindControl(control);
    // Only kinds whose contract shows their own text take it; the others are left unchanged.
    if (record == nullptr || ContractOf(record->kind).text != ShownText::OwnText)
        return;
    // Set also when unchanged: the uptime fields are set on every tick, and
    // whoever watches the text (a screen reader) sees each one.
    SetWindowTextW(record->window, Widen(text).c_str());
}

std::string ControlText(int control) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr)
        return {};
    switch (ContractOf(record->kind).text) {
    case ShownText::OwnText:
    // UDS_SETBUDDYINT keeps the field's text equal to the arrows' position, so the value is read
    // as text.
    case ShownText::ValueText: // the number field shows the value its arrows set
        return win32::WindowText(record->window);
    case ShownText::SelectedItemText:
        // Cell 0 of the selected item. With nothing selected, ControlState gives -1 and CellText
        // returns an empty string.
        return CellText(control, ControlState(control), 0);
    case ShownText::NoText:
        return {};
    }
    return {};
}

int ControlState(int control) {
    // Unknown controls and kinds without state give 0. A selected tab or a selected index is -1
    // when nothing is selected.
    const ControlRecord* record = FindControl(control);
    if (record == nullptr)
        return 0;
    switch (ContractOf(record->kind).state) {
    case StateKind::SelectedTab:
        return static_cast<int>(Send(record->window, TCM_GETCURSEL));
    case StateKind::SelectedIndex:
        return static_cast<int>(Send(record->window, CB_GETCURSEL));
    case StateKind::Checked:
        return Send(record->window, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    case StateKind::SpinValue:
        return record->upDown != nullptr ? static_cast<int>(Send(record->upDown, UDM_GETPOS32)) : 0;
    case StateKind::NoState:
        return 0;
    }
    return 0;
}

void SetControlState(int control, int state) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr)
        return;
    switch (ContractOf(record->kind).state) {
    // Out-of-range tab indexes are ignored. Setting the selection this way sends no TCN_SELCHANGE,
    // so the page is shown here and no event is queued.
    case StateKind::SelectedTab:
        // Like a user's choice but without its notification.
        if (state >= 0 && state < static_cast<int>(Send(record->window, TCM_GETITEMCOUNT))) {
            Send(record->window, TCM_SETCURSEL, static_cast<WPARAM>(state));
            win32::ShowSelectedPage();
        }
        return;
    case StateKind::SelectedIndex:
        // Any index outside the items clears the selection. Example: 5 with three items sends
        // WPARAM(-1), so nothing is selected.
        Send(record->window, CB_SETCURSEL,
             state >= 0 && state < ItemCount(control) ? static_cast<WPARAM>(state) : WPARAM(-1));
        return;
    case StateKind::Checked:
        Send(record->window, BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED);
        return;
    case StateKind::SpinValue:
        if (record->upDown != nullptr)
            Send(record->upDown, UDM_SETPOS32, 0, std::clamp(state, SpinLowest, SpinHighest));
        return;
    case StateKind::NoState:
        return;
    }
}

int AddItem(int control, std::string_view text) {
    // -1 for an unknown control, for a kind without items, or when the control refuses the item.
    const ControlRecord* record = FindControl(control);
    if (record == nullptr || !ContractOf(record->kind).items)
        return -1;
    std::wstring wide = Widen(text);
    // Without CBS_SORT in its style, the combo box appends the string and returns its index.
    if (IsComboBox(*record)) {
        const LRESULT index =
            Send(record->window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        return index >= 0 ? static_cast<int>(index) : -1;
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserted at the current count, so the item is appended; its text is the first cell.
    item.iItem = ItemCount(control);
    item.pszText = wide.data();
    const LRESULT index = Send(record->window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return index >= 0 ? static_cast<int>(index) : -1;
}

void SetCellText(int control, int item, int column, std::string_view text) {
    const ControlRecord* record = FindControl(control);
    // The column must be below the recorded count, or be 0 when no column was added: max(1,
    // columns) lets column 0 through for a list with none.
    if (record == nullptr || !ContractOf(record->kind).columns || item < 0 ||
        item >= ItemCount(control) || column < 0 || column >= std::max(1, record->columns))
        return;
    std::wstring wide = Widen(text);
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = wide.data();
    // The item index goes in wParam; the structure gives only the column and the text.
    Send(record->window, LVM_SETITEMTEXTW, static_cast<WPARAM>(item),
         reinterpret_cast<LPARAM>(&cell));
}

std::string CellText(int control, int item, int column) {
    const ControlRecord* record = FindControl(control);
    // Empty for an unknown control, a kind without items, an item out of range or a negative
    // column.
    if (record == nullptr || !ContractOf(record->kind).items || item < 0 ||
        item >= ItemCount(control) || column < 0)
        return {};
    // Items without columns have their first cell only.
    const int columns = ContractOf(record->kind).columns ? std::max(1, record->columns) : 1;
    if (column >= columns)
        return {};
    if (IsComboBox(*record)) {
        // The length excludes the terminator, so one more character is allocated; an error or an
        // empty item returns an empty string.
        const LRESULT length = Send(record->window, CB_GETLBTEXTLEN, static_cast<WPARAM>(item));
        if (length <= 0)
            return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT copied = Send(record->window, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                    reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        return win32::Narrow(text);
    }
    // The list view copies no more than the buffer holds: grow it until the text fits.
    for (std::size_t size = 256;; size *= 2) {
        std::wstring text(size, L'\0');
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = text.data();
        cell.cchTextMax = static_cast<int>(size);
        const LRESULT length = Send(record->window, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                    reinterpret_cast<LPARAM>(&cell));
        if (length < static_cast<LRESULT>(size) - 1 || size >= 65536) {
            text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(length, 0, LRESULT(size))));
            return win32::Narrow(text);
        }
    }
}

void RemoveItem(int control, int item) {
    const ControlRecord* record = FindControl(control);
    // Indexes are checked against ItemCount first; the items after the removed one move down by
    // one.
    if (record == nullptr || !ContractOf(record->kind).items || item < 0 ||
        item >= ItemCount(control))
        return;
    Send(record->window, IsComboBox(*record) ? CB_DELETESTRING : LVM_DELETEITEM,
         static_cast<WPARAM>(item));
}

int ItemCount(int control) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr || !ContractOf(record->kind).items)
        return 0;
    // An error result such as CB_ERR is negative and is clamped to 0.
    return std::max(0, static_cast<int>(Send(
                           record->window, IsComboBox(*record) ? CB_GETCOUNT : LVM_GETITEMCOUNT)));
}

bool IsItemChecked(int control, int item) {
    const ControlRecord* record = FindControl(control);
    // Only kinds whose contract has check marks, and only existing items; anything else reads as
    // unchecked.
    if (record == nullptr || !ContractOf(record->kind).checkMarks || item < 0 ||
        item >= ItemCount(control))
        return false;
    // State image 2 is the ticked box, 1 the empty one.
    const LRESULT state =
        Send(record->window, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK);
    // The state image index sits in bits 12 to 15. Example: a state of 0x2000 shifts to 2, a
    // ticked box.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void ClearItems(int control) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr || !ContractOf(record->kind).items)
        return;
    // Removes every item; a list view keeps its columns.
    Send(record->window, IsComboBox(*record) ? CB_RESETCONTENT : LVM_DELETEALLITEMS);
}

void EnableControl(int control, bool enabled) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr)
        return;
    // The arrows follow the field. A disabled field gets no recolouring from PageProcedure.
    EnableWindow(record->window, enabled);
    if (record->upDown != nullptr)
        EnableWindow(record->upDown, enabled);
}

void ShowControl(int control, bool shown) {
    const ControlRecord* record = FindControl(control);
    if (record == nullptr)
        return;
    // SW_SHOWNA shows the control without activating it; the arrows are shown or hidden with the
    // field.
    ShowWindow(record->window, shown ? SW_SHOWNA : SW_HIDE);
    if (record->upDown != nullptr)
        ShowWindow(record->upDown, shown ? SW_SHOWNA : SW_HIDE);
}

void ShowImage(int control, const Image& image) {
    ControlRecord* record = FindControl(control);
    if (record == nullptr || !ContractOf(record->kind).image)
        return;
    // The new bitmap is given to the control before the old one is deleted, so the control never
    // holds a freed handle. A null bitmap clears the picture and still frees the old one.
    HBITMAP bitmap = win32::MakeBitmap(image);
    Send(record->window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    if (record->bitmap != nullptr)
        DeleteObject(record->bitmap);
    record->bitmap = bitmap;
    // The control sizes itself to the picture; it keeps its own size instead,
    // showing the picture at its top-left corner.
    SetWindowPos(record->window, nullptr, 0, 0, record->width, record->height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace lumidor::platform
