// DLLs that are not among Windows' known DLLs are never imported by the program
// file: the loader would look for them beside the program first. They are
// loaded here at run time, from the system folder only.
#pragma once

#include <windows.h>

namespace lumidor::win32 {

// The DLL of this name from the system folder, kept loaded for the whole
// run; nullptr when the system has none.
HMODULE SystemLibrary(const wchar_t* name);

// A function of a DLL of the system folder, nullptr when the DLL or the
// function is missing: `SystemFunction<decltype(&F)>(L"x.dll", "F")`.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = SystemLibrary(library);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace lumidor::win32
