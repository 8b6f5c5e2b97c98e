// Lumidor.exe ended the hard way, as a power cut, a crash or the Task Manager
// end it, and started twice on one program folder, as a second click on the
// Startup shortcut or a second user of a portable folder start it.
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/win32/toolkit_win32.h"
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <commctrl.h>
#include <tlhelp32.h>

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

// A state that holds once the running session in the folder spans this many
// minutes. The file is read only when it was written anew: a reader holding it
// would make the recorder's replacement of it fail, and lose a minute.
auto MinutesCountedIn(const fs::path& data, int minutes) {
    return [data, minutes, seen = testing::LastWritten(data / L"Session.dat")]() mutable {
        const ULONGLONG written = testing::LastWritten(data / L"Session.dat");
        if (written == seen)
            return false;
        seen = written;
        const std::optional<HistoryRecord> session = RunningSessionIn(data);
        return session && session->switchOff - session->switchOn >= 60 * minutes;
    };
}

auto TwoMinutesCountedIn(const fs::path& data) {
    return MinutesCountedIn(data, 2);
}

// Suspends or resumes every thread of the process, as Windows freezes a
// desktop program in modern standby. True when each thread was reached.
bool SetProcessFrozen(DWORD processId, bool frozen) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool all = true;
    int threads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId)
            continue;
        ++threads;
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (thread == nullptr) {
            all = false;
            continue;
        }
        const DWORD result = frozen ? SuspendThread(thread) : ResumeThread(thread);
        all = all && result != static_cast<DWORD>(-1);
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return all && threads > 0;
}

// Two moments agree within the 2 s that a tick and the clock's second allow.
void ExpectNear(DateValue seen, DateValue expected, const char* what) {
    EXPECT_LE(seen, expected + 2) << what;
    EXPECT_GE(seen, expected - 2) << what;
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

// The scenes run side by side, so the two minutes they wait for are the same:
// they also serve a cancelled end of the Windows session, which must go on
// counting, and a freeze of more than 90 s.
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

    // Scene 4: an end of the Windows session that another program cancels.
    const fs::path cancelledProgram = testing::InstallLumidorIn(temp / L"Abgesagt");
    const fs::path cancelledData = temp / L"Abgesagt" / L"Data";
    testing::StartedProcess cancelled =
        testing::StartProgram(cancelledProgram, L"/autorun", temp.path());
    HWND cancelledWindow = testing::WaitForMainWindow(cancelled);
    ASSERT_NE(cancelledWindow, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(cancelledWindow, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL,
                                    testing::StateDeadline, &answer));
    const DateValue askedAt = CurrentDate();
    EXPECT_EQ(answer, 1u);
    // The question made the record durable, ending now, and ended nothing.
    const std::optional<HistoryRecord> asked = RunningSessionIn(cancelledData);
    ASSERT_TRUE(asked.has_value());
    ExpectNear(asked->switchOff, askedAt, "the running session at the question");
    EXPECT_FALSE(fs::exists(cancelledData / L"History.dat"));
    ASSERT_TRUE(SendMessageTimeoutW(cancelledWindow, WM_ENDSESSION, FALSE, 0, SMTO_NORMAL,
                                    testing::StateDeadline, nullptr));
    auto minuteAfterCancel = MinutesCountedIn(cancelledData, 1);

    // Scene 5: a recorder that the system freezes for more than 90 s, once
    // its timer ticks.
    const fs::path frozenProgram = testing::InstallLumidorIn(temp / L"Eingefroren");
    const fs::path frozenData = temp / L"Eingefroren" / L"Data";
    testing::StartedProcess frozen = testing::StartProgram(frozenProgram, L"/autorun", temp.path());
    HWND frozenWindow = testing::WaitForMainWindow(frozen);
    ASSERT_NE(frozenWindow, nullptr);
    const std::optional<HistoryRecord> frozenStart = RunningSessionIn(frozenData);
    ASSERT_TRUE(frozenStart.has_value());
    HWND secondsField = testing::ChildWithId(frozenWindow, control::SecondsField);
    const std::wstring secondsShown = testing::TextOf(secondsField);
    ASSERT_TRUE(testing::WaitUntil([&] { return testing::TextOf(secondsField) != secondsShown; }))
        << "no tick";
    ASSERT_TRUE(SetProcessFrozen(frozen.info.dwProcessId, true));
    const DateValue frozenAt = CurrentDate();
    const ULONGLONG frozenTick = GetTickCount64();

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

    // The frozen recorder goes on after more than 90 s: the session ends at
    // its last tick before the freeze, and a new one begins at the first after.
    ASSERT_TRUE(testing::WaitUntil([&] { return GetTickCount64() - frozenTick > 95000; }, 120000));
    ASSERT_TRUE(SetProcessFrozen(frozen.info.dwProcessId, false));
    const DateValue thawedAt = CurrentDate();
    EXPECT_TRUE(testing::WaitUntil([&] {
        return testing::ReadHistoryFile(frozenData / L"History.dat").size() == 1;
    })) << "the freeze ended no session";
    std::optional<HistoryRecord> afterFreeze;
    EXPECT_TRUE(testing::WaitUntil([&] {
        afterFreeze = RunningSessionIn(frozenData);
        return afterFreeze && afterFreeze->switchOn > frozenStart->switchOn;
    })) << "no session began after the freeze";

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
    // The cancelled end left the recorder counting, with its icon; its close
    // appends its one session.
    EXPECT_TRUE(testing::WaitUntil(minuteAfterCancel, TwoMinutesAtMost))
        << "no minute after the cancelled end";
    EXPECT_TRUE(testing::HasNotificationIcon(cancelledWindow));
    PostMessageW(cancelledWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(cancelled), std::optional<DWORD>(0));
    const std::vector<HistoryRecord> cancelledSessions =
        testing::ReadHistoryFile(cancelledData / L"History.dat");
    ASSERT_EQ(cancelledSessions.size(), 1u);
    EXPECT_EQ(cancelledSessions[0].switchOn, asked->switchOn);
    EXPECT_GE(cancelledSessions[0].switchOff, askedAt + 60);

    // The frozen recorder's two sessions, each end within 2 s of its moment.
    const DateValue frozenClosedAt = CurrentDate();
    PostMessageW(frozenWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(frozen), std::optional<DWORD>(0));
    const std::vector<HistoryRecord> frozenSessions =
        testing::ReadHistoryFile(frozenData / L"History.dat");
    ASSERT_EQ(frozenSessions.size(), 2u);
    EXPECT_EQ(frozenSessions[0].switchOn, frozenStart->switchOn);
    ExpectNear(frozenSessions[0].switchOff, frozenAt, "the switch-off before the freeze");
    ExpectNear(frozenSessions[1].switchOn, thawedAt, "the switch-on after the freeze");
    ExpectNear(frozenSessions[1].switchOff, frozenClosedAt, "the switch-off at the close");
    EXPECT_FALSE(fs::exists(frozenData / L"Session.dat"));

    if (WeekOfDate(CurrentDate()) != WeekOfDate(today) ||
        WeekdayOfDate(CurrentDate()) != WeekdayOfDate(today))
        GTEST_SKIP() << "the day changed during the test";
    const std::int32_t counted = TodaysMinutesIn(twiceData, today) - minutesBefore;
    EXPECT_GE(counted, 2);
    EXPECT_LE(counted, (sessions[0].switchOff - sessions[0].switchOn) / 60)
        << "more minutes than minutes went by";
}

// Recorders ended in every way Windows and the user end them, one after the
// other on one data folder: a viewing copy's history list then tells of each
// how long it ran and how it ended.
TEST(HardEnd, AViewingCopyTellsHowEachSessionEndedAndHowLongItRan) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    // Each recorder starts in a second of its own, as sessions do: a session
    // is known by its switch-on. Its start has finished once the list shows
    // its running row.
    DateValue lastSwitchOn = InvalidDate;
    const auto startRecorder = [&] {
        EXPECT_TRUE(testing::WaitUntil([&] { return CurrentDate() > lastSwitchOn; }));
        testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
        HWND window = testing::WaitForMainWindow(process);
        EXPECT_NE(window, nullptr);
        HWND list = testing::ChildWithId(window, control::HistoryList);
        EXPECT_TRUE(testing::WaitUntil([&] { return RunningSessionIn(data).has_value(); }));
        EXPECT_TRUE(testing::WaitUntil([&] { return ItemCountOf(list) > 0; }));
        lastSwitchOn = RunningSessionIn(data).value_or(HistoryRecord{}).switchOn;
        return std::pair{std::move(process), window};
    };
    const auto endWindowsSession = [](HWND window, LPARAM kind) {
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, kind, SMTO_NORMAL,
                                        testing::StateDeadline, &answer));
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, kind, SMTO_NORMAL,
                                        testing::StateDeadline, nullptr));
    };
    const auto closeAndWait = [](testing::StartedProcess& process, HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
    };
    {
        // Closed by the user: the close button and the question's Yes.
        auto [process, window] = startRecorder();
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND question = testing::WaitForDialogOf(process.info.dwProcessId, L"Lumidor");
        ASSERT_NE(question, nullptr);
        PostMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
        EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
    }
    for (const LPARAM kind : {LPARAM{0}, LPARAM(ENDSESSION_LOGOFF)}) {
        // Windows ends its session, then the process; here a close ends it.
        auto [process, window] = startRecorder();
        endWindowsSession(window, kind);
        closeAndWait(process, window);
    }
    {
        // The computer goes to sleep; the close finds no session open.
        auto [process, window] = startRecorder();
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_APMSUSPEND, 0, SMTO_NORMAL,
                                        testing::StateDeadline, nullptr));
        closeAndWait(process, window);
    }
    {
        // Killed; the next recorder brings its session back, and is closed.
        auto [killed, window] = startRecorder();
        ASSERT_TRUE(TerminateProcess(killed.info.hProcess, 1));
        EXPECT_EQ(testing::WaitForExit(killed), std::optional<DWORD>(1));
        // As at the next logon: the system has closed the killed one's lock.
        EXPECT_TRUE(testing::WaitUntil([&] {
            HANDLE lock = CreateFileW((data / L"Recorder.lock").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (lock == INVALID_HANDLE_VALUE)
                return false;
            CloseHandle(lock);
            return true;
        }));
        auto [next, nextWindow] = startRecorder();
        closeAndWait(next, nextWindow);
    }

    const std::vector<HistoryRecord> history = testing::ReadHistoryFile(data / L"History.dat");
    ASSERT_EQ(history.size(), 6u) << ::testing::PrintToString(history);
    testing::StartedProcess viewer = testing::StartProgram(program, L"", temp.path());
    HWND window = testing::WaitForMainWindow(viewer);
    ASSERT_NE(window, nullptr);
    HWND list = testing::ChildWithId(window, control::HistoryList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ItemCountOf(list), 6);
    const std::wstring ends[] = {L"Programm beendet", L"Heruntergefahren",   L"Abgemeldet",
                                 L"Energiesparmodus", L"Unerwartet beendet", L"Programm beendet"};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const HistoryRecord& session = history[static_cast<std::size_t>(row)];
        EXPECT_EQ(CellTextOf(viewer, list, row, 0), LabelOf(session.switchOn));
        EXPECT_EQ(CellTextOf(viewer, list, row, 1), LabelOf(session.switchOff));
        // Each ran for less than a minute.
        EXPECT_EQ(CellTextOf(viewer, list, row, 2), L"0:00");
        EXPECT_EQ(CellTextOf(viewer, list, row, 3), ends[row]);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(viewer), std::optional<DWORD>(0));
}

} // namespace
} // namespace lumidor
