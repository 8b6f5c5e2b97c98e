// What each kind of control takes: a text of its own, items, columns, a state,
// check marks on its items, an image, clicks. Both toolkits decide from this
// one table whether an operation applies to a control; one that does not
// apply does nothing and gives an empty or zero result.
#pragma once

#include "platform/toolkit.h"

#include <array>
#include <cstddef>

namespace lumidor::platform {

// What ControlText gives.
enum class ShownText {
    NoText,           // always ""
    OwnText,          // the control's own text, which SetControlText sets
    SelectedItemText, // the first cell of the selected item, "" without one
    ValueText,        // the state as a decimal number
};

// What ControlState gives and SetControlState sets.
enum class StateKind {
    NoState,       // always 0; setting one does nothing
    SelectedTab,   // the selected tab; setting one that does not exist does nothing
    SelectedIndex, // the selected item, -1 for none; setting one that does not exist clears it
    Checked,       // 1 when checked; setting any number but 0 checks
    SpinValue,     // SpinLowest .. SpinHighest; setting one brings it into the range
};

inline constexpr int SpinLowest = 1;
inline constexpr int SpinHighest = 100;

struct ControlContract {
    ControlKind kind = ControlKind::Label;
    ShownText text = ShownText::NoText;
    StateKind state = StateKind::NoState;
    // AddItem, RemoveItem, ItemCount, ClearItems, and CellText of the first column.
    bool items = false;
    // AddColumn, SetColumnWidth, SetCellText, and CellText of every column.
    bool columns = false;
    // IsItemChecked: the user ticks items.
    bool checkMarks = false;
    // ShowImage.
    bool image = false;
    // A click of the user reports Clicked. The tab strip reports its clicks
    // along with the selection of a tab.
    bool clicks = false;
};

// In the order of ControlKind.
inline constexpr auto ControlContracts = [] {
    using enum ControlKind;
    using enum ShownText;
    using enum StateKind;
    return std::array<ControlContract, 12>{{
        {.kind = TabPanel, .state = SelectedTab},
        {.kind = Label, .text = OwnText},
        {.kind = RightAlignedLabel, .text = OwnText},
        {.kind = WrappingLabel, .text = OwnText},
        {.kind = DropDownList, .text = SelectedItemText, .state = SelectedIndex, .items = true},
        {.kind = GroupBox, .text = OwnText},
        {.kind = ImageView, .image = true},
        {.kind = ReportList, .items = true, .columns = true},
        {.kind = CheckboxList, .items = true, .columns = true, .checkMarks = true},
        {.kind = Checkbox, .text = OwnText, .state = Checked, .clicks = true},
        {.kind = SpinField, .text = ValueText, .state = SpinValue},
        {.kind = PushButton, .text = OwnText, .clicks = true},
    }};
}();

static_assert(
    [] {
        for (std::size_t index = 0; index < ControlContracts.size(); ++index)
            if (ControlContracts[index].kind != static_cast<ControlKind>(index))
                return false;
        return ControlContracts.back().kind == ControlKind::PushButton;
    }(),
    "every kind of control has its row, in the order of ControlKind");

constexpr const ControlContract& ContractOf(ControlKind kind) {
    return ControlContracts[static_cast<std::size_t>(kind)];
}

} // namespace lumidor::platform
