// The display scale on Win32: the dots per inch of the primary display and
// of a window, frames and system metrics at a scale, and icons of the size a
// scale asks for. The per-monitor functions of Windows 10 are looked up at
// run time; without them the primary display's scale serves.
#pragma once

#include <windows.h>

#include <filesystem>

namespace lumidor::win32 {

int SystemDpi();
int DpiOfWindow(HWND window);
// The window rectangle around a client rectangle, with the frame at the scale.
void AdjustFrameForDpi(RECT& rectangle, DWORD style, DWORD exStyle, int dpi);
int SystemMetricForDpi(int metric, int dpi);
// The file's icon of this index at the size of the metric (SM_CXICON or
// SM_CXSMICON) at the scale, drawn from the nearest size the file holds;
// nullptr when the file has none.
HICON IconForDpi(const std::filesystem::path& file, int index, int sizeMetric, int dpi);

} // namespace lumidor::win32
