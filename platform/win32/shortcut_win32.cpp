// Implemented: the Startup folder and shell links. Every text reaches the
// shell as UTF-16, so a path with any character, not only those of the ANSI
// code page, comes out right.
#include "platform/shell.h"
#include "platform/win32/com_win32.h"
#include "platform/win32/text_win32.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace lumidor::platform {

std::filesystem::path StartupFolder() {
    LPITEMIDLIST received = nullptr;
    const HRESULT located = SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &received);
    const win32::CoTaskMemory<ITEMIDLIST> items(received);
    if (FAILED(located) || items == nullptr)
        return {};
    // SHGetPathFromIDListW writes at most MAX_PATH characters; the room is generous.
    wchar_t buffer[2048] = {};
    if (!SHGetPathFromIDListW(items.get(), buffer) || buffer[0] == L'\0')
        return {};
    return std::filesystem::path(buffer);
}

bool SaveShellLink(const std::filesystem::path& shortcut, const ShellLink& link) {
    if (shortcut.empty())
        return false;
    const win32::ScopedComInit com(CoInitialize(nullptr), CoUninitialize);
    win32::ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.Receive())))
        return false;
    shellLink->SetPath(link.target.c_str());
    shellLink->SetArguments(win32::Widen(link.arguments).c_str());
    shellLink->SetWorkingDirectory(link.workingFolder.c_str());
    shellLink->SetDescription(win32::Widen(link.description).c_str());
    shellLink->SetShowCmd(link.showCommand);
    shellLink->SetHotkey(static_cast<WORD>(link.hotkey));
    shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex);
    win32::ComPtr<IPersistFile> persistFile;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, persistFile.Receive())))
        return false;
    return SUCCEEDED(persistFile->Save(shortcut.c_str(), TRUE));
}

} // namespace lumidor::platform
