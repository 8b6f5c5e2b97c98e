// A year of recording sessions, each a whole run of the program, checked
// against an independent count of every minute, and the history and memory
// after every run. Some runs end the hard way; each of those sessions comes
// back at the next start with at most its last minute lost.
#include "app/lumidor.h"
#include "core/history_record.h"
#include "platform/headless/headless.h"
#include "recording/usage_files.h"
#include "tests/recording/record_printing.h"
#include "tests/simulation/session_plan.h"
#include "tests/simulation/usage_model.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// The limit fields' largest value: all weeks and years of the span survive.
constexpr std::size_t Limit = 100;

void WriteRecordFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    testing::WriteFileBytes(file, {bytes.begin(), bytes.end()});
}

DateValue PlannedEnd(const testing::Session& session) {
    DateValue end = session.start;
    for (const testing::Segment& segment : session.segments)
        end += segment.ticks + segment.jumpAfter;
    return end;
}

// Thrown by a run's script to end it dead: no shutdown, no further write.
struct KilledRun {};

// One second of running time and its tick.
void Tick() {
    testing::AdvanceClock(1);
    testing::AdvanceUptime(1);
    headless::DeliverTicks(1);
}

// What one run must leave: the sessions it appended, in order, and for a run
// killed on the spot the session still open, with the moment of its last
// counted minute (its switch-on without one), which the next start brings back.
struct RunOutcome {
    std::vector<HistoryRecord> appended;
    std::optional<HistoryRecord> open;
};

// The script of one run: ticks one second apart, every 60th counted in the
// model at the moment the program reads; the pauses between them, a sleep or
// a freeze ending the session and beginning the next; then the end the plan
// names.
void QueueSession(const testing::Session& session, testing::UsageModel& model,
                  RunOutcome& outcome) {
    headless::QueueStep([&session, &model, &outcome] {
        int ticks = 0;
        HistoryRecord open{session.start, session.start};
        auto tick = [&] {
            Tick();
            if (++ticks % 60 == 0) {
                model.CountMinute(testing::Now());
                open.switchOff = testing::Now();
            }
        };
        for (const testing::Segment& segment : session.segments) {
            for (int count = 0; count < segment.ticks; ++count)
                tick();
            switch (segment.pause) {
            case testing::Pause::ClockChange:
                testing::AdvanceClock(segment.jumpAfter);
                break;
            case testing::Pause::Sleep:
                headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
                outcome.appended.push_back({open.switchOn, testing::Now()});
                testing::AdvanceClock(segment.jumpAfter);
                testing::AdvanceUptime(segment.jumpAfter);
                if (segment.jumpAfter > 0) {
                    headless::RaiseSystemEvent(platform::SystemEventType::Resume);
                    open = {testing::Now(), testing::Now()};
                } else {
                    // It did not happen: the ticks go on, and after a minute
                    // of them a session begins.
                    for (int second = 0; second < 61; ++second)
                        tick();
                    open = {testing::Now(), testing::Now()};
                }
                break;
            case testing::Pause::Freeze: {
                const DateValue lastTick = testing::Now();
                testing::AdvanceClock(segment.jumpAfter);
                testing::AdvanceUptime(segment.jumpAfter);
                // A gap counts from tick to tick.
                if (segment.jumpAfter + 1 > 90) {
                    outcome.appended.push_back({open.switchOn, lastTick});
                    tick();
                    open = {testing::Now(), testing::Now()};
                }
                break;
            }
            }
        }
        if (session.end == testing::SessionEnd::Killed) {
            outcome.open = open;
            throw KilledRun{};
        }
        testing::AdvanceClock(7);
        const DateValue end = testing::Now();
        switch (session.end) {
        case testing::SessionEnd::Close:
            outcome.appended.push_back({open.switchOn, end});
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
            return;
        case testing::SessionEnd::EndOfWindowsSession:
            outcome.appended.push_back({open.switchOn, end});
            headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
            headless::EndWindowsSession();
            // Windows would end the process here; nothing more is recorded.
            for (int second = 0; second < 90; ++second)
                Tick();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
            return;
        default:
            break;
        }
        headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
        headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionCancelled);
        // The end was cancelled: the run records on until it is closed.
        for (int second = 0; second < 150; ++second)
            tick();
        outcome.appended.push_back({open.switchOn, testing::Now()});
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
}

TEST(SimulatedYear, EveryMinuteAndSessionIsOnDiskAndMemoryStaysFlat) {
    testing::TempFolder temp;
    const fs::path program = temp / "Lumidor" / "Lumidor.exe";
    const fs::path data = temp / "Lumidor" / "Data";
    fs::create_directories(data / "Weeks");
    fs::create_directories(data / "Months");
    testing::WriteFileText(
        data / "Settings.ini",
        "CalendarWeeksLimit = 100\r\nYearLimit = 100\r\nHistoryItemsLimit = 100\r\n");

    // Early January 2014 was recorded a year before: 29-31 December 2014 lie
    // in week 1 of 2015 and are added to the same file, 2014-1.dat.
    testing::UsageModel model;
    const WeekRecord earlyJanuary{1, 2014, {0, 0, 300, 200, 100, 50, 25}};
    const YearRecord year2014{2014, {675}};
    model.Seed(earlyJanuary);
    model.Seed(year2014);
    WriteRecordFile(data / "Weeks" / "2014-1.dat", EncodeWeekRecord(earlyJanuary));
    WriteRecordFile(data / "Months" / "2014.dat", EncodeYearRecord(year2014));

    const std::vector<testing::Session> plan = testing::SimulatedYearPlan();
    for (std::size_t run = 1; run < plan.size(); ++run)
        ASSERT_LT(PlannedEnd(plan[run - 1]), plan[run].start) << "run " << run;

    // History.dat as it must be: what each start brought back and trimmed,
    // and what each run appended.
    // Room enough from the start, so that the memory measured after each run
    // holds the same for the test's own records.
    std::vector<HistoryRecord> history;
    history.reserve(Limit + 16);
    std::size_t sessionCount = 0;
    std::vector<long long> liveAfterRun;
    liveAfterRun.reserve(plan.size());
    // The session of a run killed on the spot, until the next start brings it back.
    std::optional<HistoryRecord> ended;
    int killedRuns = 0;
    for (const testing::Session& session : plan) {
        headless::Reset();
        headless::SetProgramFilePath(program);
        headless::SetCommandLine("\"Lumidor.exe\" /autorun");
        testing::SetNow(session.start);
        RunOutcome outcome;
        outcome.appended.reserve(8);
        QueueSession(session, model, outcome);
        const bool killed = session.end == testing::SessionEnd::Killed;
        try {
            ASSERT_EQ(RunLumidor(), 0);
            ASSERT_FALSE(killed) << "a killed run went on";
        } catch (const KilledRun&) {
            ASSERT_TRUE(killed);
        }
        ASSERT_FALSE(headless::ScriptRanOut());
        headless::Reset();
        liveAfterRun.push_back(testing::LiveAllocatedBytes());

        // The start brought back what an earlier run left, before its own,
        // then trimmed the history to the limit.
        if (ended)
            history.push_back(*std::exchange(ended, std::nullopt));
        if (history.size() > Limit)
            history.erase(history.begin(), history.end() - Limit);
        history.insert(history.end(), outcome.appended.begin(), outcome.appended.end());
        sessionCount += outcome.appended.size();
        if (killed) {
            ++killedRuns;
            ended = outcome.open;
            ++sessionCount;
        }
        ASSERT_EQ(testing::ReadRunningSession(data), ended) << "after run " << liveAfterRun.size();
        ASSERT_EQ(testing::ReadHistoryFile(data / "History.dat"), history)
            << "after run " << liveAfterRun.size();
    }
    EXPECT_GT(killedRuns, 30);

    std::map<std::string, WeekRecord> weekFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "Weeks")) {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(entry.path());
        ASSERT_EQ(bytes.size(), WeekRecordSize) << entry.path();
        weekFiles[entry.path().filename().string()] = DecodeWeekRecord(
            std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize));
    }
    std::map<std::string, YearRecord> yearFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "Months")) {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(entry.path());
        ASSERT_EQ(bytes.size(), YearRecordSize) << entry.path();
        yearFiles[entry.path().filename().string()] = DecodeYearRecord(
            std::span<const std::uint8_t, YearRecordSize>(bytes.data(), YearRecordSize));
    }
    EXPECT_EQ(weekFiles, model.WeekFiles());
    EXPECT_EQ(yearFiles, model.YearFiles());

    // The edges the plan was built for, seen in the files themselves.
    EXPECT_EQ(weekFiles["2015-43.dat"].Minutes[6], 1500); // the 25-hour Sunday
    EXPECT_TRUE(weekFiles.contains("2015-53.dat"));
    EXPECT_TRUE(weekFiles.contains("2016-53.dat"));
    EXPECT_GT(weekFiles["2014-1.dat"].Minutes[0], 0);   // Monday 29 December 2014
    EXPECT_GT(weekFiles["2014-1.dat"].Minutes[2], 300); // 1 January 2014 and 31 December 2014

    const std::vector<std::uint8_t> settings = testing::ReadFileBytes(data / "Settings.ini");
    EXPECT_EQ(std::string(settings.begin(), settings.end()),
              "CalendarWeeksLimit = 100\r\nYearLimit = 100\r\nHistoryItemsLimit = 100\r\n");

    // Each run gives back what it took: the live heap after the last run is
    // that after the second (the first may set up what lives for the process).
    ASSERT_GE(liveAfterRun.size(), 3u);
    const long long settled = liveAfterRun[1];
    const long long most = *std::max_element(liveAfterRun.begin() + 1, liveAfterRun.end());
    EXPECT_EQ(most, settled) << "first " << liveAfterRun[0] << ", last " << liveAfterRun.back();
    EXPECT_GT(sessionCount, plan.size() + 40) << "too few sleeps and freezes";
    std::printf("runs %zu (%d killed), sessions %zu, minutes %lld, live heap after runs 1, 2, "
                "last: %lld %lld %lld\n",
                plan.size(), killedRuns, sessionCount, static_cast<long long>(model.TotalMinutes()),
                liveAfterRun[0], settled, liveAfterRun.back());
}

} // namespace
} // namespace lumidor
