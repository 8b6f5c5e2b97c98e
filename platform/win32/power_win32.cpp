// Suspend and resume messages for the main window on computers with modern
// standby, where Windows sends them only to windows registered for them.
// RegisterSuspendResumeNotification exists from Windows 8 on; it is looked up
// at run time so that older Windows still starts the program.
#include "platform/win32/toolkit_win32.h"

namespace lumidor::win32 {
namespace {

using RegisterFunction = HPOWERNOTIFY(WINAPI*)(HANDLE recipient, DWORD flags);
using UnregisterFunction = BOOL(WINAPI*)(HPOWERNOTIFY notification);

HPOWERNOTIFY registration = nullptr;

// A function of user32 by name, or null where this Windows lacks it.
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    // Through a plain function pointer: the types of the two differ by design.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

} // namespace

void RegisterPowerNotifications(HWND window) {
    if (registration != nullptr)
        return;
    if (const auto registerFor =
            User32Function<RegisterFunction>("RegisterSuspendResumeNotification"))
        registration = registerFor(window, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void UnregisterPowerNotifications() {
    if (registration == nullptr)
        return;
    if (const auto unregister =
            User32Function<UnregisterFunction>("UnregisterSuspendResumeNotification"))
        unregister(registration);
    registration = nullptr;
}

bool PowerNotificationsRegistered() {
    return registration != nullptr;
}

} // namespace lumidor::win32
