// Implemented: the notification icon of platform/toolkit.h: Shell_NotifyIconW
// with the program file's icon at the window's scale, its tooltip, and giving
// it again to a taskbar created anew. Lacking: balloon notifications, more
// than one icon.
#include "platform/win32/long_path_win32.h"
#include "platform/win32/scale_win32.h"
#include "platform/win32/text_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <shellapi.h>

namespace lumidor::win32 {
namespace {

// Tooltips of the notification area hold at most this many characters.
constexpr std::size_t TooltipLength = 63;

NOTIFYICONDATAW IconData() {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = State().mainWindow;
    data.uID = 0;
    return data;
}

bool AddIconToShell() {
    NOTIFYICONDATAW data = IconData();
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    data.uCallbackMessage = NotificationIconMessage;
    data.hIcon = State().notificationIcon;
    if (!State().tooltip.empty()) {
        data.uFlags |= NIF_TIP;
        State().tooltip.copy(data.szTip, TooltipLength);
    }
    if (Shell_NotifyIconW(NIM_ADD, &data))
        return true;
    // An add that timed out may have been taken all the same, and an icon the
    // shell still holds refuses a second add: the shell changes only an icon
    // it holds.
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void ForgetNotificationIcon() {
    if (State().notificationIcon != nullptr)
        DestroyIcon(State().notificationIcon);
    State().notificationIcon = nullptr;
    State().tooltip.clear();
    State().iconPresent = false;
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
    State().tooltip = win32::Widen(text).substr(0, win32::TooltipLength);
    NOTIFYICONDATAW data = win32::IconData();
    data.uFlags = NIF_TIP;
    State().tooltip.copy(data.szTip, win32::TooltipLength);
    Shell_NotifyIconW(NIM_MODIFY, &data);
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

} // namespace lumidor::platform
