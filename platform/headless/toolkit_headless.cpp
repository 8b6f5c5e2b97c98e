// Implemented: the whole toolkit of platform/toolkit.h in memory. Controls
// are records that follow platform/control_contract.h; events come from a
// queue and a script of steps, message boxes, the icon's menu and the folder
// chooser take queued answers, timers tick when a test delivers ticks. A call
// on a number that names no control is noted for tests. Lacking: pixels,
// fonts, focus and keyboard navigation.
#include "platform/control_contract.h"
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/headless/toolkit_state_headless.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace lumidor {

namespace headless {

// The one toolkit state that the platform calls change and the scene functions read and drive;
// ResetToolkit replaces it whole.
ToolkitState toolkit;

// Linear search by number; numbers stay unique because CreateControl refuses a number already in
// use, so the first match is the only one.
Control* FindControlRecord(int number) {
    for (Control& control : toolkit.controls)
        if (control.number == number)
            return &control;
    return nullptr;
}

void QueueControlEvent(int control, platform::ControlEventKind kind) {
    platform::Event event;
    event.type = platform::EventType::Control;
    event.control = control;
    event.controlKind = kind;
    toolkit.events.push_back(event);
}

// Unlike RemoveNotificationIcon this leaves no journal entry, so a taskbar rebuild or
// ReleaseToolkit drops the icon silently.
void DropNotificationIcon() {
    toolkit.iconPresent = false;
    toolkit.tooltip.clear();
}

void ResetToolkit() {
    toolkit = ToolkitState{};
}

} // namespace headless

namespace {

using headless::DropNotificationIcon;
using headless::toolkit;
using platform::ContractOf;
using platform::ControlContract;
using platform::ShownText;
using platform::SpinHighest;
using platform::SpinLowest;
using platform::StateKind;

// The control of this number for a toolkit call; a call on a number that
// names none is noted.
headless::Control* FindFor(std::string_view call, int number) {
    // Null when the number names no control; the call's name and the number are kept, e.g.
    // "SetControlText 42", for tests to read.
    headless::Control* control = headless::FindControlRecord(number);
    if (control == nullptr)
        toolkit.callsOnMissingControls.push_back(std::string(call) + " " + std::to_string(number));
    return control;
}

// A flag for the test plus a line on standard error; callers then return a default answer so the
// program can go on.
void ReportScriptRanOut(const char* what) {
    toolkit.scriptRanOut = true;
    std::cerr << "headless toolkit: " << what << '\n';
}

} // namespace

namespace platform {

// At most one main window; a second call fails while one exists. The window starts in front only
// when it starts visible.
bool CreateMainWindow(const MainWindowSetup& setup) {
    if (!toolkit.mainWindowAllowed || toolkit.mainWindowExists)
        return false;
    toolkit.mainWindowExists = true;
    toolkit.mainWindow = setup;
    toolkit.visible = setup.visible;
    toolkit.inFront = setup.visible;
    return true;
}

// A default Event, the same value WaitForEvent returns when the script has run out.
void EndEventLoop() {
    toolkit.events.push_back(Event{});
}

void InstallSystemEventHandler(SystemEventHandler handler) {
    toolkit.systemEventHandler = std::move(handler);
}

int WindowDpi() {
    return toolkit.dpi;
}

// Only the client size changes; the rest of the setup stays as created.
void FitMainWindow(int clientWidth, int clientHeight) {
    if (!toolkit.mainWindowExists)
        return;
    toolkit.mainWindow.clientWidth = clientWidth;
    toolkit.mainWindow.clientHeight = clientHeight;
}

// A minimized window counts as not visible here, unlike headless::MainWindowVisible, which ignores
// minimizing.
bool IsMainWindowVisible() {
    return headless::MainWindowVisible() && !toolkit.minimized;
}

// Restores from minimized but does not bring the window in front; BringMainWindowToFront does
// that.
void ShowMainWindow() {
    if (!toolkit.mainWindowExists)
        return;
    toolkit.visible = true;
    toolkit.minimized = false;
}

void HideMainWindow() {
    toolkit.visible = false;
    toolkit.inFront = false;
}

void BringMainWindowToFront() {
    if (toolkit.mainWindowExists && toolkit.visible)
        toolkit.inFront = true;
}

// Goes through RaiseSystemEvent, so an installed handler may refuse the close; when it does not, a
// default Event is queued.
void CloseMainWindow() {
    headless::RaiseSystemEvent(SystemEvent{SystemEventType::CloseAsked});
}

bool CreateStatusBar(std::string_view text) {
    if (!toolkit.mainWindowExists)
        return false;
    toolkit.statusBarExists = true;
    toolkit.statusText = text;
    return true;
}

void SetStatusText(std::string_view text) {
    if (toolkit.statusBarExists)
        toolkit.statusText = text;
}

// Fails while an icon is already present or the notification area is not ready; the integer
// argument is ignored.
bool AddNotificationIcon(const std::filesystem::path& iconFile, int) {
    if (!toolkit.mainWindowExists || toolkit.iconPresent || !toolkit.notificationAreaReady)
        return false;
    toolkit.iconPresent = true;
    toolkit.iconFile = iconFile;
    return true;
}

void SetNotificationTooltip(std::string_view text) {
    if (toolkit.iconPresent)
        toolkit.tooltip = text;
}

bool NotificationIconExists() {
    return toolkit.iconPresent;
}

void RemoveNotificationIcon() {
    headless::Note("remove icon");
    DropNotificationIcon();
}

// Refused with no main window, with a number already in use, or with a number a test listed
// through RefuseControl.
bool CreateControl(const ControlSetup& setup) {
    if (!toolkit.mainWindowExists || headless::FindControlRecord(setup.number) != nullptr ||
        std::ranges::find(toolkit.refusedControls, setup.number) != toolkit.refusedControls.end())
        return false;
    const ControlContract& contract = ContractOf(setup.kind);
    headless::Control control;
    control.number = setup.number;
    control.kind = setup.kind;
    control.tab = setup.tab;
    control.x = setup.x;
    control.y = setup.y;
    control.width = setup.width;
    control.height = setup.height;
    if (contract.text == ShownText::OwnText)
        control.text = setup.text;
    // A list starts with no selection (-1), a spin box at its lowest value, any other kind at 0.
    control.state = contract.state == StateKind::SelectedIndex ? -1
                    : contract.state == StateKind::SpinValue   ? SpinLowest
                                                               : 0;
    toolkit.controls.push_back(std::move(control));
    // extract takes the action out of the map so it runs once; it runs after the control is
    // stored, so it can already find and change it.
    if (const auto action = toolkit.whenCreated.extract(setup.number))
        action.mapped()();
    return true;
}

bool ControlExists(int control) {
    return headless::FindControlRecord(control) != nullptr;
}

void AddTab(std::string_view caption) {
    toolkit.tabs.emplace_back(caption);
}

std::string SelectedTabCaption() {
    if (toolkit.selectedTab < 0 || toolkit.selectedTab >= static_cast<int>(toolkit.tabs.size()))
        return {};
    return toolkit.tabs[static_cast<std::size_t>(toolkit.selectedTab)];
}

void AddColumn(int control, std::string_view title, int width) {
    headless::Control* found = FindFor("AddColumn", control);
    if (found == nullptr || !ContractOf(found->kind).columns)
        return;
    found->columnTitles.emplace_back(title);
    found->columnWidths.push_back(width);
}

void PlaceControl(const ControlSetup& setup) {
    if (headless::Control* found = FindFor("PlaceControl", setup.number)) {
        found->x = setup.x;
        found->y = setup.y;
        found->width = setup.width;
        found->height = setup.height;
    }
}

void SetColumnWidth(int control, int column, int width) {
    headless::Control* found = FindFor("SetColumnWidth", control);
    if (found != nullptr && ContractOf(found->kind).columns && column >= 0 &&
        column < static_cast<int>(found->columnWidths.size()))
        found->columnWidths[static_cast<std::size_t>(column)] = width;
}

// textSets counts every accepted set, equal text included, so a test can tell whether the program
// wrote the text again.
void SetControlText(int control, std::string_view text) {
    headless::Control* found = FindFor("SetControlText", control);
    if (found == nullptr || ContractOf(found->kind).text != ShownText::OwnText)
        return;
    found->text = text;
    ++found->textSets;
}

// How the text is got depends on the kind's contract: its own text, the first cell of the selected
// item, or the state as a decimal number.
std::string ControlText(int control) {
    const headless::Control* found = FindFor("ControlText", control);
    if (found == nullptr)
        return {};
    switch (ContractOf(found->kind).text) {
    case ShownText::OwnText:
        return found->text;
    case ShownText::SelectedItemText:
        if (found->state < 0 || found->state >= static_cast<int>(found->items.size()))
            return {};
        // Never empty: AddItem creates each item with one cell and SetCellText only grows cells.
        return found->items[static_cast<std::size_t>(found->state)].cells.front();
    case ShownText::ValueText:
        return std::to_string(found->state);
    case ShownText::NoText:
        return {};
    }
    return {};
}

// A tab strip's state is the shared selected tab, not its own record's state.
int ControlState(int control) {
    const headless::Control* found = FindFor("ControlState", control);
    if (found == nullptr)
        return 0;
    switch (ContractOf(found->kind).state) {
    case StateKind::SelectedTab:
        return toolkit.selectedTab;
    case StateKind::NoState:
        return 0;
    default:
        return found->state;
    }
}

// Each kind keeps its state in range: a list index outside its items becomes -1, a check becomes 0
// or 1, and a spin value is clamped, e.g. a value above SpinHighest becomes SpinHighest.
void SetControlState(int control, int state) {
    headless::Control* found = FindFor("SetControlState", control);
    if (found == nullptr)
        return;
    switch (ContractOf(found->kind).state) {
    case StateKind::SelectedTab:
        // Like a program's own selection on Windows: no notification.
        if (state >= 0 && state < static_cast<int>(toolkit.tabs.size()))
            toolkit.selectedTab = state;
        return;
    case StateKind::SelectedIndex:
        found->state = state >= 0 && state < static_cast<int>(found->items.size()) ? state : -1;
        return;
    case StateKind::Checked:
        found->state = state != 0 ? 1 : 0;
        return;
    case StateKind::SpinValue:
        found->state = std::clamp(state, SpinLowest, SpinHighest);
        return;
    case StateKind::NoState:
        return;
    }
}

// Returns the new item's index, its count less one, e.g. 2 for the third item; -1 when the control
// takes no items.
int AddItem(int control, std::string_view text) {
    headless::Control* found = FindFor("AddItem", control);
    if (found == nullptr || !ContractOf(found->kind).items)
        return -1;
    headless::Item item;
    item.cells.emplace_back(text);
    found->items.push_back(std::move(item));
    return static_cast<int>(found->items.size()) - 1;
}

// Columns run to the number of titles but at least one, so a list with no columns added still
// takes column 0; with three titles, columns 0 to 2.
void SetCellText(int control, int item, int column, std::string_view text) {
    headless::Control* found = FindFor("SetCellText", control);
    if (found == nullptr || !ContractOf(found->kind).columns || item < 0 ||
        item >= static_cast<int>(found->items.size()) || column < 0 ||
        column >= std::max<int>(1, static_cast<int>(found->columnTitles.size())))
        return;
    std::vector<std::string>& cells = found->items[static_cast<std::size_t>(item)].cells;
    // Cells grow on demand, and the ones skipped stay empty: setting column 2 on a one-cell item
    // leaves cell 1 empty.
    if (cells.size() <= static_cast<std::size_t>(column))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
}

// A column past the item's cells reads as empty text, as does any call the checks turn away.
std::string CellText(int control, int item, int column) {
    const headless::Control* found = FindFor("CellText", control);
    if (found == nullptr || !ContractOf(found->kind).items || item < 0 ||
        item >= static_cast<int>(found->items.size()) || column < 0)
        return {};
    const std::vector<std::string>& cells = found->items[static_cast<std::size_t>(item)].cells;
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : std::string();
}

// The selection follows the items: removing item 1 while item 3 is selected moves the selection to
// 2; removing the selected item clears it to -1.
void RemoveItem(int control, int item) {
    headless::Control* found = FindFor("RemoveItem", control);
    if (found == nullptr || !ContractOf(found->kind).items || item < 0 ||
        item >= static_cast<int>(found->items.size()))
        return;
    found->items.erase(found->items.begin() + item);
    if (ContractOf(found->kind).state == StateKind::SelectedIndex) {
        if (found->state == item)
            found->state = -1;
        else if (found->state > item)
            --found->state;
    }
}

int ItemCount(int control) {
    const headless::Control* found = FindFor("ItemCount", control);
    return found != nullptr && ContractOf(found->kind).items ? static_cast<int>(found->items.size())
                                                             : 0;
}

bool IsItemChecked(int control, int item) {
    const headless::Control* found = FindFor("IsItemChecked", control);
    if (found == nullptr || !ContractOf(found->kind).checkMarks || item < 0 ||
        item >= static_cast<int>(found->items.size()))
        return false;
    return found->items[static_cast<std::size_t>(item)].checked;
}

void ClearItems(int control) {
    headless::Control* found = FindFor("ClearItems", control);
    if (found == nullptr || !ContractOf(found->kind).items)
        return;
    found->items.clear();
    if (ContractOf(found->kind).state == StateKind::SelectedIndex)
        found->state = -1;
}

void EnableControl(int control, bool enabled) {
    if (headless::Control* found = FindFor("EnableControl", control))
        found->enabled = enabled;
}

void ShowControl(int control, bool shown) {
    if (headless::Control* found = FindFor("ShowControl", control))
        found->shown = shown;
}

void ShowImage(int control, const Image& image) {
    headless::Control* found = FindFor("ShowImage", control);
    if (found != nullptr && ContractOf(found->kind).image)
        found->image = image;
}

// Queued events go first; only when none is left does one script step run, and the loop then looks
// at the queue again, so a step may queue several events or none.
Event WaitForEvent() {
    for (;;) {
        if (!toolkit.events.empty()) {
            Event event = toolkit.events.front();
            toolkit.events.pop_front();
            return event;
        }
        if (toolkit.script.empty()) {
            ReportScriptRanOut("the script ran out while the program waited for an event");
            return Event{};
        }
        std::function<void()> step = std::move(toolkit.script.front());
        toolkit.script.pop_front();
        step();
    }
}

// Each box is recorded with whether the main window was in front when it opened.
MessageAnswer ShowMessage(std::string_view title, std::string_view text, MessageIcon icon,
                          MessageButtons buttons) {
    toolkit.shownMessages.push_back(
        {std::string(title), std::string(text), icon, buttons, headless::MainWindowInFront()});
    // The box is modal: the dispatch, and with it timers and the window
    // callback, goes on while it is open.
    if (!toolkit.whileMessageOpen.empty()) {
        std::function<void()> action = std::move(toolkit.whileMessageOpen.front());
        toolkit.whileMessageOpen.pop_front();
        // While the action runs, dialogsOpen keeps the notification icon from reporting anything,
        // as with a real open box.
        ++toolkit.dialogsOpen;
        action();
        --toolkit.dialogsOpen;
    }
    if (!toolkit.messageAnswers.empty()) {
        MessageAnswer answer = toolkit.messageAnswers.front();
        toolkit.messageAnswers.pop_front();
        return answer;
    }
    // An unanswered box with only an OK button gets OK; any other question is flagged and answered
    // No.
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    ReportScriptRanOut("a question was asked that the test did not answer");
    return MessageAnswer::No;
}

// Opening the menu puts the main window in front; a menu with no main window or no entries is
// never shown or recorded.
std::optional<int> ShowIconMenu(const std::vector<MenuEntry>& entries, ScreenPoint anchor) {
    if (!toolkit.mainWindowExists || entries.empty())
        return std::nullopt;
    toolkit.shownMenus.push_back({entries, anchor});
    toolkit.inFront = true;
    // Modal like a message box.
    if (!toolkit.whileMenuOpen.empty()) {
        std::function<void()> action = std::move(toolkit.whileMenuOpen.front());
        toolkit.whileMenuOpen.pop_front();
        action();
    }
    if (toolkit.menuChoices.empty())
        return std::nullopt;
    const std::optional<int> choice = toolkit.menuChoices.front();
    toolkit.menuChoices.pop_front();
    // A missing choice, an index outside the entries, or an entry with empty text all read as no
    // choice.
    if (!choice || *choice < 0 || *choice >= static_cast<int>(entries.size()) ||
        entries[static_cast<std::size_t>(*choice)].text.empty())
        return std::nullopt;
    return choice;
}

std::filesystem::path ChooseFolder(std::string_view caption,
                                   const std::filesystem::path& initialSelection) {
    toolkit.folderChooserCalls.push_back({std::string(caption), initialSelection});
    if (toolkit.chosenFolders.empty())
        return {};
    std::filesystem::path folder = toolkit.chosenFolders.front();
    toolkit.chosenFolders.pop_front();
    // A chosen folder always ends with a separator: "/data/logs" comes back as "/data/logs/",
    // while "/data/logs/", whose filename is empty, stays as it is.
    if (!folder.empty() && folder.filename() != std::filesystem::path())
        folder /= "";
    return folder;
}

// The interval is ignored, since ticks come only from DeliverTicks; ids start at 1, and 0 means no
// timer was started.
TimerId StartTimer(unsigned, std::function<void()> onTick) {
    if (!onTick)
        return 0;
    const TimerId id = ++toolkit.lastTimer;
    toolkit.timers[id] = std::move(onTick);
    return id;
}

// Stopping timer 0 or one already stopped changes nothing, and timer 0 leaves no journal entry.
void StopTimer(TimerId timer) {
    if (timer != 0)
        headless::Note("stop timer");
    toolkit.timers.erase(timer);
}

// Controls, tabs and the recorded messages stay for tests to read; the icon goes without a journal
// entry, unlike RemoveNotificationIcon.
void ReleaseToolkit() {
    DropNotificationIcon();
    toolkit.timers.clear();
    toolkit.mainWindowExists = false;
    toolkit.visible = false;
    toolkit.statusBarExists = false;
    toolkit.released = true;
}

} // namespace platform
} // namespace lumidor
