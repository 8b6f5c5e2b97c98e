// Implemented: the scale queries of scale_win32.h. Lacking: nothing the
// program uses.
#include "platform/win32/scale_win32.h"

#include "platform/scale.h"
#include "platform/win32/system_dlls_win32.h"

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
    HICON icon = nullptr;
    if (PrivateExtractIconsW(file.c_str(), index, size, size, &icon, nullptr, 1, 0) != 1)
        return nullptr;
    return icon; // nullptr where the file holds no icon of that index
}

} // namespace lumidor::win32
