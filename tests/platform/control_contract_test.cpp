// What each kind of control takes (platform/control_contract.h), shown on the
// toolkit: every operation on a control of every kind, with what the toolkit
// gives back. The same table runs natively against the headless toolkit and
// under Wine against the real controls of the Win32 toolkit, so the stand-in
// the other tests run on cannot drift away from what ships.
#include "platform/image.h"
#include "platform/toolkit.h"
#include "tests/platform/toolkit_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumidor {
namespace {

using namespace platform;
using enum ControlKind;

constexpr int TabPanelNumber = 0;
// The control of each case is made anew, with a number of its own from here on.
constexpr int FirstCaseNumber = 10;
constexpr std::string_view TextAtCreation = "Anfang";

// What a case does to its control; each gives the results of its calls in order.
enum class Operation {
    // ControlText after the creation, then after SetControlText "Neu".
    Text,
    // ControlState after the creation, then after SetControlState 1, 500, -3 and 0.
    State,
    // AddItem "a" and "b", ItemCount, CellText of both; RemoveItem 0, ItemCount,
    // CellText of item 0; RemoveItem 5 and -1, CellText of items 5 and -1 and
    // of column -1, ItemCount.
    Items,
    // AddItem "a", "b", "c" and SetControlState 2: ControlState and ControlText;
    // again after RemoveItem 0, and after RemoveItem 1, the selected one;
    // SetControlState 0 and ClearItems: ControlState and ItemCount.
    Selection,
    // AddColumn "Eins" 40 and "Zwei" 50, SetColumnWidth 1 to 77 and 2 to 99,
    // AddItem "a", SetCellText of columns 1, 2 and 0 to "b", "c" and "A":
    // CellText of columns 0 to 2, the widths of columns 0 and 1.
    Columns,
    // AddItem "a" and "b", the user ticks item 1: IsItemChecked of items 0, 1,
    // 2 and -1.
    CheckMarks,
    // ShowImage: whether the control shows one.
    ShowsImage,
};

constexpr const char* KindNames[] = {
    "TabPanel",  "Label",      "RightAlignedLabel", "WrappingLabel", "DropDownList", "GroupBox",
    "ImageView", "ReportList", "CheckboxList",      "Checkbox",      "SpinField",    "PushButton"};
constexpr const char* OperationNames[] = {"Text",    "State",      "Items",     "Selection",
                                          "Columns", "CheckMarks", "ShowsImage"};

std::string Number(int value) {
    return std::to_string(value);
}

std::vector<std::string> Apply(Operation operation, int control) {
    switch (operation) {
    case Operation::Text: {
        std::vector<std::string> results{ControlText(control)};
        SetControlText(control, "Neu");
        results.push_back(ControlText(control));
        return results;
    }
    case Operation::State: {
        std::vector<std::string> results{Number(ControlState(control))};
        for (int state : {1, 500, -3, 0}) {
            SetControlState(control, state);
            results.push_back(Number(ControlState(control)));
        }
        return results;
    }
    case Operation::Items: {
        std::vector<std::string> results{Number(AddItem(control, "a")),
                                         Number(AddItem(control, "b")), Number(ItemCount(control)),
                                         CellText(control, 0, 0), CellText(control, 1, 0)};
        RemoveItem(control, 0);
        results.push_back(Number(ItemCount(control)));
        results.push_back(CellText(control, 0, 0));
        RemoveItem(control, 5);
        RemoveItem(control, -1);
        results.push_back(CellText(control, 5, 0) + CellText(control, -1, 0) +
                          CellText(control, 0, -1));
        results.push_back(Number(ItemCount(control)));
        return results;
    }
    case Operation::Selection: {
        for (const char* text : {"a", "b", "c"})
            AddItem(control, text);
        SetControlState(control, 2);
        std::vector<std::string> results{Number(ControlState(control)), ControlText(control)};
        for (int item : {0, 1}) {
            RemoveItem(control, item);
            results.push_back(Number(ControlState(control)));
            results.push_back(ControlText(control));
        }
        SetControlState(control, 0);
        ClearItems(control);
        results.push_back(Number(ControlState(control)));
        results.push_back(Number(ItemCount(control)));
        return results;
    }
    case Operation::Columns: {
        AddColumn(control, "Eins", 40);
        AddColumn(control, "Zwei", 50);
        SetColumnWidth(control, 1, 77);
        SetColumnWidth(control, 2, 99);
        AddItem(control, "a");
        SetCellText(control, 0, 1, "b");
        SetCellText(control, 0, 2, "c");
        SetCellText(control, 0, 0, "A");
        return {CellText(control, 0, 0), CellText(control, 0, 1), CellText(control, 0, 2),
                Number(testing::ColumnWidth(control, 0)), Number(testing::ColumnWidth(control, 1))};
    }
    case Operation::CheckMarks: {
        AddItem(control, "a");
        AddItem(control, "b");
        testing::TickItem(control, 1);
        std::vector<std::string> results;
        for (int item : {0, 1, 2, -1})
            results.push_back(Number(IsItemChecked(control, item)));
        return results;
    }
    case Operation::ShowsImage: {
        Image image = MakeImage(8, 6);
        FillBox(image, 0, 0, 8, 6, Rgb{200, 40, 40});
        ShowImage(control, image);
        return {Number(testing::ShowsImage(control))};
    }
    }
    return {};
}

struct Case {
    ControlKind kind;
    Operation operation;
    std::vector<std::string> results;
};

const Case Cases[] = {
    {TabPanel, Operation::Text, {"", ""}},
    {TabPanel, Operation::State, {"0", "1", "1", "1", "0"}},
    {TabPanel, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {TabPanel, Operation::Selection, {"0", "", "0", "", "0", "", "0", "0"}},
    {TabPanel, Operation::Columns, {"", "", "", "0", "0"}},
    {TabPanel, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {TabPanel, Operation::ShowsImage, {"0"}},

    {Label, Operation::Text, {"Anfang", "Neu"}},
    {Label, Operation::State, {"0", "0", "0", "0", "0"}},
    {Label, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {Label, Operation::Selection, {"0", "Anfang", "0", "Anfang", "0", "Anfang", "0", "0"}},
    {Label, Operation::Columns, {"", "", "", "0", "0"}},
    {Label, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {Label, Operation::ShowsImage, {"0"}},

    {RightAlignedLabel, Operation::Text, {"Anfang", "Neu"}},
    {RightAlignedLabel, Operation::State, {"0", "0", "0", "0", "0"}},
    {RightAlignedLabel, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {RightAlignedLabel,
     Operation::Selection,
     {"0", "Anfang", "0", "Anfang", "0", "Anfang", "0", "0"}},
    {RightAlignedLabel, Operation::Columns, {"", "", "", "0", "0"}},
    {RightAlignedLabel, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {RightAlignedLabel, Operation::ShowsImage, {"0"}},

    {WrappingLabel, Operation::Text, {"Anfang", "Neu"}},
    {WrappingLabel, Operation::State, {"0", "0", "0", "0", "0"}},
    {WrappingLabel, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {WrappingLabel, Operation::Selection, {"0", "Anfang", "0", "Anfang", "0", "Anfang", "0", "0"}},
    {WrappingLabel, Operation::Columns, {"", "", "", "0", "0"}},
    {WrappingLabel, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {WrappingLabel, Operation::ShowsImage, {"0"}},

    // Its text is that of the selected item; its items have no columns.
    {DropDownList, Operation::Text, {"", ""}},
    {DropDownList, Operation::State, {"-1", "-1", "-1", "-1", "-1"}},
    {DropDownList, Operation::Items, {"0", "1", "2", "a", "b", "1", "b", "", "1"}},
    {DropDownList, Operation::Selection, {"2", "c", "1", "c", "-1", "", "-1", "0"}},
    {DropDownList, Operation::Columns, {"a", "", "", "0", "0"}},
    {DropDownList, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {DropDownList, Operation::ShowsImage, {"0"}},

    {GroupBox, Operation::Text, {"Anfang", "Neu"}},
    {GroupBox, Operation::State, {"0", "0", "0", "0", "0"}},
    {GroupBox, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {GroupBox, Operation::Selection, {"0", "Anfang", "0", "Anfang", "0", "Anfang", "0", "0"}},
    {GroupBox, Operation::Columns, {"", "", "", "0", "0"}},
    {GroupBox, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {GroupBox, Operation::ShowsImage, {"0"}},

    // No text, neither at its creation nor later.
    {ImageView, Operation::Text, {"", ""}},
    {ImageView, Operation::State, {"0", "0", "0", "0", "0"}},
    {ImageView, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {ImageView, Operation::Selection, {"0", "", "0", "", "0", "", "0", "0"}},
    {ImageView, Operation::Columns, {"", "", "", "0", "0"}},
    {ImageView, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {ImageView, Operation::ShowsImage, {"1"}},

    {ReportList, Operation::Text, {"", ""}},
    {ReportList, Operation::State, {"0", "0", "0", "0", "0"}},
    {ReportList, Operation::Items, {"0", "1", "2", "a", "b", "1", "b", "", "1"}},
    {ReportList, Operation::Selection, {"0", "", "0", "", "0", "", "0", "0"}},
    {ReportList, Operation::Columns, {"A", "b", "", "40", "77"}},
    {ReportList, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {ReportList, Operation::ShowsImage, {"0"}},

    {CheckboxList, Operation::Text, {"", ""}},
    {CheckboxList, Operation::State, {"0", "0", "0", "0", "0"}},
    {CheckboxList, Operation::Items, {"0", "1", "2", "a", "b", "1", "b", "", "1"}},
    {CheckboxList, Operation::Selection, {"0", "", "0", "", "0", "", "0", "0"}},
    {CheckboxList, Operation::Columns, {"A", "b", "", "40", "77"}},
    {CheckboxList, Operation::CheckMarks, {"0", "1", "0", "0"}},
    {CheckboxList, Operation::ShowsImage, {"0"}},

    {Checkbox, Operation::Text, {"Anfang", "Neu"}},
    {Checkbox, Operation::State, {"0", "1", "1", "1", "0"}},
    {Checkbox, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {Checkbox, Operation::Selection, {"1", "Anfang", "1", "Anfang", "1", "Anfang", "0", "0"}},
    {Checkbox, Operation::Columns, {"", "", "", "0", "0"}},
    {Checkbox, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {Checkbox, Operation::ShowsImage, {"0"}},

    // Its text is its value, from 1 to 100.
    {SpinField, Operation::Text, {"1", "1"}},
    {SpinField, Operation::State, {"1", "1", "100", "1", "1"}},
    {SpinField, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {SpinField, Operation::Selection, {"2", "2", "2", "2", "2", "2", "1", "0"}},
    {SpinField, Operation::Columns, {"", "", "", "0", "0"}},
    {SpinField, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {SpinField, Operation::ShowsImage, {"0"}},

    {PushButton, Operation::Text, {"Anfang", "Neu"}},
    {PushButton, Operation::State, {"0", "0", "0", "0", "0"}},
    {PushButton, Operation::Items, {"-1", "-1", "0", "", "", "0", "", "", "0"}},
    {PushButton, Operation::Selection, {"0", "Anfang", "0", "Anfang", "0", "Anfang", "0", "0"}},
    {PushButton, Operation::Columns, {"", "", "", "0", "0"}},
    {PushButton, Operation::CheckMarks, {"0", "0", "0", "0"}},
    {PushButton, Operation::ShowsImage, {"0"}},
};

// A main window with a tab panel of two tabs, made with the text every control
// of a case is made with.
class ControlKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::StartToolkitAfresh();
        MainWindowSetup setup;
        setup.title = "Lumidor";
        setup.clientWidth = 400;
        setup.clientHeight = 300;
        setup.visible = false;
        ASSERT_TRUE(CreateMainWindow(setup));
        ASSERT_TRUE(CreateControl({TabPanelNumber, TabPanel, 0, 0, 0, 400, 300, TextAtCreation}));
        AddTab("Eins");
        AddTab("Zwei");
    }
    void TearDown() override { ReleaseToolkit(); }
};

TEST_F(ControlKinds, EveryOperationOnEveryKind) {
    int number = FirstCaseNumber;
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(KindNames[static_cast<int>(c.kind)]) + " " +
                     OperationNames[static_cast<int>(c.operation)]);
        int control = TabPanelNumber;
        if (c.kind != TabPanel) {
            control = number++;
            ASSERT_TRUE(CreateControl({control, c.kind, 0, 10, 10, 150, 24, TextAtCreation}));
        }
        EXPECT_EQ(Apply(c.operation, control), c.results);
    }
}

// A number that names no control: every call does nothing and reads as zero
// or empty, and none makes the control.
TEST_F(ControlKinds, ANumberWithoutControlReadsAsZeroAndEmpty) {
    constexpr int missing = 99;
    SetControlText(missing, "Neu");
    SetControlState(missing, 3);
    AddColumn(missing, "Eins", 40);
    SetColumnWidth(missing, 0, 40);
    SetCellText(missing, 0, 0, "a");
    RemoveItem(missing, 0);
    ClearItems(missing);
    EnableControl(missing, false);
    ShowControl(missing, false);
    PlaceControl({missing, Label, 0, 1, 1, 10, 10, ""});
    ShowImage(missing, MakeImage(4, 4));
    EXPECT_EQ(ControlText(missing), "");
    EXPECT_EQ(ControlState(missing), 0);
    EXPECT_EQ(AddItem(missing, "a"), -1);
    EXPECT_EQ(ItemCount(missing), 0);
    EXPECT_EQ(CellText(missing, 0, 0), "");
    EXPECT_FALSE(IsItemChecked(missing, 0));
    EXPECT_FALSE(ControlExists(missing));
}

} // namespace
} // namespace lumidor
