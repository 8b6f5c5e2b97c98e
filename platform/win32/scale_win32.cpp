// Implemented: the scale queries of scale_win32.h. Lacking: nothing the
// program uses.
#include "platform/win32/scale_win32.h"

#include "platform/scale.h"

namespace lumidor::win32 {
namespace {

// The function of user32 by this name, or nullptr where this Windows lacks it.
template <typename Function>
Function FromUser32(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

} // namespace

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
    static const auto getDpiForWindow = FromUser32<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return SystemDpi();
}

void AdjustFrameForDpi(RECT& rectangle, DWORD style, DWORD exStyle, int dpi) {
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = FromUser32<AdjustFunction>("AdjustWindowRectExForDpi");
    if (adjust == nullptr || !adjust(&rectangle, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rectangle, style, FALSE, exStyle);
}

int SystemMetricForDpi(int metric, int dpi) {
    using MetricFunction = int(WINAPI*)(int, UINT);
    static const auto forDpi = FromUser32<MetricFunction>("GetSystemMetricsForDpi");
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
