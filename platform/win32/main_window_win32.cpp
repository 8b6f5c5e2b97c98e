// Implemented: the main window of platform/toolkit.h (a fixed frame at the
// display's scale, its visibility, the status bar), the system event handler,
// the event queue with its message pump, and the release of the whole
// toolkit. Its procedure is window_procedure_win32.cpp. Lacking: a second
// main window.
#include "platform/win32/scale_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <commctrl.h>

namespace lumidor::win32 {
namespace {

constexpr DWORD MainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD MainWindowExStyle = WS_EX_CONTROLPARENT;

Toolkit toolkit;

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

void FreeWindowResources() {
    FreeScaledResources();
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

platform::SystemAnswer RaiseSystemEvent(const platform::SystemEvent& event) {
    if (!toolkit.systemEventHandler)
        return platform::SystemAnswer::AsUsual;
    // A copy: the handler may install another one while it runs.
    const platform::SystemEventHandler handler = toolkit.systemEventHandler;
    return handler(event);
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

void InstallSystemEventHandler(SystemEventHandler handler) {
    toolkit.systemEventHandler = std::move(handler);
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

void CloseMainWindow() {
    // As the close button's WM_SYSCOMMAND does once it is let through.
    if (toolkit.mainWindow != nullptr)
        SendMessageW(toolkit.mainWindow, WM_CLOSE, 0, 0);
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

void EndEventLoop() {
    // WaitForEvent takes GetMessage's end for the close event.
    PostQuitMessage(0);
}

void ReleaseToolkit() {
    // Nothing of the program runs while the window goes.
    toolkit.systemEventHandler = nullptr;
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
