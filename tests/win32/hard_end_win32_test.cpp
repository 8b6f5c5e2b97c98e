// Lumidor.exe ended the hard way, as a power cut, a crash or the Task Manager
// end it, and started twice on one program folder, as a second click on the
// Startup shortcut or a second user of a portable folder start it.
#include "core/date.h"
#include "core/history_record.h"
#include "platform/win32/toolkit_win32.h"
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Two counted minutes, with room for ticks that a loaded machine delivers late.
constexpr DWORD TwoMinutesAtMost = 300000;

std::optional<HistoryRecord> RunningSessionIn(const fs::path& data) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(data / L"Session.dat");
    if (bytes.size() != HistoryRecordSize)
        return std::nullopt;
    return DecodeHistoryRecord(bytes.data());
}

// A state that holds once the running session in the folder spans two
// minutes. The file is read only when it was written anew: a reader holding it
// would make the recorder's replacement of it fail, and lose a minute.
auto TwoMinutesCountedIn(const fs::path& data) {
    return [data, seen = ULONGLONG{0}]() mutable {
        const ULONGLONG written = testing::LastWritten(data / L"Session.dat");
        if (written == seen)
            return false;
        seen = written;
        const std::optional<HistoryRecord> session = RunningSessionIn(data);
        return session && session->switchOff - session->switchOn >= 120;
    };
}

std::int32_t TodaysMinutesIn(const fs::path& data, DateValue today) {
    const WeekOfYear week = WeekOfDate(today);
    const std::vector<std::uint8_t> bytes =
        testing::ReadFileBytes(data / L"Weeks" / WeekFileName(week.year, week.week));
    if (bytes.size() != WeekRecordSize)
        return 0;
    return DecodeWeekRecord(
               std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize))
        .Minutes[WeekdayCounter(WeekdayOfDate(today))];
}

// The text of a list cell of another process: the list writes it into memory
// of that process, which is read back from there.
std::wstring CellTextOf(const testing::StartedProcess& process, HWND list, int item, int column) {
    constexpr std::size_t Characters = 256;
    HANDLE target = process.info.hProcess;
    const std::size_t size = sizeof(LVITEMW) + Characters * sizeof(wchar_t);
    auto* remote = static_cast<std::uint8_t*>(
        VirtualAllocEx(target, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr)
        return L"?";
    LVITEMW request{};
    request.iSubItem = column;
    request.cchTextMax = Characters;
    request.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    std::wstring text(Characters, L'\0');
    DWORD_PTR length = 0;
    if (WriteProcessMemory(target, remote, &request, sizeof request, nullptr) &&
        SendMessageTimeoutW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(remote),
                            SMTO_NORMAL, testing::StateDeadline, &length) &&
        ReadProcessMemory(target, remote + sizeof(LVITEMW), text.data(),
                          Characters * sizeof(wchar_t), nullptr))
        text.resize(std::min<std::size_t>(length, Characters));
    else
        text = L"?";
    VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    return text;
}

int ItemCountOf(HWND list) {
    DWORD_PTR count = 0;
    SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, testing::StateDeadline, &count);
    return static_cast<int>(count);
}

// The session label a cell shows for a moment, as the list writes it.
std::wstring LabelOf(DateValue moment) {
    static const char* const Weekdays[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                           "Donnerstag", "Freitag", "Samstag"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d.%02d.%04d - %02d:%02d:%02d",
                  Weekdays[WeekdayOfDate(moment)], DayOfDate(moment), MonthOfDate(moment),
                  YearOfDate(moment), HourOfDate(moment), MinuteOfDate(moment),
                  SecondOfDate(moment));
    return testing::Wide(text);
}

// The scenes run side by side, so the two minutes they wait for are the same.
TEST(HardEnd, AKilledRecorderComesBackAndASecondRecorderOfTheFolderEndsAtOnce) {
    testing::TempFolder temp;
    const DateValue today = CurrentDate();

    // Scene 1: a recorder that is killed after two minutes.
    const fs::path killedProgram = testing::InstallLumidorIn(temp / L"Getötet");
    const fs::path killedData = temp / L"Getötet" / L"Data";
    const DateValue beforeKilledStart = CurrentDate();
    testing::StartedProcess killed = testing::StartProgram(killedProgram, L"/autorun", temp.path());
    ASSERT_NE(testing::WaitForMainWindow(killed), nullptr);
    const DateValue afterKilledStart = CurrentDate();

    // Scene 2: two starts on one program folder, the second by another
    // spelling of its path.
    const fs::path twiceProgram = testing::InstallLumidorIn(temp / L"Zweimal");
    const fs::path twiceData = temp / L"Zweimal" / L"Data";
    testing::StartedProcess first = testing::StartProgram(twiceProgram, L"/autorun", temp.path());
    HWND firstWindow = testing::WaitForMainWindow(first);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_FALSE(IsWindowVisible(firstWindow));
    const std::int32_t minutesBefore = TodaysMinutesIn(twiceData, today);
    const auto secondStarted = std::chrono::steady_clock::now();
    testing::StartedProcess second =
        testing::StartProgram(temp.path() / L"ZWEIMAL" / L"LUMIDOR.EXE", L"/autorun", temp.path());
    ASSERT_TRUE(second.started);
    // It ends at once with 0, and the first recorder shows its window instead.
    EXPECT_EQ(testing::WaitForExit(second), std::optional<DWORD>(0));
    const auto secondLasted = std::chrono::steady_clock::now() - secondStarted;
    EXPECT_LT(secondLasted, std::chrono::seconds(20));
    EXPECT_TRUE(testing::WaitUntil([&] { return IsWindowVisible(firstWindow) != FALSE; }))
        << "the running recorder did not show its window";
    // Minimised from outside, as Windows+D does it, the window is brought back
    // by the next start and by a press on the notification icon alike.
    const auto restored = [&] { return IsWindowVisible(firstWindow) && !IsIconic(firstWindow); };
    ShowWindow(firstWindow, SW_MINIMIZE);
    ASSERT_TRUE(testing::WaitUntil([&] { return IsIconic(firstWindow) != FALSE; }));
    testing::StartedProcess third = testing::StartProgram(twiceProgram, L"/autorun", temp.path());
    EXPECT_EQ(testing::WaitForExit(third), std::optional<DWORD>(0));
    EXPECT_TRUE(testing::WaitUntil(restored)) << "the next start left the window minimised";
    ShowWindow(firstWindow, SW_MINIMIZE);
    ASSERT_TRUE(testing::WaitUntil([&] { return IsIconic(firstWindow) != FALSE; }));
    PostMessageW(firstWindow, win32::NotificationIconMessage, 0, WM_LBUTTONDOWN);
    EXPECT_TRUE(testing::WaitUntil(restored)) << "the icon left the window minimised";

    // Scene 3: two starts at the same moment; exactly one records.
    const fs::path sameMomentProgram = testing::InstallLumidorIn(temp / L"Gleichzeitig");
    testing::StartedProcess racers[] = {
        testing::StartProgram(sameMomentProgram, L"/autorun", temp.path()),
        testing::StartProgram(sameMomentProgram, L"/autorun", temp.path())};
    const auto hasEnded = [](const testing::StartedProcess& process) {
        return WaitForSingleObject(process.info.hProcess, 0) == WAIT_OBJECT_0;
    };
    ASSERT_TRUE(testing::WaitUntil([&] { return hasEnded(racers[0]) || hasEnded(racers[1]); }));
    testing::StartedProcess& loser = hasEnded(racers[0]) ? racers[0] : racers[1];
    testing::StartedProcess& winner = hasEnded(racers[0]) ? racers[1] : racers[0];
    EXPECT_EQ(testing::WaitForExit(loser), std::optional<DWORD>(0));
    HWND winnerWindow = testing::WaitForMainWindow(winner);
    ASSERT_NE(winnerWindow, nullptr);
    EXPECT_FALSE(hasEnded(winner));

    // Two counted minutes of the killed recorder, then the end without warning.
    ASSERT_TRUE(testing::WaitUntil(TwoMinutesCountedIn(killedData), TwoMinutesAtMost))
        << "two minutes were not counted";
    ASSERT_TRUE(TerminateProcess(killed.info.hProcess, 1));
    const DateValue killedAt = CurrentDate();
    testing::WaitForExit(killed);

    // The next start lists the session and stores it.
    testing::StartedProcess next = testing::StartProgram(killedProgram, L"/autorun", temp.path());
    HWND nextWindow = testing::WaitForMainWindow(next);
    ASSERT_NE(nextWindow, nullptr);
    HWND list = testing::ChildWithId(nextWindow, 23);
    // The ended session and the start row of the running one.
    ASSERT_TRUE(testing::WaitUntil([&] { return ItemCountOf(list) == 2; }));
    const std::vector<HistoryRecord> history =
        testing::ReadHistoryFile(killedData / L"History.dat");
    ASSERT_EQ(history.size(), 1u);
    const HistoryRecord recovered = history[0];
    EXPECT_GE(recovered.switchOn, beforeKilledStart);
    EXPECT_LE(recovered.switchOn, afterKilledStart);
    EXPECT_LE(recovered.switchOff, killedAt);
    EXPECT_GE(recovered.switchOff, killedAt - 60) << "more than the last minute was lost";
    EXPECT_EQ(CellTextOf(next, list, 0, 0), LabelOf(recovered.switchOn));
    EXPECT_EQ(CellTextOf(next, list, 0, 1), LabelOf(recovered.switchOff));
    PostMessageW(nextWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(next), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(killedData / L"History.dat").size(), 2u);
    EXPECT_FALSE(fs::exists(killedData / L"Session.dat"));

    // Meanwhile the first recorder counted one minute per minute, alone, and
    // appends its one session when it is closed.
    ASSERT_TRUE(testing::WaitUntil(TwoMinutesCountedIn(twiceData), TwoMinutesAtMost));
    PostMessageW(firstWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(first), std::optional<DWORD>(0));
    const std::vector<HistoryRecord> sessions =
        testing::ReadHistoryFile(twiceData / L"History.dat");
    ASSERT_EQ(sessions.size(), 1u);
    PostMessageW(winnerWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(winner), std::optional<DWORD>(0));
    EXPECT_EQ(testing::ReadHistoryFile(temp / L"Gleichzeitig" / L"Data" / L"History.dat").size(),
              1u);
    if (WeekOfDate(CurrentDate()) != WeekOfDate(today) ||
        WeekdayOfDate(CurrentDate()) != WeekdayOfDate(today))
        GTEST_SKIP() << "the day changed during the test";
    const std::int32_t counted = TodaysMinutesIn(twiceData, today) - minutesBefore;
    EXPECT_GE(counted, 2);
    EXPECT_LE(counted, (sessions[0].switchOff - sessions[0].switchOn) / 60)
        << "more minutes than minutes went by";
}

} // namespace
} // namespace lumidor
