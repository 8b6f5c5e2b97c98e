// Implemented: the DLL search of the process limited to System32, and DLLs
// loaded from there by name at run time.
#include "platform/win32/system_dlls_win32.h"
#include "platform/system_dlls.h"

#include <windows.h>

namespace lumidor {

namespace win32 {

HMODULE SystemLibrary(const wchar_t* name) {
    // Never freed: what it gives stays in use for the whole run.
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace win32

namespace platform {

void LoadDllsOnlyFromSystem() {
    // Windows 7 has the call only with its security update: asked for by name,
    // so that the program still starts without it.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefaultDirectories != nullptr)
        setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Without it at least the working folder leaves the search: the start
    // through the Startup shortcut may have any.
    SetDllDirectoryW(L"");
}

} // namespace platform
} // namespace lumidor
