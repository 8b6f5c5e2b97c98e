// The headless platform: an in-memory stand-in of the toolkit and the Windows
// services, for tests. Files are real files. Everything here is what a test
// uses to set the scene and to read back what the program did. Its files:
//   toolkit_headless.cpp    the toolkit the program calls, by the contract of
//                           the controls (platform/control_contract.h)
//   scene_headless.cpp      the toolkit's scene: what a user or Windows does,
//                           and what the program made, read back
//   files_headless.cpp      real files with Windows' share rules
//   faults_headless.cpp     the faults of the files that a test arms
//   reset_headless.cpp      the reset of the whole platform
//   and one file each for the clock, the shell, drawing, the journal, the
//   recorder's claim and the system DLLs.
//
// Implemented: the whole seam. Lacking: real windows, real fonts other than
// Liberation Sans, real processes (share modes are enforced within this
// process only).
#pragma once

#include "platform/clock.h"
#include "platform/drawing.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumidor::headless {

// Back to a fresh process: no window, no controls, no timer, default clocks,
// no held files, no armed faults, no queued answers, choices or steps,
// nothing noted.
void Reset();

// ---- journal ------------------------------------------------------------------

// From now on (until Reset) the program's calls that leave a trace are noted in
// order: "stop timer", "remove icon", "release claim", and "create", "write",
// "flush", "replace" or "delete" with a file's path, relative to this folder when it lies
// inside it, with "/" between names. Timers, icons and files of a test's own scene setting
// (HoldFile, ReleaseToolkit) are not noted.
void StartJournal(const std::filesystem::path& folder);
const std::vector<std::string>& Journal();

// ---- drawing ------------------------------------------------------------------

// The family and size a font was loaded with, as "Arial 7"; "system" for the
// default font of a drawing (nullptr).
std::string FontName(const platform::Font* font);

// One text the program drew on an image, as it asked for it.
struct DrawnText {
    std::string font; // as FontName gives it
    int x = 0;
    int y = 0;
    std::string text;
    Rgb colour;
    std::optional<Rgb> background; // the cell's fill, when the text is opaque
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};
std::ostream& operator<<(std::ostream& out, const DrawnText& drawn);

// From now on (until Reset) every text drawn on an image is noted in order.
void StartTextRecord();
const std::vector<DrawnText>& DrawnTexts();

// ---- clock and shell ----------------------------------------------------------

void SetWallClock(const platform::WallClock& clock);
platform::WallClock WallClockNow();
// The high-resolution counter; unavailable makes reading it fail.
void SetPerformanceCounter(bool available, std::int64_t count, std::int64_t frequency);
void SetTickCount(std::uint32_t milliseconds);

void SetProgramFilePath(const std::filesystem::path& path);
void SetCommandLine(const std::string& commandLine);
// Empty: the shell cannot name the Startup folder.
void SetStartupFolder(const std::filesystem::path& folder);
// When false, saving a shell link fails for the reason given (PathTooLong: a
// program folder too deep for any link that could start the program).
void AllowShellLinkSaves(bool allowed,
                         platform::ShellLinkFailure why = platform::ShellLinkFailure::Other);
// The properties of the links saved so far, by shortcut path.
const std::map<std::filesystem::path, platform::ShellLink>& SavedShellLinks();
// Windows' switch for the Startup-folder item of this file name
// (platform/startup_approval.h): the value's bytes, or nullopt for no value.
void SetStartupApproval(const std::string& itemName,
                        std::optional<std::vector<std::uint8_t>> bytes);
// When false, removing a value fails (a key the user may not change).
void AllowStartupApprovalRemoval(bool allowed);

// ---- files --------------------------------------------------------------------

// Holds a file open as another process would, with the same share rules as the
// program's own opens. Returns false when the hold itself is refused.
bool HoldFile(const std::filesystem::path& path, bool forWriting);
void ReleaseHeldFiles();

// The next writes succeed for this many bytes in all, then fail (a full disk or
// a removed medium) with the reason given. A negative budget removes the fault.
void SetWriteBudget(long long bytes, platform::FileFailure why = platform::FileFailure::DiskFull);
// Every creation, write, replacement or deletion of a file or folder at or
// below this folder fails with the reason given, as on a write-protected
// medium or in a folder the user may not write to; reads go on working. An
// empty path lifts the fault. The tests may run as root, whom permission bits
// do not stop.
void RefuseWritesIn(const std::filesystem::path& folder, platform::FileFailure why);
// The next reads succeed for this many bytes in all, then fail (a bad sector,
// a lock held by another process, a share that drops). Negative: no fault.
void SetReadBudget(long long bytes);
// FlushFile fails from now on (until lifted or Reset) although the bytes were
// written: a medium that goes away before the system has stored them.
void FailFlushes(bool fail);
// The next write or replacement of a file takes this many seconds, as on a
// share that does not answer: the wall clock and the monotonic clock (the
// performance counter and the tick count) move on by them while it runs.
void DelayNextWrite(int seconds);
// The names the system gives for the programs that hold this file open
// (ProgramsHoldingFile); none for a file not named here.
void SetProgramsHoldingFile(const std::filesystem::path& path, std::vector<std::string> names);
// Counts the files opened through the seam since the last Reset.
int FileOpenCount();

// ---- the recorder's claim of a data folder --------------------------------------

// Another process holds the claim of this data folder: a recorder with its
// window where a request to show it reaches it, or, when it does not answer,
// something that is no recorder (a backup, a file server's stale handle). Path
// spellings are compared as they are, normalised; holding it again only
// changes whether it answers.
void HoldRecorderClaimElsewhere(const std::filesystem::path& dataFolder,
                                bool answersShowRequests = true);
// The other process lets the claim go.
void ReleaseRecorderClaimElsewhere(const std::filesystem::path& dataFolder);
// The system cannot hold claims: every claim is unavailable.
void MakeRecorderClaimsUnavailable();
// Whether this process holds a claim now, and of which folder.
bool RecorderClaimHeld();
std::filesystem::path RecorderClaimFolder();
// The folders for which this process asked the holder to show its window.
const std::vector<std::filesystem::path>& ShowRecorderRequests();
// The folder whose claim this process awaits while it records without it;
// empty for none.
std::filesystem::path AwaitedRecorderClaim();

// ---- toolkit: what the program created ---------------------------------------

struct Item {
    std::vector<std::string> cells;
    bool checked = false;
};

struct Control {
    int number = 0;
    platform::ControlKind kind = platform::ControlKind::Label;
    int tab = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;
    int state = 0;
    bool enabled = true;
    bool shown = true;
    std::vector<std::string> columnTitles;
    std::vector<int> columnWidths;
    std::vector<Item> items;
    std::optional<Image> image;
    // Set texts and visibility changes, counted for tests that need "every tick".
    int textSets = 0;
};

bool MainWindowExists();
const platform::MainWindowSetup& MainWindow();
// Shown, minimised or not, as IsWindowVisible tells it.
bool MainWindowVisible();
bool MainWindowMinimized();
// Minimises the window without a system command, as Windows+D, Windows+M and
// ShowWindow from another program do: the window callback sees nothing, and
// the window counts as shown for IsWindowVisible.
void MinimizeMainWindow();
bool MainWindowInFront();
// When false, creating the main window fails.
void AllowMainWindow(bool allowed);
// Creating the control of this number fails (until Reset).
void RefuseControl(int number);

// The dots per inch of the display, before the window is made (100 %: 96).
void SetDisplayDpi(int dpi);
// Windows moves the window to a display of another scale: the window takes
// the new DPI, and the program hears of the new scale. Returns its answer.
platform::SystemAnswer MoveToDisplayOfDpi(int dpi);

bool StatusBarExists();
std::string StatusText();
bool NotificationIconPresent();
std::string NotificationTooltip();
std::filesystem::path NotificationIconFile();
// While not ready (the taskbar at logon), the notification area takes no icon.
void SetNotificationAreaReady(bool ready);
// Explorer starts anew and tells every window so: an icon the program had is
// given again, kept when the notification area is ready and lost when not,
// and the event TaskbarCreated follows.
void RecreateTaskbar();

std::vector<std::string> TabCaptions();
int SelectedTab();
// The controls in creation order.
const std::vector<Control>& Controls();
const Control* FindControl(int number);
// The toolkit calls of the program on a number that named no control, in
// order, as "SetControlText 99": operations that did nothing. Creating a
// control and asking whether one exists are not noted.
const std::vector<std::string>& CallsOnMissingControls();
// Shown and on the selected tab (the tab panel itself is always visible).
bool IsControlVisible(int number);

bool TimerRunning();
bool ToolkitReleased();

// ---- toolkit: what a user or Windows does ------------------------------------

// What Windows tells the program, as the Win32 toolkit translates its
// messages: the system event handler first, then, unless it refused, what
// Windows does by default (a close asked for becomes the close event, a
// minimise command minimises, a close command asks the window to close).
// Nothing happens without a main window. Returns the program's answer.
platform::SystemAnswer RaiseSystemEvent(const platform::SystemEvent& event);
inline platform::SystemAnswer RaiseSystemEvent(platform::SystemEventType type) {
    return RaiseSystemEvent(platform::SystemEvent{type});
}
// The end of the Windows session, confirmed with its kind.
inline platform::SystemAnswer
EndWindowsSession(platform::SessionEndKind kind = platform::SessionEndKind::ShutDown) {
    return RaiseSystemEvent({platform::SystemEventType::EndOfSessionConfirmed, kind});
}

// The user selects a tab: the tab panel reports a selection change.
void SelectTab(int index);
// The user picks an item of a drop-down list (a selection-change event follows).
void PickItem(int control, int item);
// The user clicks a check box or button (the check box toggles first).
void Click(int control);
// The user ticks or clears an item of a checkbox list.
void SetItemChecked(int control, int item, bool checked);

// Where the pointer stands when the user clicks the notification icon, and
// where the icon stands, in screen pixels.
inline constexpr platform::ScreenPoint PointerOnIcon{1190, 1004};
inline constexpr platform::ScreenPoint NotificationIconPlace{1184, 998};

// What the user does on the notification icon, reported as the Win32 toolkit
// reports it: a click is one press, and the right button's release asks for
// the menu at the pointer; a double-click is a click followed by a
// double-click; Enter or Space on the icon reached with the keyboard is one
// KeySelect, however often Windows tells it; the keyboard's context menu asks
// for the menu at the icon. Nothing is reported while there is no icon or
// while a message box is open.
void ClickNotificationIcon(bool rightButton = false);
void DoubleClickNotificationIcon(bool rightButton = false);
void SelectNotificationIconWithKeyboard();
void OpenNotificationIconMenuWithKeyboard();

// Runs the action right after the control of this number is created, as a
// message of another process that arrives while the start is under way.
void WhenControlCreated(int number, std::function<void()> action);

// Runs every timer procedure once per tick.
void DeliverTicks(int ticks);

// Events that WaitForEvent hands to the program, and steps of a script that it
// runs while the queue is empty. Each step may queue events, send messages or
// deliver ticks. When the queue and the script are both empty, WaitForEvent
// fails the run: it reports the fact and returns the close event.
void QueueEvent(const platform::Event& event);
void QueueStep(std::function<void()> step);
bool ScriptRanOut();
// Ends the event loop as a quit message (from any process) or a failing
// message queue ends it on Windows: the close event comes, the window
// callback sees nothing.
void EndMessageLoop();

// ---- dialogs -----------------------------------------------------------------

struct ShownMessage {
    std::string title;
    std::string text;
    platform::MessageIcon icon = platform::MessageIcon::Information;
    platform::MessageButtons buttons = platform::MessageButtons::Ok;
    bool ownedByMainWindow = false;
};

// Answers for the next message boxes, in order; an Ok box without an answer is
// answered Ok, a Yes/No box without one fails the run (answered No).
void QueueMessageAnswer(platform::MessageAnswer answer);
// Runs while the next message box is open (ticks, messages), then it is answered.
void WhileNextMessageOpen(std::function<void()> action);
const std::vector<ShownMessage>& ShownMessages();

// One opening of the notification icon's menu.
struct ShownMenu {
    std::vector<platform::MenuEntry> entries;
    platform::ScreenPoint anchor;
};

// Choices for the next menus, in order: an entry's index, or nullopt for a
// menu closed without a choice (Escape, a click elsewhere). A menu without a
// queued choice, or whose choice names a separator or no entry, is closed
// without one. The main window is made the foreground window as it opens.
void QueueMenuChoice(std::optional<int> entry);
// Runs while the next menu is open (ticks, messages), then it closes.
void WhileNextMenuOpen(std::function<void()> action);
const std::vector<ShownMenu>& ShownMenus();

struct FolderChooserCall {
    std::string caption;
    std::filesystem::path initialSelection;
};
// The next folder chooser returns this folder (empty: the user cancels).
void QueueChosenFolder(const std::filesystem::path& folder);
const std::vector<FolderChooserCall>& FolderChooserCalls();

} // namespace lumidor::headless
