// Suspend and resume messages for the main window on computers with modern
// standby, where Windows sends them only to windows registered for them.
// RegisterSuspendResumeNotification exists from Windows 8 on; it is looked up
// at run time so that older Windows still starts the program.
#include "platform/win32/system_dlls_win32.h"
#include "platform/win32/toolkit_win32.h"

namespace lumidor::win32 {
namespace {

using RegisterFunction = HPOWERNOTIFY(WINAPI*)(HANDLE recipient, DWORD flags);
using UnregisterFunction = BOOL(WINAPI*)(HPOWERNOTIFY notification);

HPOWERNOTIFY registration = nullptr;

} // namespace

void RegisterPowerNotifications(HWND window) {
    if (registration != nullptr)
        return;
    if (const auto registerFor =
            SystemFunction<RegisterFunction>(L"user32.dll", "RegisterSuspendResumeNotification"))
        registration = registerFor(window, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void UnregisterPowerNotifications() {
    if (registration == nullptr)
        return;
    if (const auto unregister = SystemFunction<UnregisterFunction>(
            L"user32.dll", "UnregisterSuspendResumeNotification"))
        unregister(registration);
    registration = nullptr;
}

bool PowerNotificationsRegistered() {
    return registration != nullptr;
}

} // namespace lumidor::win32
