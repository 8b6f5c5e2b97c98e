// Whole runs of the program on the headless platform: start, events, end.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/headless/headless.h"
#include "recording/usage_files.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

class Run : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        fs::create_directories(temp / "Lumidor");
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
    }
    void TearDown() override { headless::Reset(); }

    // A fresh process of the program in the folder, for each case of a table.
    void NewProcess(const std::string& commandLine) {
        headless::Reset();
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine(commandLine);
    }
    testing::TempFolder temp;
};

TEST_F(Run, RecordingRunEndsWhenAnotherProgramClosesTheWindow) {
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    bool seenRunning = false;
    headless::QueueStep([&] {
        seenRunning = headless::MainWindowExists() && !headless::MainWindowVisible() &&
                      headless::NotificationIconPresent();
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_TRUE(seenRunning);
    EXPECT_FALSE(headless::ScriptRanOut());
    EXPECT_TRUE(headless::ToolkitReleased());
    EXPECT_FALSE(headless::MainWindowExists());
    EXPECT_FALSE(headless::NotificationIconPresent());
    EXPECT_TRUE(fs::is_directory(temp / "Lumidor" / "Data" / "Weeks"));
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One recording session through every subsystem: the 60th tick counts a
// minute on disk; Windows' question whether its session may end appends
// nothing, its end prunes, saves and appends, and a close after it appends
// nothing more.
TEST_F(Run, RecordingSessionCountsPrunesSavesAndAppendsOnce) {
    const fs::path data = temp / "Lumidor" / "Data";
    fs::create_directories(data / "Weeks");
    fs::create_directories(data / "Months");
    // A Wednesday in October 2011: week 2011-42.
    const DateValue start = DateFromFields(2011, 10, 19, 10, 0, 0);
    testing::SetNow(start);
    for (int week = 30; week <= 42; ++week) {
        WeekRecord record{static_cast<std::int8_t>(week), 2011, {}};
        record.Minutes[2] = week == 42 ? 100 : 1;
        const WeekRecordBytes bytes = EncodeWeekRecord(record);
        testing::WriteFileBytes(data / "Weeks" / WeekFileName(2011, week),
                                {bytes.begin(), bytes.end()});
    }
    for (int year = 2005; year <= 2011; ++year) {
        YearRecord record{static_cast<std::int16_t>(year), {}};
        record.Minutes[9] = year == 2011 ? 500 : 1;
        const YearRecordBytes bytes = EncodeYearRecord(record);
        testing::WriteFileBytes(data / "Months" / YearFileName(year), {bytes.begin(), bytes.end()});
    }
    const HistoryRecord earlier{DateFromFields(2011, 10, 18, 8, 0, 0),
                                DateFromFields(2011, 10, 18, 17, 0, 0)};
    const auto earlierBytes = EncodeHistoryRecord(earlier);
    testing::WriteFileBytes(data / "History.dat", {earlierBytes.begin(), earlierBytes.end()});

    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    std::int32_t afterFiftyNine = 0;
    std::int32_t afterSixty = 0;
    std::int32_t octoberAfterSixty = 0;
    platform::SystemAnswer endSessionAnswer = platform::SystemAnswer::Refused;
    std::size_t historyAfterQuestion = 0;
    std::size_t historyAfterEndSession = 0;
    auto wednesday = [&] {
        const std::vector<std::uint8_t> bytes =
            testing::ReadFileBytes(data / "Weeks" / "2011-42.dat");
        return DecodeWeekRecord(
                   std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize))
            .Minutes[2];
    };
    headless::QueueStep([&] {
        // The history list shows the earlier session and the running one.
        EXPECT_EQ(platform::ItemCount(control::HistoryList), 2);
        for (int tick = 1; tick < 60; ++tick) {
            testing::AdvanceClock(1);
            headless::DeliverTicks(1);
        }
        afterFiftyNine = wednesday();
        testing::AdvanceClock(1);
        headless::DeliverTicks(1);
        afterSixty = wednesday();
        const std::vector<std::uint8_t> year = testing::ReadFileBytes(data / "Months" / "2011.dat");
        octoberAfterSixty = DecodeYearRecord(std::span<const std::uint8_t, YearRecordSize>(
                                                 year.data(), YearRecordSize))
                                .Minutes[9];
        testing::AdvanceClock(3600);
        endSessionAnswer = headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
        historyAfterQuestion = testing::ReadHistoryFile(data / "History.dat").size();
        headless::EndWindowsSession();
        historyAfterEndSession = testing::ReadHistoryFile(data / "History.dat").size();
    });
    // The process lives on (Windows would end it); later a plain close comes.
    headless::QueueStep([] {
        testing::AdvanceClock(60);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_FALSE(headless::ScriptRanOut());

    EXPECT_EQ(afterFiftyNine, 100);
    EXPECT_EQ(afterSixty, 101);
    EXPECT_EQ(octoberAfterSixty, 501);
    EXPECT_EQ(endSessionAnswer, platform::SystemAnswer::AsUsual);
    EXPECT_EQ(historyAfterQuestion, 1u);
    EXPECT_EQ(historyAfterEndSession, 2u);
    EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
              (std::vector<HistoryRecord>{earlier, {start, start + 60 + 3600}}));
    EXPECT_EQ(testing::ReadFileBytes(data / "Settings.ini").size(), 63u);
    // The default limits: 8 weeks and 4 years, the newest kept.
    EXPECT_EQ(NamesIn(data / "Weeks"),
              (std::set<std::string>{"2011-35.dat", "2011-36.dat", "2011-37.dat", "2011-38.dat",
                                     "2011-39.dat", "2011-40.dat", "2011-41.dat", "2011-42.dat"}));
    EXPECT_EQ(NamesIn(data / "Months"),
              (std::set<std::string>{"2008.dat", "2009.dat", "2010.dat", "2011.dat"}));
}

// Viewing mode: the settings are saved and the usage files pruned, but no
// minute is counted and no session appended.
TEST_F(Run, ViewingSessionSavesTheLimitsTheUserSetAndRecordsNothing) {
    const fs::path data = temp / "Lumidor" / "Data";
    fs::create_directories(data / "Weeks");
    testing::SetNow(DateFromFields(2011, 10, 19, 10, 0, 0));
    for (int week = 40; week <= 42; ++week)
        testing::WriteFileBytes(data / "Weeks" / WeekFileName(2011, week),
                                std::vector<std::uint8_t>(WeekRecordSize, 0));
    headless::SetCommandLine("\"Lumidor.exe\"");
    headless::QueueStep([] {
        headless::DeliverTicks(120);
        platform::SetControlState(control::WeekLimitField, 2);
        platform::SetControlState(control::HistoryLimitField, 250);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseCommand);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_FALSE(fs::exists(data / "History.dat"));
    EXPECT_EQ(NamesIn(data / "Weeks"), (std::set<std::string>{"2011-41.dat", "2011-42.dat"}));
    EXPECT_EQ(testing::ReadFileBytes(data / "Weeks" / "2011-42.dat"),
              std::vector<std::uint8_t>(WeekRecordSize, 0));
    const std::vector<std::uint8_t> settings = testing::ReadFileBytes(data / "Settings.ini");
    EXPECT_EQ(std::string(settings.begin(), settings.end()),
              "CalendarWeeksLimit = 2\r\nYearLimit = 4\r\nHistoryItemsLimit = 100\r\n");
}

// Weeks 1 to 10 of 2011 and the years 2006 to 2011, in a fresh data folder.
void WriteTenWeeksAndSixYears(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data / "Weeks");
    fs::create_directories(data / "Months");
    for (int week = 1; week <= 10; ++week)
        testing::WriteFileBytes(data / "Weeks" / WeekFileName(2011, week),
                                std::vector<std::uint8_t>(WeekRecordSize, 0));
    for (int year = 2006; year <= 2011; ++year)
        testing::WriteFileBytes(data / "Months" / YearFileName(year),
                                std::vector<std::uint8_t>(YearRecordSize, 0));
}

// The shutdown's steps as the platform saw them: no minute is counted once it
// has begun, the icon goes before the files are touched, the settings are saved
// after the pruning and before the session is appended, after the note of
// how it ended; the running session goes only once the history's record is on
// disk, and the claim of the data folder last.
TEST_F(Run, TheShutdownRunsItsStepsInOrder) {
    struct ModeCase {
        std::string_view name;
        std::string commandLine;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> deletions = {"delete Weeks/2011-1.dat",
                                                "delete Weeks/2011-2.dat", "delete Months/2006.dat",
                                                "delete Months/2007.dat"};
    auto join = [](std::vector<std::string> first, const std::vector<std::string>& middle,
                   const std::vector<std::string>& last) {
        first.insert(first.end(), middle.begin(), middle.end());
        first.insert(first.end(), last.begin(), last.end());
        return first;
    };
    const ModeCase cases[] = {
        {"recording mode", "\"Lumidor.exe\" /autorun",
         join({"stop timer", "remove icon"}, deletions,
              {"replace Settings.ini", "replace SessionEnds.dat", "write History.dat",
               "flush History.dat", "delete Session.dat", "release claim"})},
        {"viewing mode", "\"Lumidor.exe\"",
         join({"stop timer"}, deletions, {"replace Settings.ini"})},
    };
    const fs::path data = temp / "Lumidor" / "Data";
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess(c.commandLine);
        WriteTenWeeksAndSixYears(data);
        // In week 10 of 2011: a counted minute goes into files that exist.
        testing::SetNow(DateFromFields(2011, 3, 9, 10, 0, 0));
        headless::QueueStep([&] {
            headless::DeliverTicks(90);
            headless::StartJournal(data);
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);

        // A minute still waiting in memory may be stored right after the timer stops.
        std::vector<std::string> calls = headless::Journal();
        std::erase_if(calls, [](const std::string& call) {
            return call.starts_with("write Weeks/") || call.starts_with("write Months/") ||
                   call.starts_with("replace Weeks/") || call.starts_with("replace Months/");
        });
        EXPECT_EQ(calls, c.calls);
    }
}

// A limit field that could not be created reads as 0. Taken as a limit it would
// trim the history to one record, delete every usage file of its folder and be
// saved; instead its folder and the files it governs stay as they are.
TEST_F(Run, ALimitFieldThatCouldNotBeCreatedLimitsNothing) {
    struct MissingField {
        std::string_view name;
        int field; // -1: every field exists
        std::size_t weeksLeft;
        std::size_t yearsLeft;
        std::size_t sessionsLeft;
        bool settingsSaved;
    };
    const MissingField cases[] = {
        {"every field", -1, 5, 3, 20, true},
        {"week limit", control::WeekLimitField, 10, 3, 20, false},
        {"year limit", control::YearLimitField, 5, 6, 20, false},
        {"history limit", control::HistoryLimitField, 5, 3, 40, false},
    };
    const fs::path data = temp / "Lumidor" / "Data";
    // LF line ends: a saved file has CR LF.
    const std::string settings = "CalendarWeeksLimit = 5\nYearLimit = 3\nHistoryItemsLimit = 20\n";
    for (const MissingField& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess("\"Lumidor.exe\"");
        WriteTenWeeksAndSixYears(data);
        std::vector<std::uint8_t> history;
        for (int session = 0; session < 40; ++session) {
            const auto bytes = EncodeHistoryRecord({1000 * session, 1000 * session + 500});
            history.insert(history.end(), bytes.begin(), bytes.end());
        }
        testing::WriteFileBytes(data / "History.dat", history);
        testing::WriteFileText(data / "Settings.ini", settings);
        if (c.field >= 0)
            headless::RefuseControl(c.field);
        headless::QueueStep(
            [] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });

        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(NamesIn(data / "Weeks").size(), c.weeksLeft);
        EXPECT_EQ(NamesIn(data / "Months").size(), c.yearsLeft);
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat").size(), c.sessionsLeft);
        const std::vector<std::uint8_t> saved = testing::ReadFileBytes(data / "Settings.ini");
        EXPECT_EQ(std::string(saved.begin(), saved.end()) != settings, c.settingsSaved);
        EXPECT_FALSE(fs::exists(data / "Settings.ini.new"));
    }
}

// A quit message from another process, or a failing message queue, ends the
// event loop without a close: the end steps run the shutdown then, unless the
// end of the Windows session ran it already.
TEST_F(Run, ALoopEndedWithoutACloseStillShutsDownOnce) {
    struct Ending {
        std::string_view name;
        bool windowsSessionEndFirst;
    };
    const Ending endings[] = {
        {"quit message only", false},
        {"end of the Windows session, then a quit message", true},
    };
    const fs::path data = temp / "Lumidor" / "Data";
    const DateValue start = DateFromFields(2011, 10, 19, 10, 0, 0);
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        NewProcess("\"Lumidor.exe\" /autorun");
        fs::remove_all(data);
        testing::SetNow(start);
        headless::QueueStep([&] {
            headless::StartJournal(data);
            testing::AdvanceClock(600);
            if (ending.windowsSessionEndFirst) {
                headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
                headless::EndWindowsSession();
            }
            testing::AdvanceClock(60);
            headless::EndMessageLoop();
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_FALSE(headless::TimerRunning());
        EXPECT_FALSE(headless::NotificationIconPresent());
        const DateValue end = start + (ending.windowsSessionEndFirst ? 600 : 660);
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
                  (std::vector<HistoryRecord>{{start, end}}));
        EXPECT_EQ(std::ranges::count(headless::Journal(), "replace Settings.ini"), 1);
        EXPECT_EQ(testing::ReadFileBytes(data / "Settings.ini").size(), 63u);
    }
}

// Another program closes the window, or Windows ends its session, while the
// run is still building its window (the shell, asked for the icon or the
// shortcut, serves such messages meanwhile). The limit fields do not hold the
// loaded limits yet: nothing is pruned or saved by them. The question whether
// the Windows session may end is answered at once; a confirmed end is served
// when the start has finished, which then leaves no timer and no icon behind; a
// cancelled one leaves the run recording. The session is appended once.
TEST_F(Run, ACloseOrSessionEndDuringTheStartWaitsForTheStartToFinish) {
    struct Arrival {
        std::string_view name;
        std::vector<platform::SystemEvent> events;
        int afterControl;
        bool goesOn; // recording goes on after the start
    };
    using platform::SystemEventType;
    const platform::SystemEvent question{SystemEventType::EndOfSessionAsked};
    const platform::SystemEvent confirmed{SystemEventType::EndOfSessionConfirmed};
    const platform::SystemEvent cancelled{SystemEventType::EndOfSessionCancelled};
    const Arrival arrivals[] = {
        {"session end before the controls", {question, confirmed}, control::YearsCaption, false},
        {"session end after the limit fields",
         {question, confirmed},
         control::HistoryLimitField,
         false},
        {"session end cancelled during the start",
         {question, cancelled},
         control::HistoryLimitField,
         true},
        {"close after the limit fields",
         {{SystemEventType::CloseAsked}},
         control::HistoryLimitField,
         false},
    };
    const fs::path data = temp / "Lumidor" / "Data";
    const std::string settings =
        "CalendarWeeksLimit = 20\r\nYearLimit = 10\r\nHistoryItemsLimit = 3\r\n";
    const DateValue start = DateFromFields(2011, 3, 9, 10, 0, 0);
    for (const Arrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.name);
        NewProcess("\"Lumidor.exe\" /autorun");
        WriteTenWeeksAndSixYears(data);
        testing::WriteFileText(data / "Settings.ini", settings);
        testing::SetNow(start);
        std::vector<platform::SystemAnswer> answers;
        headless::WhenControlCreated(arrival.afterControl, [&] {
            for (const platform::SystemEvent& event : arrival.events)
                answers.push_back(headless::RaiseSystemEvent(event));
        });
        bool iconAfterStart = true;
        bool timerAfterStart = true;
        std::vector<std::uint8_t> weekAfterTicks;
        headless::QueueStep([&] {
            iconAfterStart = headless::NotificationIconPresent();
            timerAfterStart = headless::TimerRunning();
            testing::AdvanceClock(120);
            headless::DeliverTicks(120);
            weekAfterTicks = testing::ReadFileBytes(data / "Weeks" / "2011-10.dat");
            headless::RaiseSystemEvent(SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);

        const bool sessionEnd = arrival.events.front().type == SystemEventType::EndOfSessionAsked;
        // The Windows session may end; nothing is refused.
        EXPECT_EQ(answers, std::vector<platform::SystemAnswer>(arrival.events.size(),
                                                               platform::SystemAnswer::AsUsual));
        // A close ends the run before the script runs.
        EXPECT_EQ(headless::ScriptRanOut(), false);
        if (sessionEnd) {
            EXPECT_EQ(iconAfterStart, arrival.goesOn);
            EXPECT_EQ(timerAfterStart, arrival.goesOn);
            // Two minutes on Wednesday of week 10 of 2011, or none.
            std::vector<std::uint8_t> week(WeekRecordSize, 0);
            if (arrival.goesOn) {
                week[0] = 10;
                week[1] = 0xDB;
                week[2] = 0x07;
                week[3 + 2 * 4] = 2;
            }
            EXPECT_EQ(weekAfterTicks, week);
        }
        EXPECT_EQ(NamesIn(data / "Weeks").size(), 10u);
        EXPECT_EQ(NamesIn(data / "Months").size(), 6u);
        const std::vector<std::uint8_t> saved = testing::ReadFileBytes(data / "Settings.ini");
        EXPECT_EQ(std::string(saved.begin(), saved.end()), settings);
        const DateValue end = arrival.goesOn ? start + 120 : start;
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
                  (std::vector<HistoryRecord>{{start, end}}));
        EXPECT_FALSE(fs::exists(data / "Session.dat"));
    }
}

// A program folder where nothing can be made (here: one that does not exist):
// the program starts and shows empty data with the default limits. A viewing
// copy ends quietly; a recording one says once that it records nothing.
TEST_F(Run, AProgramFolderThatCannotBeWrittenStartsWithEmptyData) {
    struct ModeCase {
        std::string_view name;
        std::string commandLine;
        bool windowShown;
        int historyRows; // the start row only, in recording mode
        bool told;
    };
    const ModeCase cases[] = {
        {"viewing mode", "\"Lumidor.exe\"", true, 0, false},
        {"recording mode", "\"Lumidor.exe\" /autorun", false, 1, true},
    };
    const fs::path programFolder = temp / "missing";
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset();
        headless::SetProgramFilePath(programFolder / "Lumidor.exe");
        headless::SetCommandLine(c.commandLine);
        bool windowShown = !c.windowShown;
        int limits[3] = {};
        int historyRows = -1;
        headless::QueueStep([&] {
            windowShown = headless::MainWindowVisible();
            limits[0] = platform::ControlState(control::WeekLimitField);
            limits[1] = platform::ControlState(control::YearLimitField);
            limits[2] = platform::ControlState(control::HistoryLimitField);
            historyRows = platform::ItemCount(control::HistoryList);
            headless::DeliverTicks(61);
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(windowShown, c.windowShown);
        EXPECT_EQ(std::vector<int>(limits, limits + 3), (std::vector<int>{8, 4, 30}));
        EXPECT_EQ(historyRows, c.historyRows);
        std::vector<std::string> shown;
        for (const headless::ShownMessage& message : headless::ShownMessages())
            shown.push_back(message.text);
        EXPECT_EQ(shown, c.told ? std::vector<std::string>{testing::NoticeText(
                                      testing::StartNotice, programFolder / "Data",
                                      testing::NotFoundReason)}
                                : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(programFolder));
    }
}

TEST_F(Run, ViewingRunShowsTheWindowAtOnce) {
    headless::SetCommandLine("\"Lumidor.exe\"");
    bool seenVisible = false;
    headless::QueueStep([&] {
        seenVisible = headless::MainWindowVisible() && !headless::NotificationIconPresent();
        headless::RaiseSystemEvent(platform::SystemEventType::CloseCommand);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_TRUE(seenVisible);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_TRUE(headless::ToolkitReleased());
}

TEST_F(Run, AWindowThatCannotBeCreatedEndsTheRunAtOnce) {
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    headless::AllowMainWindow(false);
    EXPECT_EQ(RunLumidor(), 0);
    // The event loop never waited, so the empty script did not run out.
    EXPECT_FALSE(headless::ScriptRanOut());
    EXPECT_TRUE(headless::Controls().empty());
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_TRUE(headless::ToolkitReleased());
    EXPECT_FALSE(fs::exists(temp / "Lumidor" / "Data" / "Settings.ini"));
    EXPECT_FALSE(fs::exists(temp / "Lumidor" / "Data" / "History.dat"));
}

} // namespace
} // namespace lumidor
