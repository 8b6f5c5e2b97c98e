// What the contract test of the controls (control_contract_test.cpp) does
// beyond the toolkit's own calls, as a user or the window system would: on the
// headless platform in toolkit_scene_headless.cpp, under Wine in
// tests/win32/toolkit_scene_win32.cpp.
#pragma once

namespace lumidor::testing {

// The toolkit as a new process finds it: no window, no controls.
void StartToolkitAfresh();
// The user ticks an item of a list; only a checkbox list has boxes to tick.
void TickItem(int control, int item);
// Whether the control shows an image.
bool ShowsImage(int control);
// The width of a column of a list; 0 where there is no such column.
int ColumnWidth(int control, int column);

} // namespace lumidor::testing
