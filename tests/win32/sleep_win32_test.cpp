// Lumidor.exe through a sleep of the computer: Wine never announces one, so
// the test sends the power broadcasts to the running recorder as Windows does.
#include "core/date.h"
#include "core/history_record.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Returns the record in Session.dat only when the bytes read are exactly one history record long;
// any other length, including none, gives nullopt and is taken as "no session running".
std::optional<HistoryRecord> RunningSessionIn(const fs::path& data) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(data / L"Session.dat");
    if (bytes.size() != HistoryRecordSize)
        return std::nullopt;
    return DecodeHistoryRecord(bytes.data());
}

// SendMessageTimeoutW returns only once the window procedure has handled the event or
// StateDeadline has passed, so the file checks after it see what the handler wrote. False means
// the call failed or timed out.
bool SendPowerBroadcast(HWND window, WPARAM event) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_POWERBROADCAST, event, 0, SMTO_NORMAL,
                               testing::StateDeadline, &answer) != 0;
}

TEST(Sleep, ASuspendEndsTheSessionAndTheFirstResumeBeginsTheNext) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    const fs::path data = temp / L"Lumidor" / L"Data";
    testing::StartedProcess recorder = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(recorder);
    ASSERT_NE(window, nullptr);
    const std::optional<HistoryRecord> started = RunningSessionIn(data);
    ASSERT_TRUE(started.has_value());

    // A suspend must close the session: History.dat holds exactly one record, with the started
    // session's switchOn. Its switchOff lies from suspendedAt - 2 up to suspendedAt. Session.dat
    // is removed.
    ASSERT_TRUE(SendPowerBroadcast(window, PBT_APMSUSPEND));
    const DateValue suspendedAt = CurrentDate();
    const std::vector<HistoryRecord> asleep = testing::ReadHistoryFile(data / L"History.dat");
    ASSERT_EQ(asleep.size(), 1u);
    EXPECT_EQ(asleep[0].switchOn, started->switchOn);
    EXPECT_LE(asleep[0].switchOff, suspendedAt);
    EXPECT_GE(asleep[0].switchOff, suspendedAt - 2);
    EXPECT_FALSE(fs::exists(data / L"Session.dat"));
    // The program itself goes on: its icon stays.
    EXPECT_TRUE(testing::HasNotificationIcon(window));

    // The automatic resume must open a fresh Session.dat whose switchOn lies from resumedAt - 2 up
    // to resumedAt.
    ASSERT_TRUE(SendPowerBroadcast(window, PBT_APMRESUMEAUTOMATIC));
    const DateValue resumedAt = CurrentDate();
    const std::optional<HistoryRecord> resumed = RunningSessionIn(data);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_LE(resumed->switchOn, resumedAt);
    EXPECT_GE(resumed->switchOn, resumedAt - 2);
    // The second resume message finds the session begun.
    ASSERT_TRUE(SendPowerBroadcast(window, PBT_APMRESUMESUSPEND));
    // Equality with the earlier record shows that this resume started no second session.
    EXPECT_EQ(RunningSessionIn(data), resumed);

    // The message is posted, not sent, so the test waits for the process itself to end, with exit
    // code 0.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(recorder), std::optional<DWORD>(0));
    const std::vector<HistoryRecord> sessions = testing::ReadHistoryFile(data / L"History.dat");
    // Closing appends the resumed session as a second record and leaves the suspend's record
    // unchanged.
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0], asleep[0]);
    EXPECT_EQ(sessions[1].switchOn, resumed->switchOn);
    EXPECT_GE(sessions[1].switchOff, resumed->switchOn);
    EXPECT_LE(sessions[1].switchOff, CurrentDate());
}

} // namespace
} // namespace lumidor
