// A recording run's sessions through sleeps, freezes, clock changes and the
// end of the Windows session, asked, cancelled or confirmed: each running
// stretch is one session in History.dat, in Session.dat while it runs, and one
// row of the history list.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "recording/usage_files.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// A Wednesday: every case counts its minutes into one weekday counter.
const DateValue Start = DateFromFields(2011, 10, 19, 8, 0, 0);

enum class Step {
    Run,             // seconds of ticks, both clocks going on
    Gap,             // both clocks on by seconds, then the tick after the gap
    Asleep,          // both clocks on by seconds, no tick
    WallJump,        // the wall clock set on by seconds, nothing else
    Suspend,         // the power broadcasts
    ResumeAutomatic, //
    ResumeSuspend,   //
    EndAsked,        // Windows asks whether its session may end
    EndConfirmed,    // it ends
    EndCancelled,    // another program refused
    SlowWrite,       // the next write takes seconds (a share that does not answer)
};

struct Action {
    Step step;
    int seconds = 0;
};

// A session by its moments in seconds after Start.
struct Stretch {
    int on;
    int off;
};

struct Case {
    const char* name;
    std::vector<Action> script;
    std::vector<Stretch> history;               // History.dat at the end of the script
    std::optional<Stretch> running;             // Session.dat then
    std::vector<std::vector<std::string>> rows; // the history list then
    int minutes;                                // counted on Wednesday
    // Seconds the computer slept while the program started, after the switch-on.
    int asleepDuringStart = 0;
};

const std::string Row0800 = "Mittwoch, 19.10.2011 - 08:00:00";
const std::string Row0830 = "Mittwoch, 19.10.2011 - 08:00:30";

const Case Cases[] = {
    {"suspend, then resume, then ticks",
     {{Step::Run, 30},
      {Step::Suspend},
      {Step::Asleep, 3600},
      {Step::ResumeAutomatic},
      {Step::Run, 10}},
     {{0, 30}},
     Stretch{3630, 3630},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     0},
    {"suspend, then both resumes",
     {{Step::Run, 30},
      {Step::Suspend},
      {Step::Asleep, 3600},
      {Step::ResumeSuspend},
      {Step::Run, 5},
      {Step::ResumeAutomatic},
      {Step::Run, 25}},
     {{0, 30}},
     Stretch{3630, 3660},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     1},
    {"a resume without a suspend",
     {{Step::Run, 30}, {Step::ResumeAutomatic}, {Step::Run, 30}},
     {},
     Stretch{0, 60},
     {{Row0800, ""}},
     1},
    {"suspend, then the close",
     {{Step::Run, 30}, {Step::Suspend}},
     {{0, 30}},
     std::nullopt,
     {{Row0800, Row0830}},
     0},
    {"suspend, then the end of the Windows session",
     {{Step::Run, 30}, {Step::Suspend}, {Step::EndAsked}, {Step::EndConfirmed}},
     {{0, 30}},
     std::nullopt,
     {{Row0800, Row0830}},
     0},
    {"a gap of 89 s",
     {{Step::Run, 30}, {Step::Gap, 89}, {Step::Run, 10}},
     {},
     Stretch{0, 0},
     {{Row0800, ""}},
     0},
    {"a gap of 90 s",
     {{Step::Run, 30}, {Step::Gap, 90}, {Step::Run, 29}},
     {},
     Stretch{0, 149},
     {{Row0800, ""}},
     1},
    {"a gap of 91 s",
     {{Step::Run, 30}, {Step::Gap, 91}, {Step::Run, 29}},
     {{0, 30}},
     Stretch{121, 150},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 08:02:01", ""}},
     1},
    {"the first tick after a sleep before the resume message",
     {{Step::Run, 30},
      {Step::Suspend},
      {Step::Gap, 3600},
      {Step::Run, 5},
      {Step::ResumeAutomatic},
      {Step::Run, 5}},
     {{0, 30}},
     Stretch{3630, 3630},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     0},
    {"a sleep without a suspend message, then the resume message",
     {{Step::Run, 30}, {Step::Gap, 3600}, {Step::ResumeAutomatic}, {Step::Run, 5}},
     {{0, 30}},
     Stretch{3630, 3630},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     0},
    {"the wall clock set on three hours",
     {{Step::Run, 30}, {Step::WallJump, 3 * 3600}, {Step::Run, 30}},
     {},
     Stretch{0, 3 * 3600 + 60},
     {{Row0800, ""}},
     1},
    {"ticks go on 60 s after a suspend",
     {{Step::Run, 30}, {Step::Suspend}, {Step::Run, 60}},
     {{0, 30}},
     std::nullopt,
     {{Row0800, Row0830}},
     1},
    {"ticks go on 61 s after a suspend",
     {{Step::Run, 30}, {Step::Suspend}, {Step::Run, 61}},
     {{0, 30}},
     Stretch{91, 91},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 08:01:31", ""}},
     1},
    {"a suspend in the first second of the run",
     {{Step::Suspend}, {Step::Asleep, 3600}, {Step::ResumeAutomatic}, {Step::Run, 5}},
     {{0, 0}},
     Stretch{3600, 3600},
     {{Row0800, Row0800}, {"Mittwoch, 19.10.2011 - 09:00:00", ""}},
     0},
    {"the end of the Windows session asked",
     {{Step::Run, 30}, {Step::EndAsked}},
     {},
     Stretch{0, 30},
     {{Row0800, ""}},
     0},
    {"the end of the Windows session asked, cancelled, then ten minutes",
     {{Step::Run, 30}, {Step::EndAsked}, {Step::EndCancelled}, {Step::Run, 600}},
     {},
     Stretch{0, 600},
     {{Row0800, ""}},
     10},
    {"the end of the Windows session confirmed",
     {{Step::Run, 30}, {Step::EndAsked}, {Step::EndConfirmed}, {Step::Run, 60}},
     {{0, 30}},
     std::nullopt,
     {{Row0800, Row0830}},
     0},
    // The thread was busy in a file operation when Windows sent the suspend,
    // and the computer slept all the same: the message comes after the wake.
    {"a suspend handled after a gap of an hour",
     {{Step::Run, 30},
      {Step::Asleep, 3600},
      {Step::Suspend},
      {Step::ResumeAutomatic},
      {Step::Run, 10}},
     {{0, 30}},
     Stretch{3630, 3630},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     0},
    {"a suspend handled after a gap of an hour, and no resume message",
     {{Step::Run, 30}, {Step::Asleep, 3600}, {Step::Suspend}, {Step::Run, 10}},
     {{0, 30}},
     Stretch{3631, 3631},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:31", ""}},
     0},
    {"the end of the Windows session asked after a gap of an hour",
     {{Step::Run, 30}, {Step::Asleep, 3600}, {Step::EndAsked}},
     {{0, 30}},
     Stretch{3630, 3630},
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", ""}},
     0},
    {"the end of the Windows session asked and confirmed after a gap of an hour",
     {{Step::Run, 30}, {Step::Asleep, 3600}, {Step::EndAsked}, {Step::EndConfirmed}},
     {{0, 30}, {3630, 3630}},
     std::nullopt,
     {{Row0800, Row0830}, {"Mittwoch, 19.10.2011 - 09:00:30", "Mittwoch, 19.10.2011 - 09:00:30"}},
     0},
    // The minute's own writes take 100 s: the ticks after them see no gap.
    {"a tick blocked 100 s in its own write",
     {{Step::Run, 59}, {Step::SlowWrite, 100}, {Step::Run, 31}},
     {},
     Stretch{0, 60},
     {{Row0800, ""}},
     1},
    {"a tick blocked 100 s in its own write, then a suspend",
     {{Step::Run, 59}, {Step::SlowWrite, 100}, {Step::Run, 1}, {Step::Suspend}},
     {{0, 160}},
     std::nullopt,
     {{Row0800, "Mittwoch, 19.10.2011 - 08:02:40"}},
     1},
    // The first tick measures from the switch-on.
    {"a sleep of an hour while the program starts",
     {{Step::Run, 10}},
     {{0, 0}},
     Stretch{3601, 3601},
     {{Row0800, Row0800}, {"Mittwoch, 19.10.2011 - 09:00:01", ""}},
     0,
     3600},
    {"a start that took 90 s", {{Step::Run, 10}}, {}, Stretch{0, 0}, {{Row0800, ""}}, 0, 89},
};

void Play(const Action& action) {
    switch (action.step) {
    case Step::Run:
        testing::RunSeconds(action.seconds);
        return;
    case Step::Gap:
        testing::AdvanceClock(action.seconds - 1);
        testing::AdvanceUptime(action.seconds - 1);
        testing::RunSeconds(1);
        return;
    case Step::Asleep:
        testing::AdvanceClock(action.seconds);
        testing::AdvanceUptime(action.seconds);
        return;
    case Step::WallJump:
        testing::AdvanceClock(action.seconds);
        return;
    case Step::Suspend:
        headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
        return;
    case Step::ResumeAutomatic:
        headless::RaiseSystemEvent(platform::SystemEventType::Resume);
        return;
    case Step::ResumeSuspend:
        headless::RaiseSystemEvent(platform::SystemEventType::Resume);
        return;
    case Step::EndAsked:
        EXPECT_EQ(headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked),
                  platform::SystemAnswer::AsUsual);
        return;
    case Step::EndConfirmed:
        headless::EndWindowsSession();
        return;
    case Step::EndCancelled:
        headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionCancelled);
        return;
    case Step::SlowWrite:
        headless::DelayNextWrite(action.seconds);
        return;
    }
}

HistoryRecord Moments(const Stretch& stretch) {
    return {Start + stretch.on, Start + stretch.off};
}

std::vector<HistoryRecord> Moments(const std::vector<Stretch>& stretches) {
    std::vector<HistoryRecord> records;
    for (const Stretch& stretch : stretches)
        records.push_back(Moments(stretch));
    return records;
}

std::vector<std::vector<std::string>> ListRows() {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < platform::ItemCount(control::HistoryList); ++row)
        rows.push_back({platform::CellText(control::HistoryList, row, 0),
                        platform::CellText(control::HistoryList, row, 1)});
    return rows;
}

class SessionLife : public ::testing::Test {
  protected:
    void SetUp() override { NewProcess(); }
    void TearDown() override { headless::Reset(); }

    void NewProcess() {
        headless::Reset();
        fs::create_directories(temp / "Lumidor");
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine("\"Lumidor.exe\" /autorun");
        testing::SetNow(Start);
    }

    std::optional<HistoryRecord> RunningSession() const {
        return testing::ReadRunningSession(data);
    }

    std::int32_t WednesdayMinutes() const {
        const fs::path file = data / "Weeks" / "2011-42.dat";
        if (!fs::exists(file))
            return 0;
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(file);
        return DecodeWeekRecord(
                   std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize))
            .Minutes[2];
    }

    testing::TempFolder temp;
    const fs::path data = temp / "Lumidor" / "Data";
};

TEST_F(SessionLife, EachRunningStretchIsOneSession) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        NewProcess();
        fs::remove_all(data);
        const bool ended = std::ranges::any_of(
            c.script, [](const Action& action) { return action.step == Step::EndConfirmed; });
        std::vector<HistoryRecord> history;
        std::optional<HistoryRecord> running;
        std::vector<std::vector<std::string>> rows;
        bool timer = false;
        bool icon = false;
        bool claim = false;
        DateValue closed = InvalidDate;
        headless::QueueStep([&] {
            for (const Action& action : c.script)
                Play(action);
            history = testing::ReadHistoryFile(data / "History.dat");
            running = RunningSession();
            rows = ListRows();
            timer = headless::TimerRunning();
            icon = headless::NotificationIconPresent();
            claim = headless::RecorderClaimHeld();
            closed = testing::Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        if (c.asleepDuringStart > 0)
            headless::WhenControlCreated(control::HistoryList, [&c] {
                testing::AdvanceClock(c.asleepDuringStart);
                testing::AdvanceUptime(c.asleepDuringStart);
            });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());

        EXPECT_EQ(history, Moments(c.history));
        std::optional<HistoryRecord> expectedRunning;
        if (c.running)
            expectedRunning = Moments(*c.running);
        EXPECT_EQ(running, expectedRunning);
        EXPECT_EQ(rows, c.rows);
        // A sleep ends only the session: the run records on.
        EXPECT_EQ(timer, !ended);
        EXPECT_EQ(icon, !ended);
        EXPECT_EQ(claim, !ended);
        EXPECT_EQ(WednesdayMinutes(), c.minutes);

        // The close appends the open session, and nothing twice.
        std::vector<HistoryRecord> final = history;
        if (c.running)
            final.push_back({Start + c.running->on, closed});
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"), final);
        EXPECT_EQ(RunningSession(), std::nullopt);
    }
}

// A minute whose file another program held when it was counted waits in
// memory; the question whether the Windows session may end stores it, since
// Windows may end the process right after the answer.
TEST_F(SessionLife, TheQuestionOfTheEndStoresMinutesWaitingInMemory) {
    fs::create_directories(data / "Weeks");
    const WeekRecordBytes empty = EncodeWeekRecord({42, 2011, {}});
    testing::WriteFileBytes(data / "Weeks" / "2011-42.dat", {empty.begin(), empty.end()});
    std::int32_t beforeQuestion = -1;
    std::int32_t afterQuestion = -1;
    headless::QueueStep([&] {
        testing::RunSeconds(1);
        ASSERT_TRUE(headless::HoldFile(data / "Weeks" / "2011-42.dat", false));
        testing::RunSeconds(59);
        headless::ReleaseHeldFiles();
        beforeQuestion = WednesdayMinutes();
        headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
        afterQuestion = WednesdayMinutes();
        headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionCancelled);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(beforeQuestion, 0);
    EXPECT_EQ(afterQuestion, 1);
}

// A run that ends without its shutdown after a sleep: the next start brings
// back only the session that was still open; the one the sleep ended is in
// History.dat once.
TEST_F(SessionLife, AHardEndAfterASleepLosesNothingAndRepeatsNothing) {
    struct KilledRun {};
    headless::QueueStep([] {
        testing::RunSeconds(90);
        headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
        testing::AdvanceClock(3600);
        testing::AdvanceUptime(3600);
        headless::RaiseSystemEvent(platform::SystemEventType::Resume);
        testing::RunSeconds(100);
        throw KilledRun{};
    });
    EXPECT_THROW(RunLumidor(), KilledRun);
    EXPECT_EQ(RunningSession(), Moments({3690, 3780}));

    NewProcess();
    testing::SetNow(Start + 7200);
    headless::QueueStep([] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
              Moments({{0, 90}, {3690, 3780}, {7200, 7200}}));
}

// An append whose flush fails has put its bytes into History.dat all the same.
// The run never appends that session again, not at the next session's begin
// after a sleep nor at its end; its running session file stays for the next
// start, which finds the record in place.
TEST_F(SessionLife, ARecordWhoseFlushFailedIsNeverAppendedTwice) {
    headless::QueueStep([] {
        testing::RunSeconds(90);
        headless::FailFlushes(true);
        headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
        headless::FailFlushes(false);
        testing::AdvanceClock(3600);
        testing::AdvanceUptime(3600);
        headless::RaiseSystemEvent(platform::SystemEventType::Resume);
        testing::RunSeconds(100);
        headless::FailFlushes(true);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"), Moments({{0, 90}, {3690, 3790}}));
    EXPECT_EQ(RunningSession(), Moments({3690, 3790}));

    NewProcess();
    testing::SetNow(Start + 7200);
    headless::QueueStep([] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
              Moments({{0, 90}, {3690, 3790}, {7200, 7200}}));
    EXPECT_EQ(RunningSession(), std::nullopt);
}

} // namespace
} // namespace lumidor
