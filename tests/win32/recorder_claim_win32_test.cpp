// The claim of a data folder is the file Data\Recorder.lock, held open without
// sharing by the recorder. A holder that does not answer as a recorder (a
// backup, a file server's stale handle, a recorder out of reach) leaves a start
// recording in memory, writing nothing into the folder, and that start answers
// a later one as a recorder does; a lock file that cannot be made does not keep
// a recorder from recording.
#include "core/history_record.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Opens the lock file as a recorder holds it: for writing, shared with none.
HANDLE HoldLockFile(const fs::path& data) {
    return CreateFileW((data / L"Recorder.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Any open at all, as a backup program would try; fails with the error of why.
DWORD ErrorOfAnyOpen(const fs::path& file) {
    HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(opened);
    return ERROR_SUCCESS;
}

TEST(RecorderClaim, AHeldLockFileEndsASecondRecorderAndOneThatCannotBeMadeDoesNot) {
    testing::TempFolder temp;

    // A folder named like the lock file takes its place: no lock file can be
    // made, and the recorder records all the same. Started first, as it waits
    // for nothing.
    const fs::path blockedProgram = testing::InstallLumidorIn(temp / L"Versperrt");
    const fs::path blockedData = temp / L"Versperrt" / L"Data";
    fs::create_directories(blockedData / L"Recorder.lock");
    testing::StartedProcess blocked =
        testing::StartProgram(blockedProgram, L"/autorun", temp.path());

    // Something that does not answer as a recorder holds the lock file of
    // this folder: the start records with its icon, in memory only, and a
    // later start finds it answering, shows its window and ends.
    const fs::path heldProgram = testing::InstallLumidorIn(temp / L"Gehalten");
    const fs::path heldData = temp / L"Gehalten" / L"Data";
    fs::create_directories(heldData);
    HANDLE otherHolder = HoldLockFile(heldData);
    ASSERT_NE(otherHolder, INVALID_HANDLE_VALUE);
    testing::StartedProcess waiting = testing::StartProgram(heldProgram, L"/autorun", temp.path());
    HWND waitingWindow = testing::WaitForMainWindow(waiting);
    ASSERT_NE(waitingWindow, nullptr) << "the start ended";
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::HasNotificationIcon(waitingWindow); }));
    EXPECT_FALSE(IsWindowVisible(waitingWindow));
    testing::StartedProcess later = testing::StartProgram(heldProgram, L"/autorun", temp.path());
    EXPECT_EQ(testing::WaitForExit(later), std::optional<DWORD>(0));
    EXPECT_TRUE(testing::WaitUntil([&] { return IsWindowVisible(waitingWindow) != FALSE; }))
        << "the waiting recorder did not answer the later start";
    // Closed while the lock is still held: nothing of it reaches the folder.
    PostMessageW(waitingWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(waiting), std::optional<DWORD>(0));
    EXPECT_FALSE(fs::exists(heldData / L"Session.dat")) << "written while the lock was held";
    EXPECT_FALSE(fs::exists(heldData / L"History.dat")) << "written while the lock was held";
    CloseHandle(otherHolder);

    // Once it is free, the next recorder takes it and holds it while it runs;
    // the system lets go of it when the recorder is killed.
    testing::StartedProcess recorder = testing::StartProgram(heldProgram, L"/autorun", temp.path());
    ASSERT_NE(testing::WaitForMainWindow(recorder), nullptr);
    EXPECT_TRUE(testing::WaitUntil([&] { return fs::exists(heldData / L"Session.dat"); }));
    EXPECT_EQ(ErrorOfAnyOpen(heldData / L"Recorder.lock"), DWORD{ERROR_SHARING_VIOLATION});
    ASSERT_TRUE(TerminateProcess(recorder.info.hProcess, 1));
    testing::WaitForExit(recorder);
    HANDLE afterKill = HoldLockFile(heldData);
    EXPECT_NE(afterKill, INVALID_HANDLE_VALUE) << "the killed recorder's claim outlived it";
    if (afterKill != INVALID_HANDLE_VALUE)
        CloseHandle(afterKill);

    HWND blockedWindow = testing::WaitForMainWindow(blocked);
    ASSERT_NE(blockedWindow, nullptr) << "the recorder without a lock file ended";
    EXPECT_TRUE(testing::WaitUntil([&] { return fs::exists(blockedData / L"Session.dat"); }));
    PostMessageW(blockedWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(blocked), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(blockedData / L"History.dat").size(), 1u);
}

} // namespace
} // namespace lumidor
