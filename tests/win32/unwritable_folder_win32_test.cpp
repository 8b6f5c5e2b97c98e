// Lumidor.exe in a program folder whose data folder cannot be written: a
// recording start says so and records on, and ticking "Laufzeiten
// aufzeichnen" places no shortcut. A History.dat that another program holds
// is told as well, naming the file.
#include "autostart/autostart.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "tests/support/expected_window.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// The text of a message box: its static text control.
std::wstring MessageTextOf(HWND box) {
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    return text;
}

// Answers the box with OK and waits until it is gone.
bool AnswerOk(HWND box) {
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return testing::WaitUntil([&] { return !IsWindow(box); });
}

bool StillRuns(const testing::StartedProcess& process) {
    return WaitForSingleObject(process.info.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> CloseAndWait(testing::StartedProcess& process, HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return testing::WaitForExit(process);
}

// A recording start beside a file named "Data": the notice names the folder
// while the recorder already runs hidden with its icon, and it runs on after.
TEST(UnwritableFolder, ARecordingStartBesideAFileNamedDataSaysSoAndRunsOn) {
    testing::TempFolder temp;
    // The folder is named in the message as the user knows it, umlauts included.
    const fs::path folder = temp / L"Programme für Ümläute";
    const fs::path program = testing::InstallLumidorIn(folder);
    const fs::path data = folder / L"Data";
    testing::WriteFileText(data, "kein Ordner");

    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    ASSERT_TRUE(process.started);
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND box = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageTextOf(box),
              testing::Wide(testing::NoticeText(testing::StartNotice, data, testing::NoReason)));
    EXPECT_TRUE(testing::HasNotificationIcon(window));
    EXPECT_TRUE(AnswerOk(box));
    // Back in its loop: the window answers, the icon is there.
    EXPECT_NE(
        SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, testing::StateDeadline, nullptr),
        0);
    EXPECT_TRUE(StillRuns(process));
    EXPECT_TRUE(testing::HasNotificationIcon(window));
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadFileBytes(data).size(), 11u);
}

// Another program holds History.dat open, shared with none, while the folder
// takes every other file: the start names History.dat, records on, and the
// session lands once the file is free.
TEST(UnwritableFolder, ARecordingStartTellsOfAHistoryFileAnotherProgramHolds) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Verlauf gehalten");
    const fs::path data = temp / L"Verlauf gehalten" / L"Data";
    fs::create_directories(data);
    const fs::path history = data / L"History.dat";
    const auto earlier = EncodeHistoryRecord(
        {DateFromFields(2011, 10, 18, 9, 0, 0), DateFromFields(2011, 10, 18, 11, 0, 0)});
    testing::WriteFileBytes(history, {earlier.begin(), earlier.end()});
    HANDLE holder = CreateFileW(history.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND box = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageTextOf(box), testing::Wide(testing::NoticeText(testing::HistoryStartNotice,
                                                                    history, testing::NoReason)));
    EXPECT_TRUE(AnswerOk(box));
    EXPECT_TRUE(StillRuns(process));
    CloseHandle(holder);
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(history).size(), 2u);
}

// A program folder that refuses new folders, where this machine lets a test
// make one: the notice names the data folder and says why.
TEST(UnwritableFolder, ARecordingStartInAReadOnlyFolderSaysWhy) {
    testing::TempFolder temp;
    const fs::path folder = temp / L"Lumidor";
    const fs::path program = testing::InstallLumidorIn(folder);
    ASSERT_TRUE(SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path trial = folder / L"Versuch";
    const bool refused = !CreateDirectoryW(trial.c_str(), nullptr);
    const DWORD why = GetLastError();
    if (!refused) {
        RemoveDirectoryW(trial.c_str());
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "a read-only folder cannot be made here without privileges the test "
                        "may not have (the read-only attribute does not stop new folders)";
    }
    ASSERT_EQ(why, DWORD(ERROR_ACCESS_DENIED));

    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    HWND box = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageTextOf(box),
              testing::Wide(testing::NoticeText(testing::StartNotice, folder / L"Data",
                                                testing::NoPermissionReason)));
    EXPECT_TRUE(AnswerOk(box));
    EXPECT_TRUE(StillRuns(process));
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Ticking the box of a viewing copy beside a file named "Data": the message
// says why, no shortcut is placed and the box is clear again.
TEST(UnwritableFolder, TickingTheCheckboxPlacesNoShortcut) {
    const fs::path shortcut = StartupFolderPath() / L"Lumidor.lnk";
    ASSERT_FALSE(StartupFolderPath().empty());
    std::error_code ignored;
    fs::remove(shortcut, ignored);
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    testing::WriteFileText(data, "kein Ordner");

    testing::StartedProcess process = testing::StartProgram(program, L"", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND tabPanel = testing::TabPanelOf(window);
    for (int tab = 0; tab < 3; ++tab)
        SendMessageTimeoutW(tabPanel, WM_KEYDOWN, VK_RIGHT, 0, SMTO_NORMAL, testing::StateDeadline,
                            nullptr);
    const std::wstring settingsStatus = testing::Wide(testing::expected::Tabs[3].statusText);
    ASSERT_TRUE(
        testing::WaitUntil([&] { return testing::StatusTextOf(window) == settingsStatus; }));
    HWND checkbox = testing::ChildWithId(window, control::AutostartCheckbox);
    ASSERT_NE(checkbox, nullptr);
    PostMessageW(checkbox, BM_CLICK, 0, 0);

    HWND box = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageTextOf(box), testing::Wide(testing::NoticeText(testing::AutostartRefusedNotice,
                                                                    data, testing::NoReason)));
    EXPECT_TRUE(AnswerOk(box));
    EXPECT_TRUE(testing::WaitUntil(
        [&] { return SendMessageW(checkbox, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    EXPECT_FALSE(fs::exists(shortcut));
    EXPECT_FALSE(IsWindowEnabled(testing::ChildWithId(window, control::WeekLimitField)));
    EXPECT_EQ(CloseAndWait(process, window), std::optional<DWORD>(0));
    fs::remove(shortcut, ignored);
}

} // namespace
} // namespace lumidor
