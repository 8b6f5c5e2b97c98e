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

std::optional<std::wstring> ShortEnoughPath(const std::filesystem::path& path) {
    if (path.native().size() < MAX_PATH)
        return path.native();
    const std::wstring extended = FileSystemPath(path);
    const DWORD needed = GetShortPathNameW(extended.c_str(), nullptr, 0);
    if (needed == 0)
        return std::nullopt;
    std::wstring shortForm(needed, L'\0');
    const DWORD length = GetShortPathNameW(extended.c_str(), shortForm.data(), needed);
    if (length == 0 || length >= needed)
        return std::nullopt;
    shortForm.resize(length);
    // The plain form: the one every function takes below MAX_PATH.
    if (shortForm.starts_with(ExtendedSharePrefix))
        shortForm = std::wstring(SharePrefix) + shortForm.substr(ExtendedSharePrefix.size());
    else if (shortForm.starts_with(ExtendedPrefix))
        shortForm.erase(0, ExtendedPrefix.size());
    if (shortForm.size() >= MAX_PATH)
        return std::nullopt;
    return shortForm;
}

} // namespace lumidor::win32
