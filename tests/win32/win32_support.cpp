/*
 * Drives a Windows program from outside for tests: it starts and ends processes, polls with
 * WaitUntil for their top-level windows, dialogs, menus and tray icon windows, reads control
 * texts, shell links and file identities, and saves screen captures as PNG files. TopLevelWindowOf
 * and ChildWithId enumerate windows through a callback that cannot capture, so each gets a small
 * Search record through the LPARAM and stops at its first match. A StartedProcess from
 * StartProgram is finished by WaitForExit, which closes its handles and clears started.
 * SaveScreenshot copies the screen into two Pixels pictures until they agree, and WritePngFile
 * turns the last one into RGB rows for libpng.
 */
#include "tests/win32/win32_support.h"

#include "core/control_numbers.h"
#include "platform/win32/com_win32.h"

#include <commctrl.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace lumidor::testing {

// Returns an empty path when LUMIDOR_EXE is unset; make_preferred turns forward slashes into
// backslashes, so the path reads as Windows writes it.
std::filesystem::path LumidorExe() {
    const wchar_t* path = _wgetenv(L"LUMIDOR_EXE");
    return path != nullptr ? std::filesystem::path(path).make_preferred() : std::filesystem::path();
}

std::filesystem::path InstallLumidorIn(const std::filesystem::path& folder) {
    // create_directories also succeeds when the folder already exists. The throwing copy_file
    // raises a filesystem_error when the copy fails, for example when LumidorExe gives an empty
    // path. overwrite_existing lets a test install into the same folder twice.
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / L"Lumidor.exe";
    std::filesystem::copy_file(LumidorExe(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

StartedProcess StartProgram(const std::filesystem::path& program, const std::wstring& arguments,
                            const std::filesystem::path& workingFolder) {
    StartedProcess process;
    // The program path is quoted so that a folder with spaces is not split into arguments; the
    // arguments follow after one space, and nothing is added when they are empty.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, hence the non-const string's data(). Handles
    // are not inherited. On failure started stays false with info zeroed, so WaitForExit returns
    // nullopt at once.
    process.started =
        CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workingFolder.c_str(), &startup, &process.info) != 0;
    return process;
}

std::optional<DWORD> WaitForExit(StartedProcess& process, DWORD deadline) {
    // A process that never started, or was already waited for, gives nullopt without touching any
    // handle.
    if (!process.started)
        return std::nullopt;
    std::optional<DWORD> code;
    // An exit code is reported only if the process ended within the deadline and
    // GetExitCodeProcess succeeds; otherwise the result stays nullopt.
    if (WaitForSingleObject(process.info.hProcess, deadline) == WAIT_OBJECT_0) {
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.info.hProcess, &exitCode))
            code = exitCode;
    } else {
        // On a time-out the process is killed with exit code 99 and waited for once more, so it
        // has ended before its handles are closed; the result stays nullopt all the same.
        TerminateProcess(process.info.hProcess, 99);
        WaitForSingleObject(process.info.hProcess, deadline);
    }
    CloseHandle(process.info.hThread);
    CloseHandle(process.info.hProcess);
    // Cleared so that a second call returns nullopt instead of closing the same handles again.
    process.started = false;
    return code;
}

namespace {

// The first top-level window of the process with this class and title, either
// nullptr for any; only a shown one if asked.
HWND TopLevelWindowOf(DWORD processId, const wchar_t* windowClass, const wchar_t* title,
                      bool shownOnly) {
    // Passed through the LPARAM because the callback must convert to a plain WNDENUMPROC and so
    // cannot capture.
    struct Search {
        DWORD processId;
        const wchar_t* windowClass;
        const wchar_t* title;
        bool shownOnly;
        HWND found;
    } search{processId, windowClass, title, shownOnly, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Windows of other processes, and hidden ones when shownOnly is set, are skipped
            // before their texts are read.
            if (owner != search->processId || (search->shownOnly && !IsWindowVisible(window)))
                return TRUE;
            // Title and class name are cut to 255 characters, so a longer title or class never
            // matches.
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            wchar_t className[256] = {};
            GetClassNameW(window, className, 256);
            if ((search->title == nullptr || wcscmp(text, search->title) == 0) &&
                (search->windowClass == nullptr || wcscmp(className, search->windowClass) == 0)) {
                search->found = window;
                // FALSE stops EnumWindows, so the first matching window in its enumeration order
                // is the one returned.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Lumidor's main window, hidden or not, as far as it exists yet.
HWND MainWindowOf(const StartedProcess& process) {
    // Class and exact title must both match, visible or not, so a window whose title has changed
    // is not found.
    return TopLevelWindowOf(process.info.dwProcessId, L"LumidorMainWindow",
                            L"Quorrel - Lumidor 1.2.2", false);
}

} // namespace

HWND OwnTopLevelWindow(const wchar_t* windowClass, const wchar_t* title) {
    return TopLevelWindowOf(GetCurrentProcessId(), windowClass, title, false);
}

// Polls until the window exists and holds its export control. If the process never started, or the
// deadline passes, the result is nullptr even when a window was already found.
HWND WaitForMainWindow(const StartedProcess& process) {
    HWND window = nullptr;
    // The export button is the last control the start builds.
    const bool built =
        process.started && WaitUntil([&] {
            // Rewritten on each poll, so the window found by the successful poll is the one
            // returned.
            window = MainWindowOf(process);
            return window != nullptr && ChildWithId(window, control::ExportButton) != nullptr;
        });
    return built ? window : nullptr;
}

HWND WaitForBareMainWindow(const StartedProcess& process) {
    HWND window = nullptr;
    // Unlike WaitForMainWindow, a time-out returns what the last poll found, which is nullptr only
    // if the window never appeared.
    if (process.started)
        WaitUntil([&] {
            window = MainWindowOf(process);
            return window != nullptr;
        });
    return window;
}

HWND TabPanelOf(HWND mainWindow) {
    // Identifier 0 is also the default of windows that have none: the class tells.
    return FindWindowExW(mainWindow, nullptr, WC_TABCONTROLW, nullptr);
}

HWND WaitForDialogOf(DWORD processId, const wchar_t* title) {
    HWND dialog = nullptr;
    WaitUntil([&] {
        // "#32770" is the system's dialog class; the shown-only search keeps polling until the
        // dialog is visible.
        dialog = TopLevelWindowOf(processId, L"#32770", title, true);
        return dialog != nullptr;
    });
    return dialog;
}

// EnumChildWindows visits all descendants, not only direct children, and the search stops at the
// first one that matches.
HWND ChildWithId(HWND window, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            // Windows of the dialog class are passed over even when their identifier matches, so a
            // page's default identifier 0 never wins over a control; class names are read up to 63
            // characters.
            if (GetDlgCtrlID(child) == search->id && wcscmp(name, L"#32770") != 0) {
                search->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    // SendMessageTimeoutW waits at most StateDeadline for a program that does not answer; on a
    // time-out the buffer stays empty and so does the result. Texts are cut to 511 characters.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        StateDeadline, nullptr);
    return text;
}

std::wstring Wide(std::string_view utf8) {
    // The first call only measures. In "Größe", ö and ß take two UTF-8 bytes each but one UTF-16
    // unit, so its 7 bytes give a length of 5. An empty input measures 0 and gives an empty
    // string.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::wstring StatusTextOf(HWND mainWindow) {
    // A status bar's window text is that of its first part.
    return TextOf(FindWindowExW(mainWindow, nullptr, STATUSCLASSNAMEW, nullptr));
}

std::wstring SelectedTreeItemText(HWND tree) {
    wchar_t name[MAX_PATH] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    // With nothing selected TreeView_GetSelection gives null and the result is empty; names are
    // cut to MAX_PATH - 1 characters.
    item.hItem = TreeView_GetSelection(tree);
    item.pszText = name;
    item.cchTextMax = MAX_PATH;
    if (item.hItem == nullptr || !TreeView_GetItem(tree, &item))
        return {};
    return name;
}

void ServeMessagesFor(DWORD milliseconds) {
    // Waits until input arrives for this thread or the time passes. MWMO_INPUTAVAILABLE also
    // returns at once for input already queued but seen before, so queued messages are never slept
    // over.
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    // Then drains everything queued, including what arrives during the drain, so one call may
    // serve many messages.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PumpMessages() {
    MSG message;
    // Twenty rounds, each draining the queue and then sleeping 5 ms, take about 100 ms whatever
    // arrives.
    for (int round = 0; round < 20; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

ULONGLONG LastWritten(const std::filesystem::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // The attributes are read by path without opening the file; a missing file or any failure
    // gives 0.
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &attributes))
        return 0;
    // The two 32-bit halves form the FILETIME count of 100-nanosecond intervals, so a later write
    // gives a larger value.
    return ULARGE_INTEGER{
        {attributes.ftLastWriteTime.dwLowDateTime, attributes.ftLastWriteTime.dwHighDateTime}}
        .QuadPart;
}

ReadLink ReadShellLink(const std::filesystem::path& shortcut) {
    ReadLink read;
    const win32::ScopedComInit com(CoInitialize(nullptr), CoUninitialize);
    win32::ComPtr<IShellLinkW> link;
    win32::ComPtr<IPersistFile> file;
    // Without a shell link object or its IPersistFile view, loaded stays false and every field
    // keeps its default.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.Receive())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())))
        return read;
    // A file that does not load as a link returns with loaded false and the other fields at their
    // defaults.
    read.loaded = SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ));
    if (!read.loaded)
        return read;
    wchar_t buffer[2048] = {};
    // SLGP_RAWPATH asks for the stored path without expanding environment variables; the path of
    // the item list is read separately into itemsTarget, so a test can compare the two.
    if (SUCCEEDED(link->GetPath(buffer, 2048, nullptr, SLGP_RAWPATH)))
        read.target = buffer;
    LPITEMIDLIST received = nullptr;
    if (SUCCEEDED(link->GetIDList(&received)) && received != nullptr) {
        const win32::CoTaskMemory<ITEMIDLIST> items(received);
        wchar_t fromItems[2048] = {};
        SHGetPathFromIDListW(items.get(), fromItems);
        read.itemsTarget = fromItems;
    }
    // The buffer is emptied before each getter, so a getter that succeeds without writing cannot
    // pass on the previous field's text.
    buffer[0] = 0;
    if (SUCCEEDED(link->GetArguments(buffer, 2048)))
        read.arguments = buffer;
    buffer[0] = 0;
    if (SUCCEEDED(link->GetWorkingDirectory(buffer, 2048)))
        read.workingFolder = buffer;
    buffer[0] = 0;
    if (SUCCEEDED(link->GetDescription(buffer, 2048)))
        read.description = buffer;
    // Read without a success check, straight into the fields whose defaults are -1 and 0xFFFF.
    link->GetShowCmd(&read.showCommand);
    link->GetHotkey(&read.hotkey);
    buffer[0] = 0;
    if (SUCCEEDED(link->GetIconLocation(buffer, 2048, &read.iconIndex)))
        read.iconFile = buffer;
    return read;
}

namespace {

// The volume and index that name a file or folder, or nothing.
std::optional<std::pair<DWORD, ULONGLONG>> FileIdentity(const std::wstring& path) {
    // An access of 0 asks for neither reading nor writing, only for querying.
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a folder, and sharing every mode keeps the
    // open from blocking other users of the file.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    // The index halves join into 64 bits: a high part of 1 and a low part of 2 give 0x100000002.
    // Together with the volume serial number, this tells files apart.
    return std::pair{info.dwVolumeSerialNumber,
                     (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

} // namespace

bool SameFile(const std::wstring& one, const std::wstring& other) {
    const auto first = FileIdentity(one);
    // has_value is checked first because two failed lookups would otherwise compare equal as two
    // nullopts.
    return first.has_value() && first == FileIdentity(other);
}

bool HasNotificationIcon(HWND window) {
    // NIM_MODIFY with uFlags 0 changes nothing, so the call only reports whether the shell holds
    // icon 0 of this window.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 0;
    data.uFlags = 0;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::vector<HWND> TrayIconWindows() {
    std::vector<HWND> icons;
    HWND tray = nullptr;
    // Walks every stand-alone tray window of Wine, and within each one every icon child, in the
    // order FindWindowExW returns them.
    while ((tray = FindWindowExW(nullptr, tray, L"__winex11_standalone_tray", nullptr)) != nullptr)
        for (HWND icon = FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr);
             icon != nullptr; icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr))
            icons.push_back(icon);
    return icons;
}

HWND WaitForNewTrayIcon(const std::vector<HWND>& before) {
    HWND added = nullptr;
    WaitUntil([&] {
        // Each poll scans all icons and keeps the last visible one missing from before; with two
        // new icons, it returns the one found later in that poll.
        for (HWND icon : TrayIconWindows())
            if (IsWindowVisible(icon) &&
                std::find(before.begin(), before.end(), icon) == before.end())
                added = icon;
        return added != nullptr;
    });
    return added;
}

namespace {

// The point, in the icon window's client coordinates, that every mouse message carries;
// TrayClickPoint reports the same point on the screen.
constexpr int ClickX = 5;
constexpr int ClickY = 6;

} // namespace

// Sent, not posted, so each message is handled before the next one; each send waits at most
// StateDeadline.
void SendToTrayIcon(HWND trayIcon, std::initializer_list<UINT> mouseMessages) {
    for (UINT message : mouseMessages)
        SendMessageTimeoutW(trayIcon, message, 0, MAKELPARAM(ClickX, ClickY), SMTO_NORMAL,
                            StateDeadline, nullptr);
}

void ClickTrayIcon(HWND trayIcon, bool rightButton) {
    if (rightButton)
        SendToTrayIcon(trayIcon, {WM_RBUTTONDOWN, WM_RBUTTONUP});
    else
        SendToTrayIcon(trayIcon, {WM_LBUTTONDOWN, WM_LBUTTONUP});
}

POINT TrayClickPoint(HWND trayIcon) {
    POINT point{ClickX, ClickY};
    // Client to screen coordinates: for an icon window whose client area starts at (100, 200), the
    // point is (105, 206).
    ClientToScreen(trayIcon, &point);
    return point;
}

HWND WaitForMenuOf(DWORD processId) {
    HWND menu = nullptr;
    WaitUntil([&] {
        // "#32768" is the system's popup menu class.
        menu = TopLevelWindowOf(processId, L"#32768", nullptr, true);
        return menu != nullptr;
    });
    return menu;
}

// A 32-bit DIB section selected into a memory context: GDI draws into it through context_, and
// at() reads its memory through bits_.
Pixels::Pixels(int width, int height) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    context_ = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row, so pixel (x, y) lies at index y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    // The old object is kept so the destructor can select it back, because a bitmap still selected
    // into a context cannot be deleted.
    old_ = SelectObject(context_, bitmap_);
    ReleaseDC(nullptr, screen);
}

Pixels::~Pixels() {
    // The bitmap is selected out before it is deleted, and the context is deleted last.
    SelectObject(context_, old_);
    DeleteObject(bitmap_);
    DeleteDC(context_);
}

std::uint32_t Pixels::at(int x, int y) const {
    // GdiFlush makes GDI finish any queued drawing before the memory is read directly. x must lie
    // in 0..width-1 and y in 0..height-1. The top byte is masked off, which leaves 0x00RRGGBB.
    GdiFlush();
    return static_cast<const std::uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFF;
}

// Compares every pixel of this picture's size through at(), so other must be at least as wide and
// as high.
int Pixels::DifferingFrom(const Pixels& other) const {
    int differing = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            differing += at(x, y) != other.at(x, y) ? 1 : 0;
    return differing;
}

bool Pixels::CopyScreenAt(int left, int top) {
    HDC screen = GetDC(nullptr);
    // Copies a width by height box of the screen, starting at (left, top), into the picture; false
    // if BitBlt fails.
    const bool copied = BitBlt(context_, 0, 0, width_, height_, screen, left, top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return copied;
}

namespace {

// Libpng reports an error by a jump back to the setjmp, here.
bool WritePngRows(png_structp png, png_infop pngInfo, FILE* out, const Pixels& picture, int width,
                  int height) {
    // setjmp returns nonzero when libpng jumps back after an error, and the function then returns
    // false.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_init_io(png, out);
    png_set_IHDR(png, pngInfo, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, pngInfo);
    // One row of three bytes per pixel, reused for every line.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = picture.at(x, y);
            // 0x00RRGGBB splits into red, green and blue bytes: 0xC81E28 becomes 200, 30, 40.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

bool WritePngFile(const Pixels& picture, int width, int height, const std::filesystem::path& file) {
    // The file and the libpng structures are created independently; if any is missing, saved is
    // false, nothing is written, and the cleanup below still runs.
    FILE* out = _wfopen(file.c_str(), L"wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pngInfo = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool saved = out != nullptr && pngInfo != nullptr &&
                 WritePngRows(png, pngInfo, out, picture, width, height);
    png_destroy_write_struct(&png, &pngInfo);
    if (out != nullptr)
        saved = std::fclose(out) == 0 && saved;
    return saved;
}

} // namespace

bool SaveScreenshot(HWND window, const std::filesystem::path& file) {
    RECT box;
    if (!GetWindowRect(window, &box))
        return false;
    // The outer box from GetWindowRect, so the picture includes the window's frame and title bar.
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // What the program owes is painted now, also for a window of another
    // process; Wine brings it to the screen once that program waits for
    // messages again, which a round trip of a message gives it time for. The
    // picture counts once two copies around such a round trip agree.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The first copy goes into picture before the loop.
    auto picture = std::make_unique<Pixels>(width, height);
    auto before = std::make_unique<Pixels>(width, height);
    picture->CopyScreenAt(box.left, box.top);
    // Each poll swaps the pictures so that the last copy becomes before, makes a round trip with
    // WM_NULL, and copies anew. It settles once two successive copies differ in no pixel; after
    // StateDeadline the result is false.
    const bool settled = WaitUntil([&] {
        std::swap(picture, before);
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, StateDeadline, nullptr);
        return picture->CopyScreenAt(box.left, box.top) && picture->DifferingFrom(*before) == 0;
    });
    // Only a settled picture is written, and the PNG holds the last copy.
    return settled && WritePngFile(*picture, width, height, file);
}

std::filesystem::path ArtifactsFolder() {
    // When LUMIDOR_ARTIFACTS is unset, the folder is "artifacts", relative to the current working
    // folder.
    const wchar_t* path = _wgetenv(L"LUMIDOR_ARTIFACTS");
    return path != nullptr ? std::filesystem::path(path).make_preferred()
                           : std::filesystem::path(L"artifacts");
}

} // namespace lumidor::testing
