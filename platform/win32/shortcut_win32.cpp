// Implemented: the Startup folder and shell links. Every text reaches the
// shell as UTF-16, so a path with any character, not only those of the ANSI
// code page, comes out right. A link holds paths of fewer than MAX_PATH
// characters: a deeper target, folder or icon file is given in its short
// (8.3) form, which names the same file. Lacking: links to a path that has no
// short form short enough.
#include "platform/shell.h"
#include "platform/win32/com_win32.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/text_win32.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

namespace lumidor::win32 {
namespace {

thread_local platform::ShellLinkFailure lastFailure = platform::ShellLinkFailure::Other;

bool Fail(platform::ShellLinkFailure why) {
    lastFailure = why;
    return false;
}

} // namespace
} // namespace lumidor::win32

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

ShellLinkFailure LastShellLinkFailure() {
    return win32::lastFailure;
}

bool SaveShellLink(const std::filesystem::path& shortcut, const ShellLink& link) {
    using win32::Fail;
    win32::lastFailure = ShellLinkFailure::Other;
    if (shortcut.empty())
        return Fail(ShellLinkFailure::Other);
    const std::optional<std::wstring> target = win32::ShortEnoughPath(link.target);
    const std::optional<std::wstring> workingFolder = win32::ShortEnoughPath(link.workingFolder);
    const std::optional<std::wstring> iconFile = win32::ShortEnoughPath(link.iconFile);
    if (!target || !workingFolder || !iconFile)
        return Fail(ShellLinkFailure::PathTooLong);

    const win32::ScopedComInit com(CoInitialize(nullptr), CoUninitialize);
    win32::ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.Receive())))
        return Fail(ShellLinkFailure::Other);
    // A property that is not taken would leave a link that starts the
    // program wrongly, or not at all.
    win32::ComPtr<IPersistFile> persistFile;
    if (FAILED(shellLink->SetPath(target->c_str())) ||
        FAILED(shellLink->SetArguments(win32::Widen(link.arguments).c_str())) ||
        FAILED(shellLink->SetWorkingDirectory(workingFolder->c_str())) ||
        FAILED(shellLink->SetDescription(win32::Widen(link.description).c_str())) ||
        FAILED(shellLink->SetShowCmd(link.showCommand)) ||
        FAILED(shellLink->SetHotkey(static_cast<WORD>(link.hotkey))) ||
        FAILED(shellLink->SetIconLocation(iconFile->c_str(), link.iconIndex)) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, persistFile.Receive())) ||
        FAILED(persistFile->Save(shortcut.c_str(), TRUE)))
        return Fail(ShellLinkFailure::Other);
    return true;
}

} // namespace lumidor::platform
