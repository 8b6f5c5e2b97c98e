// Lumidor.exe started the way the Startup shortcut and a user start it, and
// driven from outside the way Windows and other programs drive it.
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "recording/usage_files.h"
#include "tests/support/expected_window.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Sends WM_CLOSE as another program would, and waits for the end.
std::optional<DWORD> CloseAndWait(testing::StartedProcess& process, HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return testing::WaitForExit(process);
}

// The icon of a message box: its picture on screen is compared with the
// system's icons, drawn here on the same background, since another process's
// icon handle means nothing in this one. Nullptr for none of them.
LPCWSTR IconOnScreen(HWND box) {
    HWND icon = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM found) -> BOOL {
            if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                *reinterpret_cast<HWND*>(found) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&icon));
    RECT place;
    if (icon == nullptr || !GetWindowRect(icon, &place))
        return nullptr;
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    testing::Pixels shown(width, height);
    shown.CopyScreenAt(place.left, place.top);

    for (LPCWSTR candidate : {IDI_WARNING, IDI_INFORMATION, IDI_ERROR, IDI_QUESTION}) {
        testing::Pixels drawn(width, height);
        const std::uint32_t corner = shown.at(0, 0);
        HBRUSH background =
            CreateSolidBrush(RGB(corner >> 16, (corner >> 8) & 0xFF, corner & 0xFF));
        RECT all{0, 0, width, height};
        FillRect(drawn.context(), &all, background);
        DeleteObject(background);
        DrawIconEx(drawn.context(), 0, 0, LoadIconW(nullptr, candidate), width, height, 0, nullptr,
                   DI_NORMAL);
        if (shown.DifferingFrom(drawn) == 0)
            return candidate;
    }
    return nullptr;
}

// The same, once the box has painted itself.
LPCWSTR IconShownIn(HWND box) {
    LPCWSTR icon = nullptr;
    testing::WaitUntil([&] { return (icon = IconOnScreen(box)) != nullptr; });
    return icon;
}

DWORD_PTR QueryEndSession(HWND window) {
    DWORD_PTR answer = 99;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, testing::StateDeadline,
                             &answer))
        return 99;
    return answer;
}

TEST(Program, FindsItsDataBesideItselfFromAnyWorkingFolderAndExitsWithZero) {
    for (const wchar_t* arguments : {L"/autorun", L"", L"/Autorun extra"}) {
        testing::TempFolder temp;
        const fs::path programFolder = temp / L"Programme mit Ümlaut ß";
        const fs::path program = testing::InstallLumidorIn(programFolder);
        const fs::path elsewhere = temp / L"anderswo";
        fs::create_directories(elsewhere);

        testing::StartedProcess process = testing::StartProgram(program, arguments, elsewhere);
        ASSERT_TRUE(process.started);
        HWND window = testing::WaitForMainWindow(process);
        ASSERT_NE(window, nullptr) << "no window for arguments " << arguments;
        // Only the exact "/autorun" records, read from the real command line
        // behind a quoted program path with blanks and umlauts.
        const bool recording = wcscmp(arguments, L"/autorun") == 0;
        EXPECT_EQ(IsWindowVisible(window) != FALSE, !recording) << arguments;
        EXPECT_EQ(testing::HasNotificationIcon(window), recording) << arguments;
        EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
        EXPECT_TRUE(fs::is_directory(programFolder / L"Data" / L"Weeks"));
        EXPECT_TRUE(fs::is_directory(programFolder / L"Data" / L"Months"));
        EXPECT_FALSE(fs::exists(elsewhere / L"Data"));
    }
}

TEST(Program, RecordingModeRunsHiddenWithANotificationIconUntilTheSessionEnds) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    // Hidden, so no taskbar button; the notification icon stands in for it.
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(testing::HasNotificationIcon(window));

    // Windows asks whether its session may end: allowed, and nothing ends yet.
    EXPECT_EQ(QueryEndSession(window), 1u);
    EXPECT_TRUE(testing::HasNotificationIcon(window));
    // The end: the shutdown removes the icon.
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL,
                                    testing::StateDeadline, nullptr));
    EXPECT_FALSE(testing::HasNotificationIcon(window));
    // Windows would end the process now; this one runs on until closed.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
}

// An installer or update asks the running programs to close (Windows' Restart
// Manager): Windows ends the session of the program, not its process, so the
// program ends itself, with its session stored.
TEST(Program, AnInstallersRequestToCloseEndsTheProgramWithZero) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    DWORD_PTR answer = 99;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                                    testing::StateDeadline, &answer));
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL,
                                    testing::StateDeadline, nullptr));
    EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(data / L"History.dat").size(), 1u);
    EXPECT_FALSE(fs::exists(data / L"Session.dat"));
}

// Windows ends its session while the program is still building its window
// (the shell, asked for the notification icon, serves messages meanwhile): the
// question is answered at once and the end served once the start has finished,
// so the limit fields hold the loaded limits, no icon stays behind, and the
// session is stored once.
TEST(Program, AnEndOfTheWindowsSessionDuringTheStartIsServedOnceTheStartHasFinished) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    fs::create_directories(data / L"Weeks");
    for (int week = 1; week <= 10; ++week)
        testing::WriteFileBytes(data / L"Weeks" / WeekFileName(2001, week),
                                std::vector<std::uint8_t>(WeekRecordSize, 0));
    const std::string settings =
        "CalendarWeeksLimit = 20\r\nYearLimit = 10\r\nHistoryItemsLimit = 3\r\n";
    testing::WriteFileText(data / L"Settings.ini", settings);

    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForBareMainWindow(process);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QueryEndSession(window), 1u);
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL,
                                    testing::StateDeadline, nullptr));
    ASSERT_NE(testing::WaitForMainWindow(process), nullptr);
    // Stored once the start has finished.
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return testing::ReadHistoryFile(data / L"History.dat").size() == 1; }));
    EXPECT_FALSE(testing::HasNotificationIcon(window));
    // Windows would end the process now: this one runs on until closed, and
    // stores nothing more.
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(data / L"History.dat").size(), 1u);
    const std::vector<std::uint8_t> saved = testing::ReadFileBytes(data / L"Settings.ini");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), settings);
    std::size_t weeks = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / L"Weeks"))
        weeks += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(weeks, 10u);
}

// Another process ends the message loop with a quit message, not a close: the
// session and the settings are kept all the same.
TEST(Program, AQuitMessageFromAnotherProcessStillEndsTheSessionCleanly) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    const DateValue before = CurrentDate();
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    ASSERT_TRUE(PostThreadMessageW(thread, WM_QUIT, 0, 0));
    EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));

    const std::vector<HistoryRecord> history = testing::ReadHistoryFile(data / L"History.dat");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_GE(history[0].switchOn, before);
    EXPECT_GE(history[0].switchOff, history[0].switchOn);
    EXPECT_LE(history[0].switchOff, CurrentDate());
    const std::vector<std::uint8_t> settings = testing::ReadFileBytes(data / L"Settings.ini");
    EXPECT_EQ(std::string(settings.begin(), settings.end()),
              "CalendarWeeksLimit = 8\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n");
}

TEST(Program, ViewingModeShowsItsWindowWithoutANotificationIcon) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    testing::StartedProcess process = testing::StartProgram(program, L"", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(testing::HasNotificationIcon(window));
    EXPECT_EQ(QueryEndSession(window), 1u);
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
}

TEST(Program, RecordingModeAsksBeforeTheCloseButtonEndsIt) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);

    // Minimising hides the window instead, also with the low bits that
    // Windows keeps for itself.
    for (WPARAM minimise : {WPARAM{SC_MINIMIZE}, WPARAM{SC_MINIMIZE | 2}}) {
        ShowWindow(window, SW_SHOW);
        SendMessageTimeoutW(window, WM_SYSCOMMAND, minimise, 0, SMTO_NORMAL, testing::StateDeadline,
                            nullptr);
        EXPECT_FALSE(IsWindowVisible(window)) << std::hex << minimise;
        EXPECT_FALSE(IsIconic(window)) << std::hex << minimise;
    }

    struct Close {
        WPARAM command;
        int answer;
    };
    // 0xF063 is the close of a double click on the caption's icon.
    for (const Close close : {Close{SC_CLOSE, IDNO}, Close{0xF063, IDNO}, Close{0xF063, IDYES}}) {
        const int answer = close.answer;
        SCOPED_TRACE(::testing::Message()
                     << std::hex << close.command << (answer == IDYES ? " Yes" : " No"));
        PostMessageW(window, WM_SYSCOMMAND, close.command, 0);
        HWND question = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
        ASSERT_NE(question, nullptr);
        wchar_t text[256] = {};
        GetDlgItemTextW(question, 0xFFFF, text, 256);
        EXPECT_STREQ(text, L"Nach dem Beenden werden keine Laufzeiten mehr "
                           L"aufgezeichnet.\r\nWirklich beenden?");
        EXPECT_NE(GetDlgItem(question, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(question, IDNO), nullptr);
        EXPECT_EQ(IconShownIn(question), IDI_WARNING);
        // No is the default button and has the focus, so Enter cannot end
        // recording by mistake. (Wine's DM_GETDEFID still names the box's
        // hidden OK button.)
        HWND no = GetDlgItem(question, IDNO);
        EXPECT_EQ(GetWindowLongPtrW(no, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(question, IDYES), GWL_STYLE) & BS_TYPEMASK,
                  BS_PUSHBUTTON);
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(question, nullptr), &thread));
        EXPECT_EQ(thread.hwndFocus, no);
        if (answer == IDNO)
            PostMessageW(thread.hwndFocus, WM_KEYDOWN, VK_RETURN, 0);
        else
            PostMessageW(GetDlgItem(question, answer), BM_CLICK, 0, 0);
        if (answer == IDNO) {
            // Still recording: the icon is there and the window answers, once
            // the program is back in its loop from the question. Had No ended
            // it, the question of the next round would never come.
            EXPECT_TRUE(testing::WaitUntil([&] { return !IsWindow(question); }))
                << "Enter did not answer the question";
            EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                          testing::StateDeadline, nullptr),
                      0);
            EXPECT_TRUE(testing::HasNotificationIcon(window));
            EXPECT_EQ(WaitForSingleObject(process.info.hProcess, 0), DWORD(WAIT_TIMEOUT));
        }
    }
    EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
}

// Recorded data for this week and year and a few sessions, so that every tab
// shows something.
void PrepareRecordedData(const fs::path& data) {
    const DateValue now = CurrentDate();
    const WeekOfYear week = WeekOfDate(now);
    const WeekRecordBytes weekBytes = EncodeWeekRecord({static_cast<std::int8_t>(week.week),
                                                        static_cast<std::int16_t>(week.year),
                                                        {480, 525, 610, 95, 720, 240, 30}});
    testing::WriteFileBytes(data / L"Weeks" / WeekFileName(week.year, week.week),
                            {weekBytes.begin(), weekBytes.end()});
    const YearRecordBytes yearBytes = EncodeYearRecord(
        {static_cast<std::int16_t>(week.year),
         {9000, 8400, 10200, 7300, 6100, 5000, 2500, 4100, 9800, 11000, 12500, 4000}});
    testing::WriteFileBytes(data / L"Months" / YearFileName(week.year),
                            {yearBytes.begin(), yearBytes.end()});
    std::vector<std::uint8_t> history(3 * HistoryRecordSize);
    for (int day = 3; day >= 1; --day) {
        const auto record = EncodeHistoryRecord({now - day * 86400, now - day * 86400 + 30000});
        std::copy(record.begin(), record.end(),
                  history.begin() + (3 - day) * static_cast<std::ptrdiff_t>(HistoryRecordSize));
    }
    testing::WriteFileBytes(data / L"History.dat", history);
}

TEST(Program, ScreenshotOfEveryTab) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    fs::create_directories(temp / L"Lumidor" / L"Data" / L"Weeks");
    fs::create_directories(temp / L"Lumidor" / L"Data" / L"Months");
    PrepareRecordedData(temp / L"Lumidor" / L"Data");
    testing::StartedProcess process = testing::StartProgram(program, L"", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND tabPanel = testing::TabPanelOf(window);
    const fs::path folder = testing::ArtifactsFolder();
    fs::create_directories(folder);
    // The first tick shows the uptime in place of the zeros of the start.
    EXPECT_TRUE(testing::WaitUntil([&] {
        for (int field = control::YearsField; field <= control::SecondsField; field += 2)
            if (testing::TextOf(testing::ChildWithId(window, field)) != L"0")
                return true;
        return false;
    })) << "no tick showed the uptime";
    for (int tab = 0; tab < 5; ++tab) {
        if (tab > 0)
            SendMessageTimeoutW(tabPanel, WM_KEYDOWN, VK_RIGHT, 0, SMTO_NORMAL,
                                testing::StateDeadline, nullptr);
        EXPECT_EQ(SendMessageW(tabPanel, TCM_GETCURSEL, 0, 0), tab);
        // The program has served the change once its status bar tells of the tab.
        const std::wstring name = testing::Wide(testing::expected::Tabs[tab].caption);
        const std::wstring statusText = testing::Wide(testing::expected::Tabs[tab].statusText);
        std::wstring status;
        EXPECT_TRUE(testing::WaitUntil([&] {
            return (status = testing::StatusTextOf(window)) == statusText;
        })) << "status bar shows \""
            << status << "\" on " << name;
        const fs::path file =
            folder / (std::wstring(L"tab-") + std::to_wstring(tab + 1) + L"-" + name + L".png");
        EXPECT_TRUE(testing::SaveScreenshot(window, file)) << file;
    }
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
}

// Windows lets the program draw itself at each display's scale, and finds in
// the program file the icon of the size each scale asks for.
TEST(LumidorExe, IsPerMonitorScaleAwareAndHoldsItsIconAtEveryScale) {
    HMODULE file = LoadLibraryExW(testing::LumidorExe().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr);
    HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(file, found)));
    ASSERT_NE(bytes, nullptr);
    const std::string manifest(bytes, SizeofResource(file, found));
    FreeLibrary(file);
    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                            "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">true/pm</dpiAware>"),
              std::string::npos);

    // 16, 24, 32, 48 pixels: the small and the large icon at 100 % and 150 %.
    for (int size : {16, 24, 32, 48, 256}) {
        HICON icon = nullptr;
        ASSERT_EQ(PrivateExtractIconsW(testing::LumidorExe().c_str(), 0, size, size, &icon, nullptr,
                                       1, 0),
                  1u)
            << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP picture{};
        GetObjectW(info.hbmColor, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

} // namespace
} // namespace lumidor
