/*
 * Performs the scene actions of the control contract test on the headless platform by reaching
 * into its state directly: a reset, a ticked item, and reads of a found control's image and column
 * widths.
 */
#include "platform/headless/headless.h"
#include "tests/platform/toolkit_scene.h"

namespace lumidor::testing {

void StartToolkitAfresh() {
    headless::Reset();
}

void TickItem(int control, int item) {
    headless::SetItemChecked(control, item, true);
}

bool ShowsImage(int control) {
    const headless::Control* found = headless::FindControl(control);
    return found != nullptr && found->image.has_value();
}

int ColumnWidth(int control, int column) {
    const headless::Control* found = headless::FindControl(control);
    // A missing control, or a column outside the stored widths, reads as 0.
    if (found == nullptr || column < 0 || column >= static_cast<int>(found->columnWidths.size()))
        return 0;
    return found->columnWidths[static_cast<std::size_t>(column)];
}

} // namespace lumidor::testing
