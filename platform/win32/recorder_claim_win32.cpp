// Implemented: the claim of a data folder as a named mutex in the global
// namespace, which every user and logon session of the machine shares; the
// system abandons a mutex whose owner ends without giving it up, so a crash or
// a kill leaves nothing claimed. The request to show the claimer's window goes
// to every Lumidor main window of this desktop. Lacking: a claimer on another
// user's desktop cannot be reached with that request.
#include "platform/recorder_claim.h"
#include "platform/win32/toolkit_win32.h"

#include <sddl.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace lumidor::win32 {
namespace {

struct Claim {
    HANDLE mutex = nullptr;
    std::uint32_t tag = 0;
};

Claim claim;

// Waiting and giving back are all another copy may do with the mutex; the
// second user's copy must be able to do both.
constexpr wchar_t EveryoneMayWaitAndRelease[] = L"D:(A;;0x00100001;;;WD)";
constexpr DWORD WaitAndRelease = SYNCHRONIZE | MUTEX_MODIFY_STATE;
constexpr DWORD ShowRequestTimeout = 5000;

std::wstring Hex(unsigned long long value, int digits) {
    wchar_t text[24] = {};
    std::swprintf(text, 24, L"%0*llX", digits, value);
    return text;
}

// The data folder as the file system knows it, so every spelling of one folder
// (letter case, a short name, a mapped drive) gives the same key: its volume's
// serial number and its file index. A folder that cannot be opened is named by
// its full path in upper case, hashed.
std::wstring FolderKey(const std::filesystem::path& folder) {
    HANDLE opened =
        CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = GetFileInformationByHandle(opened, &info) != 0;
        CloseHandle(opened);
        if (known)
            return Hex(info.dwVolumeSerialNumber, 8) + L"-" + Hex(info.nFileIndexHigh, 8) +
                   Hex(info.nFileIndexLow, 8);
    }
    std::wstring path = folder.wstring();
    if (const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr)) {
        std::wstring full(length, L'\0');
        full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
        path = full;
    }
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (wchar_t c : path) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    return L"P" + Hex(hash, 16);
}

// What the show request carries to tell the folder: the key, hashed to fit a
// message parameter.
std::uint32_t TagOf(const std::wstring& key) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (wchar_t c : key) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

HANDLE OpenOrCreateMutex(const std::wstring& name) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(EveryoneMayWaitAndRelease,
                                                             SDDL_REVISION_1, &descriptor, nullptr))
        attributes.lpSecurityDescriptor = descriptor;
    HANDLE mutex = CreateMutexExW(&attributes, name.c_str(), 0, WaitAndRelease);
    const DWORD error = GetLastError();
    if (descriptor != nullptr)
        LocalFree(descriptor);
    SetLastError(error);
    return mutex;
}

} // namespace

bool HoldsRecorderClaim(WPARAM folderTag) {
    return claim.mutex != nullptr && claim.tag == folderTag;
}

} // namespace lumidor::win32

namespace lumidor::platform {

using win32::claim;

RecorderClaim ClaimRecorder(const std::filesystem::path& dataFolder,
                            std::chrono::milliseconds patience) {
    if (claim.mutex != nullptr)
        return RecorderClaim::Taken;
    const std::wstring key = win32::FolderKey(dataFolder);
    const std::wstring name = L"Lumidor.Recorder." + key;
    // Global: a copy of another logon session must see the claim too.
    HANDLE mutex = win32::OpenOrCreateMutex(L"Global\\" + name);
    if (mutex == nullptr && GetLastError() != ERROR_ACCESS_DENIED)
        // A session without the global namespace keeps its claims to itself.
        mutex = win32::OpenOrCreateMutex(name);
    if (mutex == nullptr)
        // A mutex of that name that this user may not wait on: someone else's.
        return GetLastError() == ERROR_ACCESS_DENIED ? RecorderClaim::HeldElsewhere
                                                     : RecorderClaim::Unavailable;

    switch (WaitForSingleObject(mutex, static_cast<DWORD>(patience.count()))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // its last holder ended without giving it up
        claim = {mutex, win32::TagOf(key)};
        return RecorderClaim::Taken;
    case WAIT_TIMEOUT:
        CloseHandle(mutex);
        return RecorderClaim::HeldElsewhere;
    default:
        CloseHandle(mutex);
        return RecorderClaim::Unavailable;
    }
}

void ReleaseRecorderClaim() {
    if (claim.mutex == nullptr)
        return;
    ReleaseMutex(claim.mutex);
    CloseHandle(claim.mutex);
    claim = {};
}

bool ShowRunningRecorder(const std::filesystem::path& dataFolder) {
    struct Request {
        UINT message;
        WPARAM tag;
        bool shown;
    } request{RegisterWindowMessageW(win32::ShowRecorderMessageName),
              win32::TagOf(win32::FolderKey(dataFolder)), false};
    if (request.message == 0)
        return false;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& request = *reinterpret_cast<Request*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (std::wcscmp(name, win32::MainWindowClass) != 0 || process == GetCurrentProcessId())
                return TRUE;
            // The user just started this copy, so it may hand the foreground on;
            // the holder takes it once it has seen the request.
            AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(window, request.message, request.tag, 0,
                                    SMTO_ABORTIFHUNG | SMTO_BLOCK, win32::ShowRequestTimeout,
                                    &answer) &&
                static_cast<LRESULT>(answer) == win32::ShowRecorderAnswer) {
                request.shown = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&request));
    return request.shown;
}

} // namespace lumidor::platform
