/*
 * Each helper finds a control of the Lumidor main window by its id and acts only when that control
 * has the expected window class. If there is no main window, no such child or a different class, a
 * helper does nothing, returns false or returns 0.
 */
#include "tests/platform/toolkit_scene.h"
#include "tests/win32/win32_support.h"

#include <commctrl.h>

#include <cwchar>

namespace lumidor::testing {
namespace {

HWND ControlWindow(int control) {
    HWND mainWindow = OwnTopLevelWindow(L"LumidorMainWindow");
    return mainWindow != nullptr ? ChildWithId(mainWindow, control) : nullptr;
}

// GetClassNameW cuts names to the 64-character buffer, and the comparison ignores case.
bool HasClass(HWND window, const wchar_t* windowClass) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return _wcsicmp(name, windowClass) == 0;
}

} // namespace

// The toolkit's release, which every test ends with, leaves nothing behind.
void StartToolkitAfresh() {}

void TickItem(int control, int item) {
    HWND window = ControlWindow(control);
    if (window != nullptr && HasClass(window, WC_LISTVIEWW))
        ListView_SetCheckState(window, item, TRUE);
}

bool ShowsImage(int control) {
    HWND window = ControlWindow(control);
    return window != nullptr && HasClass(window, L"Static") &&
           SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
}

// Any other control class gives 0, the same as an empty width.
int ColumnWidth(int control, int column) {
    HWND window = ControlWindow(control);
    if (window == nullptr || !HasClass(window, WC_LISTVIEWW))
        return 0;
    return static_cast<int>(
        SendMessageW(window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

} // namespace lumidor::testing
