// The main window, its callback, the status bar, the notification icon and
// the event queue with its message pump.
#include "platform/win32/scale_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>
#include <initializer_list>

namespace lumidor::win32 {
namespace {

constexpr DWORD MainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD MainWindowExStyle = WS_EX_CONTROLPARENT;
// Tooltips of the notification area hold at most this many characters.
constexpr std::size_t TooltipLength = 63;

Toolkit toolkit;

void QueueIconEvent(LPARAM mouseMessage) {
    platform::IconEventKind kind;
    switch (LOWORD(mouseMessage)) {
    case WM_LBUTTONDOWN:
        kind = platform::IconEventKind::LeftButtonDown;
        break;
    case WM_RBUTTONDOWN:
        kind = platform::IconEventKind::RightButtonDown;
        break;
    case WM_LBUTTONDBLCLK:
        kind = platform::IconEventKind::LeftDoubleClick;
        break;
    case WM_RBUTTONDBLCLK:
        kind = platform::IconEventKind::RightDoubleClick;
        break;
    default:
        // Mouse moves and button releases are no events.
        return;
    }
    platform::Event event;
    event.type = platform::EventType::NotificationIcon;
    event.iconKind = kind;
    toolkit.events.push_back(event);
}

NOTIFYICONDATAW IconData() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = toolkit.mainWindow;
    data.uID = 0;
    return data;
}

bool AddIconToShell() {
    NOTIFYICONDATAW data = IconData();
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = NotificationIconMessage;
    data.hIcon = toolkit.notificationIcon;
    if (!toolkit.tooltip.empty()) {
        data.uFlags |= NIF_TIP;
        toolkit.tooltip.copy(data.szTip, TooltipLength);
    }
    if (Shell_NotifyIconW(NIM_ADD, &data))
        return true;
    // An add that timed out may have been taken all the same, and an icon the
    // shell still holds refuses a second add: the shell changes only an icon
    // it holds.
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void ForgetNotificationIcon() {
    if (toolkit.notificationIcon != nullptr)
        DestroyIcon(toolkit.notificationIcon);
    toolkit.notificationIcon = nullptr;
    toolkit.tooltip.clear();
    toolkit.iconPresent = false;
}

// Explorer broadcasts this when it starts anew, and its notification area then
// holds no icon: the one the program has is given again, and the program
// hears of it to add one it could not add before.
void OnTaskbarCreated(HWND window) {
    if (toolkit.iconPresent && !AddIconToShell())
        ForgetNotificationIcon();
    toolkit.events.push_back(platform::Event{platform::EventType::TaskbarCreated});
    // A posted message lets the event loop see the event at once.
    PostMessageW(window, WM_NULL, 0, 0);
}

void RestoreFocus() {
    HWND target = toolkit.lastFocus;
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = toolkit.tabPanel;
    if (target != nullptr)
        SetFocus(target);
}

void AdoptDpi(int dpi, const RECT& suggested);

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (message == WM_DPICHANGED && window == toolkit.mainWindow)
        AdoptDpi(LOWORD(first), *reinterpret_cast<const RECT*>(second));
    if (window == toolkit.mainWindow && toolkit.callback) {
        // A copy: the callback may install another one while it runs.
        const platform::WindowCallback callback = toolkit.callback;
        if (const std::optional<std::intptr_t> result = callback(message, first, second))
            return *result;
    }
    switch (message) {
    case WM_CLOSE:
        // The window stays until the toolkit is released.
        toolkit.events.push_back(platform::Event{});
        return 0;
    case WM_COMMAND:
        TranslateCommand(first, second);
        return 0;
    case WM_NOTIFY:
        return TranslateNotify(*reinterpret_cast<const NMHDR*>(second));
    case NotificationIconMessage:
        QueueIconEvent(second);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(first) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus))
                toolkit.lastFocus = focus;
        }
        break;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    default:
        if (message == toolkit.showRecorderMessage && toolkit.showRecorderMessage != 0) {
            if (!HoldsRecorderClaim(first))
                return 0;
            toolkit.events.push_back(platform::Event{platform::EventType::ShowRequest});
            // A sent message is served inside GetMessage, which goes on waiting:
            // a posted one lets the event loop see the request at once.
            PostMessageW(window, WM_NULL, 0, 0);
            return ShowRecorderAnswer;
        }
        if (message == toolkit.taskbarCreatedMessage && toolkit.taskbarCreatedMessage != 0)
            OnTaskbarCreated(window);
        break;
    }
    return DefWindowProcW(window, message, first, second);
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FontExists(HDC context, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(context, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The layout's pixel sizes were made for the 8-point sans serif of the
// classic dialogs, which Windows' DEFAULT_GUI_FONT maps to. Wine maps that to
// the wider Tahoma, so the face is asked for by name. Wine has only the
// bitmap MS Sans Serif, whose few sizes do not grow evenly with the scale (at
// 150 % its captions outgrow their controls): at other scales an outline
// sans serif stands in, Liberation Sans with Arial's metrics.
HFONT MakeDialogFont(int dpi) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return nullptr;
    const int height = -MulDiv(8, dpi, 72);
    HFONT font = nullptr;
    const std::initializer_list<const wchar_t*> at96 = {L"Microsoft Sans Serif", L"MS Sans Serif"};
    const std::initializer_list<const wchar_t*> scaled = {L"Microsoft Sans Serif",
                                                          L"Liberation Sans", L"MS Sans Serif"};
    for (const wchar_t* face : dpi == platform::BaseDpi ? at96 : scaled) {
        if (!FontExists(screen, face))
            continue;
        font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, face);
        if (font != nullptr)
            break;
    }
    ReleaseDC(nullptr, screen);
    return font;
}

bool RegisterMainWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MainWindowProcedure;
    windowClass.hInstance = toolkit.instance;
    windowClass.hIcon = toolkit.windowIcon;
    windowClass.hIconSm = toolkit.windowSmallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MainWindowClass;
    return RegisterClassExW(&windowClass) != 0;
}

// The 8-point dialog font at the scale; the stock GUI font where it cannot be made.
void MakeFontForDpi(int dpi) {
    HFONT old = toolkit.ownFont ? toolkit.font : nullptr;
    toolkit.font = MakeDialogFont(dpi);
    toolkit.ownFont = toolkit.font != nullptr;
    if (toolkit.font == nullptr)
        toolkit.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (old != nullptr) {
        SetFontOfControls();
        DeleteObject(old);
    }
}

// The title bar's and the taskbar's icons at the window's scale.
void SetIconsForDpi() {
    if (toolkit.iconFile.empty())
        return;
    HICON icon = IconForDpi(toolkit.iconFile, 0, SM_CXICON, toolkit.dpi);
    HICON smallIcon = IconForDpi(toolkit.iconFile, 0, SM_CXSMICON, toolkit.dpi);
    if (icon != nullptr)
        SendMessageW(toolkit.mainWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    if (smallIcon != nullptr)
        SendMessageW(toolkit.mainWindow, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(smallIcon));
    for (auto [held, made] :
         {std::pair{&toolkit.scaledIcon, icon}, std::pair{&toolkit.scaledSmallIcon, smallIcon}}) {
        if (made == nullptr)
            continue;
        if (*held != nullptr)
            DestroyIcon(*held);
        *held = made;
    }
}

HICON NotificationIconForDpi() {
    HICON icon = IconForDpi(toolkit.notificationIconFile, toolkit.notificationIconIndex,
                            SM_CXSMICON, toolkit.dpi);
    if (icon == nullptr)
        ExtractIconExW(toolkit.notificationIconFile.c_str(), toolkit.notificationIconIndex, nullptr,
                       &icon, 1);
    return icon;
}

// Windows moved the window to a display of another scale: it takes the new
// DPI, the place Windows suggests, and font and icons for the scale. The
// program lays out its controls when its callback sees the message.
void AdoptDpi(int dpi, const RECT& suggested) {
    toolkit.dpi = dpi;
    MakeFontForDpi(dpi);
    SetWindowPos(toolkit.mainWindow, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetIconsForDpi();
    if (toolkit.iconPresent) {
        if (HICON icon = NotificationIconForDpi()) {
            NOTIFYICONDATAW data = IconData();
            data.uFlags = NIF_ICON;
            data.hIcon = icon;
            Shell_NotifyIconW(NIM_MODIFY, &data);
            DestroyIcon(toolkit.notificationIcon);
            toolkit.notificationIcon = icon;
        }
    }
}

void FreeWindowResources() {
    if (toolkit.ownFont && toolkit.font != nullptr)
        DeleteObject(toolkit.font);
    for (HICON icon : {toolkit.scaledIcon, toolkit.scaledSmallIcon})
        if (icon != nullptr)
            DestroyIcon(icon);
    if (toolkit.windowIcon != nullptr)
        DestroyIcon(toolkit.windowIcon);
    if (toolkit.windowSmallIcon != nullptr)
        DestroyIcon(toolkit.windowSmallIcon);
    UnregisterClassW(MainWindowClass, toolkit.instance);
}

} // namespace

Toolkit& State() {
    return toolkit;
}

void QueueControlEvent(int control, platform::ControlEventKind kind) {
    platform::Event event;
    event.type = platform::EventType::Control;
    event.control = control;
    event.controlKind = kind;
    toolkit.events.push_back(event);
}

} // namespace lumidor::win32

namespace lumidor::platform {

using win32::toolkit;

bool CreateMainWindow(const MainWindowSetup& setup) {
    if (toolkit.mainWindow != nullptr)
        return false;
    toolkit.instance = GetModuleHandleW(nullptr);

    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                    ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);

    // Made on the primary display; Windows tells a window that opens on
    // another one its scale at once.
    const int startDpi = win32::SystemDpi();
    toolkit.iconFile = setup.iconFile;
    if (!setup.iconFile.empty()) {
        toolkit.windowIcon = win32::IconForDpi(setup.iconFile, 0, SM_CXICON, startDpi);
        toolkit.windowSmallIcon = win32::IconForDpi(setup.iconFile, 0, SM_CXSMICON, startDpi);
    }

    // The client area has the given size; the frame comes on top of it.
    RECT frame{0, 0, setup.clientWidth, setup.clientHeight};
    win32::AdjustFrameForDpi(frame, win32::MainWindowStyle, win32::MainWindowExStyle, startDpi);

    HWND window = nullptr;
    if (win32::RegisterMainWindowClass()) {
        window = CreateWindowExW(win32::MainWindowExStyle, win32::MainWindowClass,
                                 win32::Widen(setup.title).c_str(), win32::MainWindowStyle, setup.x,
                                 setup.y, frame.right - frame.left, frame.bottom - frame.top,
                                 nullptr, nullptr, toolkit.instance, nullptr);
    }
    if (window == nullptr) {
        win32::FreeWindowResources();
        toolkit = win32::Toolkit{};
        return false;
    }
    toolkit.mainWindow = window;
    toolkit.dpi = win32::DpiOfWindow(window);
    win32::MakeFontForDpi(toolkit.dpi);
    if (toolkit.dpi != startDpi)
        win32::SetIconsForDpi();
    toolkit.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    toolkit.showRecorderMessage = RegisterWindowMessageW(win32::ShowRecorderMessageName);
    win32::RegisterPowerNotifications(window);
    if (setup.visible) {
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    return true;
}

void InstallWindowCallback(WindowCallback callback) {
    toolkit.callback = std::move(callback);
}

int WindowDpi() {
    return toolkit.mainWindow != nullptr ? toolkit.dpi : win32::SystemDpi();
}

void FitMainWindow(int clientWidth, int clientHeight) {
    if (toolkit.mainWindow == nullptr)
        return;
    // The frame as it stands: Windows has already drawn it for the new scale.
    RECT outer;
    RECT client;
    GetWindowRect(toolkit.mainWindow, &outer);
    GetClientRect(toolkit.mainWindow, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(toolkit.mainWindow, nullptr, 0, 0, clientWidth + frameWidth,
                 clientHeight + frameHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The status bar docks itself to the new bottom edge.
    if (toolkit.statusBar != nullptr)
        SendMessageW(toolkit.statusBar, WM_SIZE, 0, 0);
}

bool IsMainWindowVisible() {
    // Windows+D and Windows+M minimise without a system command, and
    // IsWindowVisible stays true for a minimised window.
    return toolkit.mainWindow != nullptr && IsWindowVisible(toolkit.mainWindow) != FALSE &&
           IsIconic(toolkit.mainWindow) == FALSE;
}

void ShowMainWindow() {
    // SW_SHOW would leave a minimised window minimised.
    if (toolkit.mainWindow != nullptr)
        ShowWindow(toolkit.mainWindow, IsIconic(toolkit.mainWindow) ? SW_RESTORE : SW_SHOW);
}

void HideMainWindow() {
    if (toolkit.mainWindow != nullptr)
        ShowWindow(toolkit.mainWindow, SW_HIDE);
}

void BringMainWindowToFront() {
    if (toolkit.mainWindow == nullptr)
        return;
    SetForegroundWindow(toolkit.mainWindow);
    BringWindowToTop(toolkit.mainWindow);
}

bool CreateStatusBar(std::string_view text) {
    if (toolkit.mainWindow == nullptr || toolkit.statusBar != nullptr)
        return false;
    // Without SBARS_SIZEGRIP, and the frame has no sizing border that would add one.
    toolkit.statusBar = CreateWindowExW(
        0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, toolkit.mainWindow,
        reinterpret_cast<HMENU>(win32::StatusBarId), toolkit.instance, nullptr);
    if (toolkit.statusBar == nullptr)
        return false;
    SendMessageW(toolkit.statusBar, WM_SETFONT, reinterpret_cast<WPARAM>(toolkit.font), FALSE);
    int partEdges[] = {-1};
    SendMessageW(toolkit.statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(partEdges));
    SetStatusText(text);
    return true;
}

void SetStatusText(std::string_view text) {
    if (toolkit.statusBar == nullptr)
        return;
    const std::wstring wide = win32::Widen(text);
    SendMessageW(toolkit.statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

bool AddNotificationIcon(const std::filesystem::path& iconFile, int iconIndex) {
    if (toolkit.mainWindow == nullptr || toolkit.iconPresent)
        return false;
    toolkit.notificationIconFile = iconFile;
    toolkit.notificationIconIndex = iconIndex;
    HICON icon = win32::NotificationIconForDpi();
    if (icon == nullptr)
        return false;
    toolkit.notificationIcon = icon;
    toolkit.tooltip.clear();
    if (!win32::AddIconToShell()) {
        DestroyIcon(icon);
        toolkit.notificationIcon = nullptr;
        return false;
    }
    toolkit.iconPresent = true;
    return true;
}

void SetNotificationTooltip(std::string_view text) {
    if (!toolkit.iconPresent)
        return;
    toolkit.tooltip = win32::Widen(text).substr(0, win32::TooltipLength);
    NOTIFYICONDATAW data = win32::IconData();
    data.uFlags = NIF_TIP;
    toolkit.tooltip.copy(data.szTip, win32::TooltipLength);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

bool NotificationIconExists() {
    return toolkit.iconPresent;
}

void RemoveNotificationIcon() {
    if (!toolkit.iconPresent)
        return;
    NOTIFYICONDATAW data = win32::IconData();
    Shell_NotifyIconW(NIM_DELETE, &data);
    win32::ForgetNotificationIcon();
}

Event WaitForEvent() {
    while (toolkit.events.empty()) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            return Event{};
        // Tab and arrow keys move between the controls as in a dialog.
        if (toolkit.mainWindow != nullptr && IsDialogMessageW(toolkit.mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    const Event event = toolkit.events.front();
    toolkit.events.pop_front();
    return event;
}

void ReleaseToolkit() {
    // Nothing of the program runs while the window goes.
    toolkit.callback = nullptr;
    win32::StopAllTimers();
    RemoveNotificationIcon();
    win32::UnregisterPowerNotifications();
    if (toolkit.mainWindow != nullptr)
        DestroyWindow(toolkit.mainWindow);
    win32::ReleaseControls();
    win32::FreeWindowResources();
    toolkit = win32::Toolkit{};
}

} // namespace lumidor::platform
