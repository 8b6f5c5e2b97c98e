// Helpers for the tests that run under Wine: starting Lumidor.exe as Windows
// and its users would, and waiting for what it shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor::testing {

// How long a test waits for a state before it gives up, in milliseconds.
// Generous, since the tests share a loaded machine: a wait ends as soon as its
// state has come, so only a failing test ever waits this long.
inline constexpr DWORD StateDeadline = 30000;

// Serves this thread's messages, returning when one has come or after the
// given milliseconds.
void ServeMessagesFor(DWORD milliseconds);

// Checks the state every few milliseconds until it holds or the deadline has
// passed; true once it holds. This thread's messages are served meanwhile, so
// a state that this thread's own windows bring about can come.
template <typename State>
bool WaitUntil(State state, DWORD deadline = StateDeadline) {
    const ULONGLONG end = GetTickCount64() + deadline;
    while (!state()) {
        if (GetTickCount64() >= end)
            return false;
        ServeMessagesFor(10);
    }
    return true;
}

// The Lumidor.exe of this build (environment variable LUMIDOR_EXE).
std::filesystem::path LumidorExe();

// Copies Lumidor.exe into the folder and returns the copy's path.
std::filesystem::path InstallLumidorIn(const std::filesystem::path& folder);

struct StartedProcess {
    PROCESS_INFORMATION info{};
    bool started = false;
};

// Starts a program with a command line (program path quoted first) in a
// working folder.
StartedProcess StartProgram(const std::filesystem::path& program, const std::wstring& arguments,
                            const std::filesystem::path& workingFolder);

// Waits for the end and returns the exit code; nullopt on a time-out (the
// process is then killed).
std::optional<DWORD> WaitForExit(StartedProcess& process, DWORD deadline = StateDeadline);

// Lumidor's main window once its start has built every control, hidden or
// not: the window exists before its status bar, notification icon and tabs,
// and a message it serves before then meets a half-built program.
HWND WaitForMainWindow(const StartedProcess& process);
// Lumidor's main window as soon as it exists, before the start has built
// anything in it: for what a message does to a program still starting.
HWND WaitForBareMainWindow(const StartedProcess& process);
// A top-level window of this process with this class, and this title unless
// nullptr, hidden or not: the toolkit's own, never one of a Lumidor.exe that a
// test runs meanwhile. Nullptr for none.
HWND OwnTopLevelWindow(const wchar_t* windowClass, const wchar_t* title = nullptr);
// The tab panel of a built main window.
HWND TabPanelOf(HWND mainWindow);
// A dialog box of the process (a message box, the folder browser) with this
// title, or any title for nullptr, once it shows: a dialog box is filled
// before it is shown. Nullptr after the deadline.
HWND WaitForDialogOf(DWORD processId, const wchar_t* title);

// The control with this identifier among the window's descendants (the pages
// of the tab panel, which have none, apart).
HWND ChildWithId(HWND window, int id);
// The text of a window of any process; its program serves the question only
// between two of its own steps.
std::wstring TextOf(HWND window);
// A UTF-8 literal of a test in UTF-16, converted here and not by the program,
// so that a fault in the program's own conversion cannot hide on both sides.
std::wstring Wide(std::string_view utf8);
// The text of the status bar of Lumidor's main window; it changes with the
// tab once the program has served the change.
std::wstring StatusTextOf(HWND mainWindow);
// The text of the item selected in a tree view of this process; empty for none.
std::wstring SelectedTreeItemText(HWND tree);
// Serves this thread's messages for a short, fixed stretch (about 100 ms):
// for checks that something does not happen, such as a tick after its timer
// was stopped. A state is awaited with WaitUntil instead.
void PumpMessages();

// When the file was last written, 0 for no file, asked without opening it: a
// reader that holds a file makes a program's replacement of it fail.
ULONGLONG LastWritten(const std::filesystem::path& file);

// A shell link as Windows reads it back.
struct ReadLink {
    bool loaded = false;
    std::wstring target;      // GetPath
    std::wstring itemsTarget; // the path of the link's item list
    std::wstring arguments;
    std::wstring workingFolder;
    std::wstring description;
    int showCommand = -1;
    WORD hotkey = 0xFFFF;
    std::wstring iconFile;
    int iconIndex = -1;
};
ReadLink ReadShellLink(const std::filesystem::path& shortcut);

// Whether two paths name the same file or folder, by the file system's own
// identity of it (volume and file index); false where either cannot be opened.
bool SameFile(const std::wstring& one, const std::wstring& other);

// Asks the notification area whether the window has its icon 0 there: the
// shell accepts a change only to an icon it holds.
bool HasNotificationIcon(HWND window);

// The windows of the icons in Wine's stand-alone tray, one child window per
// icon, in no particular order. A mouse message to one of them reaches the
// icon's program through its callback message, as a click in the shell does.
std::vector<HWND> TrayIconWindows();
// The window of an icon added since `before` was taken, once it shows;
// nullptr after the deadline.
HWND WaitForNewTrayIcon(const std::vector<HWND>& before);
// Mouse messages to the icon's window, at one point inside it, each served by
// the shell before the next is sent.
void SendToTrayIcon(HWND trayIcon, std::initializer_list<UINT> mouseMessages);
// A click: the button's press and its release.
void ClickTrayIcon(HWND trayIcon, bool rightButton = false);
// Where the shell tells a click on the icon's window to have been.
POINT TrayClickPoint(HWND trayIcon);

// The popup menu that the process shows, once it is open; nullptr after the
// deadline. Wine keeps a menu's items with the process that made it, so
// another process can neither count nor read them: only its keys reach it.
HWND WaitForMenuOf(DWORD processId);

// A 32-bit picture with its own drawing context, to copy a box of the screen
// into or to draw on; pixels read as 0x00RRGGBB, row by row from the top.
class Pixels {
  public:
    Pixels(int width, int height);
    ~Pixels();
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    HDC context() const { return context_; }
    std::uint32_t at(int x, int y) const;
    int DifferingFrom(const Pixels& other) const;
    // Copies the screen's box with this top left corner into the picture.
    bool CopyScreenAt(int left, int top);

  private:
    int width_;
    int height_;
    HDC context_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// Copies what the screen shows of the window into a PNG file, once the
// window's program has painted all it owes and the screen shows it.
bool SaveScreenshot(HWND window, const std::filesystem::path& file);

// The folder for test artifacts (environment variable LUMIDOR_ARTIFACTS).
std::filesystem::path ArtifactsFolder();

} // namespace lumidor::testing
