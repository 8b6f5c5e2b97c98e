// Implemented: the claim of a data folder as the file Recorder.lock in it, held
// open without sharing for as long as the claim lasts. Only who may write the
// folder can make or open that file; the system closes it when the process
// ends, however it ends, so a crash or a kill leaves nothing claimed; and a
// copy on another computer that reaches the folder through a share sees it
// held as well. The file itself stays, empty: only its being open counts. The
// request to show the claimer's window goes to every Lumidor main window of
// this desktop; the claimer answers it, and so does a recorder that awaits the
// claim while something else holds the file. Lacking: a claimer on another user's desktop or on
// another computer cannot be reached with that request.
#include "platform/recorder_claim.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/toolkit_win32.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace lumidor::win32 {
namespace {

struct Claim {
    HANDLE lock = INVALID_HANDLE_VALUE;
    std::uint32_t tag = 0;
    // The folder whose claim this process awaits, by its tag, while another
    // process holds the lock file; 0 for none.
    std::uint32_t awaitedTag = 0;
};

Claim claim;

constexpr wchar_t LockFileName[] = L"Recorder.lock";
// How often a start looks again at a lock file that another process holds.
constexpr DWORD LockRetryInterval = 50;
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
    HANDLE opened = CreateFileW(FileSystemPath(folder).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

// Write access: only who may change the data may claim it. No sharing: any
// other open of the file fails while this one lasts.
HANDLE OpenLockFile(const std::filesystem::path& dataFolder) {
    return CreateFileW(FileSystemPath(dataFolder / LockFileName).c_str(),
                       GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

} // namespace

bool HoldsRecorderClaim(WPARAM folderTag) {
    if (claim.lock != INVALID_HANDLE_VALUE)
        return claim.tag == folderTag;
    return claim.awaitedTag != 0 && claim.awaitedTag == folderTag;
}

} // namespace lumidor::win32

namespace lumidor::platform {

using win32::claim;

RecorderClaim ClaimRecorder(const std::filesystem::path& dataFolder,
                            std::chrono::milliseconds patience) {
    if (claim.lock != INVALID_HANDLE_VALUE)
        return RecorderClaim::Taken;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(patience.count());
    for (;;) {
        HANDLE lock = win32::OpenLockFile(dataFolder);
        if (lock != INVALID_HANDLE_VALUE) {
            claim = {lock, win32::TagOf(win32::FolderKey(dataFolder)), 0};
            return RecorderClaim::Taken;
        }
        // Anything but another open of the file (a folder that cannot be
        // written or is missing, a folder in the file's place) says nothing
        // about another recorder.
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return RecorderClaim::Unavailable;
        if (GetTickCount64() >= deadline)
            return RecorderClaim::HeldElsewhere;
        Sleep(win32::LockRetryInterval);
    }
}

void ReleaseRecorderClaim() {
    if (claim.lock == INVALID_HANDLE_VALUE)
        return;
    CloseHandle(claim.lock);
    claim = {};
}

void AwaitRecorderClaim(const std::filesystem::path& dataFolder) {
    if (claim.lock == INVALID_HANDLE_VALUE)
        claim.awaitedTag = win32::TagOf(win32::FolderKey(dataFolder));
}

std::filesystem::path RecorderClaimFile(const std::filesystem::path& dataFolder) {
    return dataFolder / win32::LockFileName;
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
