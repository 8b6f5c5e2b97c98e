// Implemented: the scale queries of scale_win32.h. Lacking: nothing the
// program uses.
#include "platform/win32/scale_win32.h"

#include "platform/scale.h"
#include "platform/win32/long_path_win32.h"
#include "platform/win32/system_dlls_win32.h"

#include <optional>
#include <string>

namespace lumidor::win32 {
int SystemDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return platform::BaseDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : platform::BaseDpi;
}

int DpiOfWindow(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow =
        SystemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return SystemDpi();
}

void AdjustFrameForDpi(RECT& rectangle, DWORD style, DWORD exStyle, int dpi) {
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust =
        SystemFunction<AdjustFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    if (adjust == nullptr || !adjust(&rectangle, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rectangle, style, FALSE, exStyle);
}

int SystemMetricForDpi(int metric, int dpi) {
    using MetricFunction = int(WINAPI*)(int, UINT);
    static const auto forDpi =
        SystemFunction<MetricFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    if (forDpi != nullptr)
        return forDpi(metric, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(metric), dpi, SystemDpi());
}

HICON IconForDpi(const std::filesystem::path& file, int index, int sizeMetric, int dpi) {
    const int size = SystemMetricForDpi(sizeMetric, dpi);
    // A program folder deeper than MAX_PATH: the extended form, and where the
    // icon reader takes no path that long in any form, the short form.
    const std::optional<std::wstring> shortForm = ShortEnoughPath(file);
    for (const std::wstring& path : {FileSystemPath(file), shortForm.value_or(L"")}) {
        HICON icon = nullptr;
        if (!path.empty() &&
            PrivateExtractIconsW(path.c_str(), index, size, size, &icon, nullptr, 1, 0) == 1 &&
            icon != nullptr)
            return icon;
    }
    return nullptr; // also where the file holds no icon of that index
}

} // namespace lumidor::win32
