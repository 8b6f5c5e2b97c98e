#include "platform/win32/long_path_win32.h"

#include <windows.h>

#include <algorithm>

namespace lumidor::win32 {
namespace {

// Shorter full paths work everywhere, also as a folder to be created, which
// must leave room for a file name of 8.3 characters.
constexpr std::size_t LongPathFrom = MAX_PATH - 12 - 1;

constexpr std::wstring_view ExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view ExtendedSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view DevicePrefix = L"\\\\.\\";
constexpr std::wstring_view SharePrefix = L"\\\\";

std::wstring FullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    return full;
}

} // namespace

std::wstring FileSystemPath(const std::filesystem::path& path) {
    std::wstring text = path.native();
    if (text.starts_with(ExtendedPrefix)) {
        // Given whole by the caller; only its separators need mending.
        std::replace(text.begin() + ExtendedPrefix.size(), text.end(), L'/', L'\\');
        return text;
    }
    if (text.empty() || text.starts_with(DevicePrefix))
        return text;
    // Also a short relative path may be long once the working folder is before it.
    std::wstring full = FullPath(text);
    if (full.size() < LongPathFrom)
        return text;
    // Where the system could not make it full, the path is taken as given,
    // but the extended form still needs backslashes.
    std::replace(full.begin(), full.end(), L'/', L'\\');
    if (full.starts_with(SharePrefix))
        return std::wstring(ExtendedSharePrefix) + full.substr(SharePrefix.size());
    return std::wstring(ExtendedPrefix) + full;
}

} // namespace lumidor::win32
