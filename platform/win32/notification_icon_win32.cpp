// Implemented: the notification icon of platform/toolkit.h: Shell_NotifyIconW
// with the program file's icon at the window's scale, version 4 of the
// notification area where it takes it, a tooltip of several lines, giving it
// again to a taskbar created anew, and its menu. Lacking: balloon
// notifications, more than one icon, menus with submenus or check marks.
#include "platform/win32/long_path_win32.h"
#include "platform/win32/scale_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <shellapi.h>

#include <iterator>

namespace lumidor::win32 {
namespace {

// What a notification area shows of a tooltip where it does not speak version 4.
constexpr std::size_t OlderTooltipLength = 63;

NOTIFYICONDATAW IconData() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = State().mainWindow;
    data.uID = 0;
    return data;
}

// The tooltip as the notification area shows it: cut, and never inside a
// pair of UTF-16 units that make one character.
std::wstring ShownTooltip() {
    const std::size_t length =
        State().iconVersion4 ? platform::NotificationTooltipLength : OlderTooltipLength;
    std::wstring shown = State().tooltip.substr(0, length);
    if (shown.size() < State().tooltip.size() && !shown.empty() && IS_HIGH_SURROGATE(shown.back()))
        shown.pop_back();
    return shown;
}

void SendTooltip() {
    NOTIFYICONDATAW data = IconData();
    // Version 4 shows the standard tooltip only when asked to.
    data.uFlags = NIF_TIP | NIF_SHOWTIP;
    const std::wstring shown = ShownTooltip();
    shown.copy(data.szTip, std::size(data.szTip) - 1);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

bool AddIconToShell() {
    NOTIFYICONDATAW data = IconData();
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = NotificationIconMessage;
    data.hIcon = State().notificationIcon;
    // An add that timed out may have been taken all the same, and an icon the
    // shell still holds refuses a second add: the shell changes only an icon
    // it holds.
    if (!Shell_NotifyIconW(NIM_ADD, &data) && !Shell_NotifyIconW(NIM_MODIFY, &data))
        return false;
    // Asked at every add: a taskbar created anew knows nothing of the icon.
    data.uVersion = NOTIFYICON_VERSION_4;
    State().iconVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    if (!State().tooltip.empty())
        SendTooltip();
    return true;
}

void ForgetNotificationIcon() {
    if (State().notificationIcon != nullptr)
        DestroyIcon(State().notificationIcon);
    State().notificationIcon = nullptr;
    State().tooltip.clear();
    State().iconPresent = false;
    State().iconVersion4 = false;
}

HICON NotificationIconForDpi() {
    HICON icon = IconForDpi(State().notificationIconFile, State().notificationIconIndex,
                            SM_CXSMICON, State().dpi);
    if (icon == nullptr)
        ExtractIconExW(ShortEnoughPath(State().notificationIconFile)
                           .value_or(FileSystemPath(State().notificationIconFile))
                           .c_str(),
                       State().notificationIconIndex, nullptr, &icon, 1);
    return icon;
}

} // namespace

void GiveIconToNewTaskbar() {
    // Explorer's new notification area holds no icon: the one the program
    // has is given again, and one it cannot take is forgotten, for the
    // program to ask for anew.
    if (State().iconPresent && !AddIconToShell())
        ForgetNotificationIcon();
}

void SetNotificationIconForDpi() {
    if (!State().iconPresent)
        return;
    HICON icon = NotificationIconForDpi();
    if (icon == nullptr)
        return;
    NOTIFYICONDATAW data = IconData();
    data.uFlags = NIF_ICON;
    data.hIcon = icon;
    Shell_NotifyIconW(NIM_MODIFY, &data);
    DestroyIcon(State().notificationIcon);
    State().notificationIcon = icon;
}

} // namespace lumidor::win32

namespace lumidor::platform {

using win32::State;

bool AddNotificationIcon(const std::filesystem::path& iconFile, int iconIndex) {
    if (State().mainWindow == nullptr || State().iconPresent)
        return false;
    State().notificationIconFile = iconFile;
    State().notificationIconIndex = iconIndex;
    HICON icon = win32::NotificationIconForDpi();
    if (icon == nullptr)
        return false;
    State().notificationIcon = icon;
    State().tooltip.clear();
    if (!win32::AddIconToShell()) {
        DestroyIcon(icon);
        State().notificationIcon = nullptr;
        return false;
    }
    State().iconPresent = true;
    return true;
}

void SetNotificationTooltip(std::string_view text) {
    if (!State().iconPresent)
        return;
    State().tooltip = win32::Widen(text);
    win32::SendTooltip();
}

bool NotificationIconExists() {
    return State().iconPresent;
}

void RemoveNotificationIcon() {
    if (!State().iconPresent)
        return;
    NOTIFYICONDATAW data = win32::IconData();
    Shell_NotifyIconW(NIM_DELETE, &data);
    win32::ForgetNotificationIcon();
}

namespace {

// A menu shows "&" as the mark of an access key; "&&" shows it.
std::wstring MenuText(std::string_view text) {
    std::wstring shown;
    for (wchar_t character : win32::Widen(text)) {
        if (character == L'&')
            shown += L'&';
        shown += character;
    }
    return shown;
}

} // namespace

std::optional<int> ShowIconMenu(const std::vector<MenuEntry>& entries, ScreenPoint anchor) {
    HWND window = State().mainWindow;
    if (window == nullptr || entries.empty())
        return std::nullopt;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return std::nullopt;
    // An entry's command is its index + 1: 0 is the menu closed without a choice.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const UINT_PTR command = index + 1;
        if (entries[index].text.empty())
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, command, MenuText(entries[index].text).c_str());
        if (entries[index].isDefault)
            SetMenuDefaultItem(menu, static_cast<UINT>(command), FALSE);
    }
    // As Windows asks of a notification icon's menu: its owner is the
    // foreground window while it is open, or a click elsewhere would not close
    // it; and a message posted after it, or the next menu would close at once.
    SetForegroundWindow(window);
    UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
    flags |= GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    const BOOL chosen = TrackPopupMenuEx(menu, flags, anchor.x, anchor.y, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
    if (chosen <= 0 || static_cast<std::size_t>(chosen) > entries.size())
        return std::nullopt;
    return chosen - 1;
}

} // namespace lumidor::platform
