// The window toolkit: one main window, numbered controls on the pages of a tab
// panel, a status bar, a notification icon, message boxes, the folder chooser
// and a one-second timer that needs no window. What the system and the user
// tell the program comes as events (platform/events.h).
//
// Controls are addressed by their number. Operations on a number that names no
// control, or that the control's kind does not support, do nothing and give
// an empty or zero result.
#pragma once

#include "platform/events.h"
#include "platform/image.h"
#include "platform/scale.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor::platform {

// ---- main window -----------------------------------------------------------

struct MainWindowSetup {
    std::string title;
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = true;
    // The window's icon: the first icon of this file.
    std::filesystem::path iconFile;
};

// A fixed frame with title bar, system menu and minimise button.
bool CreateMainWindow(const MainWindowSetup& setup);

// The dots per inch of the display the main window stands on; before there
// is a window, those of the primary display. BaseDpi is 100 %.
int WindowDpi();
// Gives the client area this size, the window's top-left corner staying.
void FitMainWindow(int clientWidth, int clientHeight);

// Shown and not minimised: a minimised window is out of sight as well.
bool IsMainWindowVisible();
// Shows the window; a minimised one is restored.
void ShowMainWindow();
void HideMainWindow();
void BringMainWindowToFront();
// Asks the window to close as the close button does once nothing holds it:
// the system event CloseAsked, then, as usual, the close event.
void CloseMainWindow();

// ---- status bar and notification icon ---------------------------------------

// Along the bottom edge, one field over the whole width, no size grip.
bool CreateStatusBar(std::string_view text);
void SetStatusText(std::string_view text);

// False when the notification area does not take the icon, for instance while
// the taskbar is not ready at logon. The icon reports what the user does on it
// as events (platform/events.h); while a message box or the folder chooser is
// open it reports nothing, as the window takes no input then either: the
// dialog is answered first.
bool AddNotificationIcon(const std::filesystem::path& iconFile, int iconIndex);
// Lines are parted by "\n". The notification area shows up to
// NotificationTooltipLength characters; the rest is cut.
void SetNotificationTooltip(std::string_view text);
bool NotificationIconExists();
void RemoveNotificationIcon();

// What current notification areas show of a tooltip; an older one that does
// not speak their version shows 63.
inline constexpr std::size_t NotificationTooltipLength = 127;

// One entry of the notification icon's menu.
struct MenuEntry {
    // Empty: a separator line.
    std::string text;
    // The entry that the icon's main action stands for, shown in bold.
    bool isDefault = false;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// Opens the icon's menu at the point and returns the index of the entry the
// user chose, or nullopt when the menu was closed without a choice (Escape, a
// click elsewhere). The main window is made the foreground window first, so
// that a click elsewhere closes the menu. Modal: timers and the system event
// handler run while it is open.
std::optional<int> ShowIconMenu(const std::vector<MenuEntry>& entries, ScreenPoint anchor);

// ---- tab panel and controls ---------------------------------------------------

enum class ControlKind {
    TabPanel,
    Label,
    RightAlignedLabel,
    WrappingLabel,
    DropDownList, // selection only
    GroupBox,
    ImageView,
    ReportList,   // column headers, grid lines, full-row selection
    CheckboxList, // no header, a check box before every item
    Checkbox,
    SpinField, // read-only number with arrow buttons, range 1..100
    PushButton,
};

struct ControlSetup {
    int number = 0;
    ControlKind kind = ControlKind::Label;
    // Index of the tab whose page holds the control; ignored for the tab panel.
    int tab = 0;
    // Within the page area of the tab; within the client area for the tab panel.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string_view text;
};

bool CreateControl(const ControlSetup& setup);
// True once a control of this number was created: a missing control reads as
// zero and empty, which a caller may have to tell from a real value.
bool ControlExists(int control);
void AddTab(std::string_view caption);
// The caption of the selected tab of the tab panel.
std::string SelectedTabCaption();
// Adds a column to a report or checkbox list.
void AddColumn(int control, std::string_view title, int width);
// Moves and sizes a control made before to the setup's place and size.
void PlaceControl(const ControlSetup& setup);
void SetColumnWidth(int control, int column, int width);

void SetControlText(int control, std::string_view text);
// A drop-down list gives the text of its selected item, or "" without one.
std::string ControlText(int control);

// Drop-down list: selected index, -1 for none. Checkbox: 1 when checked.
// Spin field: its value; setting one brings it into the range. Tab panel: the
// selected tab.
int ControlState(int control);
void SetControlState(int control, int state);

// Lists and drop-down lists. A new item is added at the end, unchecked; its
// index is returned (-1 on failure).
int AddItem(int control, std::string_view text);
void SetCellText(int control, int item, int column, std::string_view text);
std::string CellText(int control, int item, int column);
void RemoveItem(int control, int item);
int ItemCount(int control);
bool IsItemChecked(int control, int item);
void ClearItems(int control);

void EnableControl(int control, bool enabled);
// A hidden control stays hidden when its tab is selected; a shown one is
// visible only while its tab is selected.
void ShowControl(int control, bool shown);
// An image view shows a copy of the image at its top-left corner.
void ShowImage(int control, const Image& image);

// ---- dialogs ------------------------------------------------------------------

enum class MessageIcon { Information, Warning, Error };
enum class MessageButtons { Ok, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No };

// Modal; owned by the main window when it is the foreground window, else by none.
MessageAnswer ShowMessage(std::string_view title, std::string_view text, MessageIcon icon,
                          MessageButtons buttons);

// The shell's folder browser with an edit box. Returns the chosen folder with a
// trailing separator, or an empty path when the user cancels.
std::filesystem::path ChooseFolder(std::string_view caption,
                                   const std::filesystem::path& initialSelection);

// ---- timer and end ------------------------------------------------------------

using TimerId = std::uintptr_t;
// A timer bound to no window; 0 when it cannot be started.
TimerId StartTimer(unsigned periodMilliseconds, std::function<void()> onTick);
void StopTimer(TimerId timer);

// Removes a notification icon still present, destroys the window and frees
// everything the toolkit holds.
void ReleaseToolkit();

} // namespace lumidor::platform
