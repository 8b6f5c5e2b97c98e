// Implemented: the StartupApproved values of the current user's Startup folder
// in the registry, read and removed; nothing is ever written there.
#include "platform/startup_approval.h"
#include "platform/win32/text_win32.h"

#include <windows.h>

#include <string>

namespace lumidor::platform {
namespace {

constexpr wchar_t StartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\StartupFolder";
// The value may grow between asking for its size and reading it.
constexpr int ReadAttempts = 3;

} // namespace

// Gives the value's bytes; nullopt when the key cannot be opened, the value is missing or not
// REG_BINARY, or it keeps growing through all three reads.
std::optional<std::vector<std::uint8_t>> StartupApprovalOf(std::string_view itemName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, StartupApprovedKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring name = win32::Widen(itemName);
    std::optional<std::vector<std::uint8_t>> bytes;
    for (int attempt = 0; attempt < ReadAttempts && !bytes; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            type != REG_BINARY)
            break;
        // Sized by the first query; if the value grew in between, the second query answers
        // ERROR_MORE_DATA and the loop asks for the size again.
        std::vector<std::uint8_t> read(size);
        const LSTATUS status =
            RegQueryValueExW(key, name.c_str(), nullptr, &type, read.data(), &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS || type != REG_BINARY)
            break;
        // The value may have shrunk meanwhile: size now counts the bytes written, so a buffer of
        // 12 for a value of 8 becomes 8 long.
        read.resize(size);
        bytes = std::move(read);
    }
    RegCloseKey(key);
    return bytes;
}

bool RemoveStartupApproval(std::string_view itemName) {
    HKEY key = nullptr;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, StartupApprovedKey, 0, KEY_SET_VALUE, &key);
    // No key means no value to remove, which counts as success.
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;
    if (opened != ERROR_SUCCESS)
        return false;
    const LSTATUS removed = RegDeleteValueW(key, win32::Widen(itemName).c_str());
    RegCloseKey(key);
    // A value already gone counts as removed, so a second removal also succeeds.
    return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

} // namespace lumidor::platform
