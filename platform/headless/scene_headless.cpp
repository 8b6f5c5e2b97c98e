// Implemented: the scene of the headless toolkit that a test acts in and
// reads: what the program created (window, status bar, notification icon,
// tabs, controls, timers) read back; what a user or Windows does (a tab
// selected, an item picked or ticked, a click, a window message, a move to a
// display of another scale, ticks, a taskbar made anew, the notification
// icon clicked or reached with the keyboard); the queue of events and the
// script of steps the event loop runs; the answers of message boxes, the
// choices of the icon's menu and the folder chooser. Lacking: input that
// reaches a control other than through these actions (keys, the mouse on a
// control's own parts).
#include "platform/control_contract.h"
#include "platform/headless/headless.h"
#include "platform/headless/toolkit_state_headless.h"
#include "platform/toolkit.h"

namespace lumidor::headless {

using platform::ContractOf;
using platform::ControlKind;

bool MainWindowExists() {
    return toolkit.mainWindowExists;
}
const platform::MainWindowSetup& MainWindow() {
    return toolkit.mainWindow;
}
bool MainWindowVisible() {
    return toolkit.mainWindowExists && toolkit.visible;
}
bool MainWindowMinimized() {
    return toolkit.minimized;
}
void MinimizeMainWindow() {
    if (!toolkit.mainWindowExists)
        return;
    toolkit.visible = true;
    toolkit.minimized = true;
    toolkit.inFront = false;
}
bool MainWindowInFront() {
    return MainWindowVisible() && toolkit.inFront;
}
void AllowMainWindow(bool allowed) {
    toolkit.mainWindowAllowed = allowed;
}
void WhenControlCreated(int number, std::function<void()> action) {
    toolkit.whenCreated[number] = std::move(action);
}

void RefuseControl(int number) {
    toolkit.refusedControls.push_back(number);
}

void SetDisplayDpi(int dpi) {
    toolkit.dpi = dpi;
}

platform::SystemAnswer MoveToDisplayOfDpi(int dpi) {
    toolkit.dpi = dpi;
    platform::SystemEvent event{platform::SystemEventType::DisplayScaleChanged};
    event.dpi = dpi;
    return RaiseSystemEvent(event);
}

bool StatusBarExists() {
    return toolkit.statusBarExists;
}
std::string StatusText() {
    return toolkit.statusText;
}
bool NotificationIconPresent() {
    return toolkit.iconPresent;
}
std::string NotificationTooltip() {
    return toolkit.tooltip;
}
std::filesystem::path NotificationIconFile() {
    return toolkit.iconFile;
}
void SetNotificationAreaReady(bool ready) {
    toolkit.notificationAreaReady = ready;
}
void RecreateTaskbar() {
    // As the Win32 toolkit does: an icon the program had is given again.
    if (toolkit.iconPresent && !toolkit.notificationAreaReady)
        DropNotificationIcon();
    toolkit.events.push_back(platform::Event{platform::EventType::TaskbarCreated});
}

std::vector<std::string> TabCaptions() {
    return toolkit.tabs;
}
int SelectedTab() {
    return toolkit.selectedTab;
}
const std::vector<Control>& Controls() {
    return toolkit.controls;
}
const Control* FindControl(int number) {
    return FindControlRecord(number);
}
const std::vector<std::string>& CallsOnMissingControls() {
    return toolkit.callsOnMissingControls;
}

bool IsControlVisible(int number) {
    const Control* control = FindControlRecord(number);
    if (control == nullptr || !control->shown || !toolkit.mainWindowExists)
        return false;
    return control->kind == ControlKind::TabPanel || control->tab == toolkit.selectedTab;
}

bool TimerRunning() {
    return !toolkit.timers.empty();
}
bool ToolkitReleased() {
    return toolkit.released;
}

platform::SystemAnswer RaiseSystemEvent(const platform::SystemEvent& event) {
    if (!toolkit.mainWindowExists)
        return platform::SystemAnswer::Refused;
    platform::SystemAnswer answer = platform::SystemAnswer::AsUsual;
    if (toolkit.systemEventHandler) {
        // A copy: the handler may install another one while it runs.
        const platform::SystemEventHandler handler = toolkit.systemEventHandler;
        answer = handler(event);
    }
    if (answer == platform::SystemAnswer::Refused)
        return answer;
    // What the toolkit and Windows do then.
    switch (event.type) {
    case platform::SystemEventType::CloseAsked:
        toolkit.events.push_back(platform::Event{});
        break;
    case platform::SystemEventType::MinimizeCommand:
        toolkit.minimized = true;
        toolkit.inFront = false;
        break;
    case platform::SystemEventType::CloseCommand:
        RaiseSystemEvent(platform::SystemEvent{platform::SystemEventType::CloseAsked});
        break;
    default:
        break;
    }
    return answer;
}

void SelectTab(int index) {
    if (index < 0 || index >= static_cast<int>(toolkit.tabs.size()))
        return;
    // The tab strip reports the change on the press and the click on the release.
    if (index != toolkit.selectedTab) {
        toolkit.selectedTab = index;
        QueueControlEvent(0, platform::ControlEventKind::SelectionChanged);
    }
    QueueControlEvent(0, platform::ControlEventKind::Clicked);
}

void PickItem(int control, int item) {
    Control* found = FindControlRecord(control);
    if (found == nullptr || ContractOf(found->kind).state != platform::StateKind::SelectedIndex)
        return;
    QueueControlEvent(control, platform::ControlEventKind::ListOpened);
    if (item >= 0 && item < static_cast<int>(found->items.size()) && item != found->state) {
        found->state = item;
        QueueControlEvent(control, platform::ControlEventKind::SelectionChanged);
    }
    QueueControlEvent(control, platform::ControlEventKind::ListClosed);
}

void Click(int control) {
    Control* found = FindControlRecord(control);
    if (found == nullptr || !found->enabled || !ContractOf(found->kind).clicks)
        return;
    if (ContractOf(found->kind).state == platform::StateKind::Checked)
        found->state = found->state != 0 ? 0 : 1;
    QueueControlEvent(control, platform::ControlEventKind::Clicked);
}

void SetItemChecked(int control, int item, bool checked) {
    Control* found = FindControlRecord(control);
    if (found == nullptr || !ContractOf(found->kind).checkMarks || item < 0 ||
        item >= static_cast<int>(found->items.size()))
        return;
    found->items[static_cast<std::size_t>(item)].checked = checked;
}

namespace {

// As the Win32 toolkit does: no icon, or a message box open, reports nothing.
bool IconReports() {
    return toolkit.iconPresent && toolkit.dialogsOpen == 0;
}

void QueueIconEvent(platform::IconEventKind kind, platform::ScreenPoint anchor = {}) {
    platform::Event event;
    event.type = platform::EventType::NotificationIcon;
    event.iconKind = kind;
    event.anchor = anchor;
    toolkit.events.push_back(event);
}

} // namespace

void ClickNotificationIcon(bool rightButton) {
    if (!IconReports())
        return;
    if (!rightButton) {
        QueueIconEvent(platform::IconEventKind::LeftButtonDown);
        return;
    }
    QueueIconEvent(platform::IconEventKind::RightButtonDown);
    QueueIconEvent(platform::IconEventKind::MenuAsked, PointerOnIcon);
}

void DoubleClickNotificationIcon(bool rightButton) {
    if (!IconReports())
        return;
    ClickNotificationIcon(rightButton);
    if (!rightButton) {
        QueueIconEvent(platform::IconEventKind::LeftDoubleClick);
        return;
    }
    QueueIconEvent(platform::IconEventKind::RightDoubleClick);
    QueueIconEvent(platform::IconEventKind::MenuAsked, PointerOnIcon);
}

void SelectNotificationIconWithKeyboard() {
    if (IconReports())
        QueueIconEvent(platform::IconEventKind::KeySelect);
}

void OpenNotificationIconMenuWithKeyboard() {
    if (IconReports())
        QueueIconEvent(platform::IconEventKind::MenuAsked, NotificationIconPlace);
}

void DeliverTicks(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        std::vector<platform::TimerId> ids;
        for (const auto& [id, procedure] : toolkit.timers)
            ids.push_back(id);
        for (platform::TimerId id : ids) {
            // A procedure may stop timers, its own included.
            auto found = toolkit.timers.find(id);
            if (found == toolkit.timers.end())
                continue;
            std::function<void()> procedure = found->second;
            procedure();
        }
    }
}

void QueueEvent(const platform::Event& event) {
    toolkit.events.push_back(event);
}
void QueueStep(std::function<void()> step) {
    toolkit.script.push_back(std::move(step));
}
bool ScriptRanOut() {
    return toolkit.scriptRanOut;
}
void EndMessageLoop() {
    toolkit.events.push_back(platform::Event{});
}

void QueueMessageAnswer(platform::MessageAnswer answer) {
    toolkit.messageAnswers.push_back(answer);
}
void WhileNextMessageOpen(std::function<void()> action) {
    toolkit.whileMessageOpen.push_back(std::move(action));
}
const std::vector<ShownMessage>& ShownMessages() {
    return toolkit.shownMessages;
}

void QueueMenuChoice(std::optional<int> entry) {
    toolkit.menuChoices.push_back(entry);
}
void WhileNextMenuOpen(std::function<void()> action) {
    toolkit.whileMenuOpen.push_back(std::move(action));
}
const std::vector<ShownMenu>& ShownMenus() {
    return toolkit.shownMenus;
}

void QueueChosenFolder(const std::filesystem::path& folder) {
    toolkit.chosenFolders.push_back(folder);
}
const std::vector<FolderChooserCall>& FolderChooserCalls() {
    return toolkit.folderChooserCalls;
}

} // namespace lumidor::headless
