// The window toolkit on Win32, shared by its files:
//   main_window_win32.cpp       main window, status bar, the system event
//                               handler, the event queue and its message pump,
//                               release
//   window_procedure_win32.cpp  the main window's procedure: Windows' messages
//                               translated into the program's events
//   notification_icon_win32.cpp the notification icon and its menu
//   window_scale_win32.cpp      the window's font and icons at its scale
//   controls_win32.cpp  tab panel with one page window per tab, the numbered
//                       controls and their operations, control notifications
//   dialogs_win32.cpp   message boxes
//   folder_chooser_win32.cpp  the folder chooser
//   timer_win32.cpp     timers bound to no window
//   recorder_claim_win32.cpp  the claim of a data folder, and the request of
//                       another copy to show the claimer's window
//
// Implemented: everything of platform/toolkit.h. Common controls 6 (the
// manifest), pages with the tab's themed background, keyboard navigation
// between controls.
// Per-monitor DPI: the window's DPI, its font and icons follow the display;
// the program places the controls for it (PlaceControl). Lacking: a second
// main window, controls created after the window has been released.
#pragma once

#include "platform/toolkit.h"

#include <windows.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace lumidor::win32 {

struct ControlRecord {
    int number = 0;
    platform::ControlKind kind = platform::ControlKind::Label;
    int tab = 0;
    int width = 0;
    int height = 0;
    HWND window = nullptr;
    // Spin fields: the arrow buttons beside the number field.
    HWND upDown = nullptr;
    // Image views: the picture shown, owned here.
    HBITMAP bitmap = nullptr;
    int columns = 0;
};

struct Toolkit {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HFONT font = nullptr;
    bool ownFont = false;
    HICON windowIcon = nullptr;
    HICON windowSmallIcon = nullptr;
    // The icons of the window's scale, remade when it changes.
    std::filesystem::path iconFile;
    HICON scaledIcon = nullptr;
    HICON scaledSmallIcon = nullptr;
    int dpi = 96;
    platform::SystemEventHandler systemEventHandler;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus = nullptr;

    HWND statusBar = nullptr;

    bool iconPresent = false;
    // The notification area speaks version 4 with the icon: the callback
    // message carries the anchor point, a right click ends with
    // WM_CONTEXTMENU, and the tooltip holds 127 characters.
    bool iconVersion4 = false;
    HICON notificationIcon = nullptr;
    std::filesystem::path notificationIconFile;
    int notificationIconIndex = 0;
    std::wstring tooltip;
    // When the left button last did something on the icon, and when the last
    // selection came (GetTickCount64): a selection that closely follows
    // either belongs to the same click or key press.
    std::optional<ULONGLONG> lastLeftButton;
    std::optional<ULONGLONG> lastSelection;
    // Message boxes and folder choosers open now; the icon reports nothing
    // meanwhile.
    int dialogsOpen = 0;
    UINT taskbarCreatedMessage = 0;
    UINT showRecorderMessage = 0;

    HWND tabPanel = nullptr;
    std::vector<HWND> pages;
    std::vector<ControlRecord> controls;

    std::deque<platform::Event> events;
};

Toolkit& State();

inline constexpr wchar_t MainWindowClass[] = L"LumidorMainWindow";

// Control identifiers that are not control numbers.
inline constexpr int StatusBarId = 900;
inline constexpr int UpDownIdBase = 1000;
// The notification icon reports mouse actions with this message.
inline constexpr UINT NotificationIconMessage = WM_APP + 1;

// A modal dialog of the program, counted as open for as long as this lives.
class OpenDialog {
  public:
    OpenDialog() { ++State().dialogsOpen; }
    ~OpenDialog() { --State().dialogsOpen; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
};

void QueueControlEvent(int control, platform::ControlEventKind kind);
// The program's answer; AsUsual without a handler.
platform::SystemAnswer RaiseSystemEvent(const platform::SystemEvent& event);

// From window_procedure_win32.cpp.
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second);

// From notification_icon_win32.cpp: the icon given to a taskbar created anew,
// and made anew at the window's scale; the icon's menu is there too.
void GiveIconToNewTaskbar();
void SetNotificationIconForDpi();

// From window_scale_win32.cpp: the dialog font of the scale (the stock GUI
// font where it cannot be made), the title bar's and taskbar's icons at the
// window's scale, the move to a display of another scale, and freeing what
// they made.
void MakeFontForDpi(int dpi);
void SetIconsForDpi();
void AdoptDpi(int dpi, const RECT& suggested);
void FreeScaledResources();

// From controls_win32.cpp, for the main window's procedure.
void TranslateCommand(WPARAM first, LPARAM second);
LRESULT TranslateNotify(const NMHDR& header);
// Frees what the controls hold beyond their windows (pictures).
void ReleaseControls();
// Gives the status bar, the tab panel and every control the toolkit's font.
void SetFontOfControls();

// From power_win32.cpp: suspend and resume messages for the main window on
// computers with modern standby too, where this Windows can give them.
void RegisterPowerNotifications(HWND window);
void UnregisterPowerNotifications();
bool PowerNotificationsRegistered();

// From timer_win32.cpp.
void StopAllTimers();

// From recorder_claim_win32.cpp. Another copy asks the main window with this
// registered message, the claimed folder's tag as its first parameter, to show
// itself; a window that holds that claim answers ShowRecorderAnswer.
inline constexpr wchar_t ShowRecorderMessageName[] = L"Lumidor.ShowRecorder";
inline constexpr LRESULT ShowRecorderAnswer = 0x4C756D;
bool HoldsRecorderClaim(WPARAM folderTag);

} // namespace lumidor::win32
