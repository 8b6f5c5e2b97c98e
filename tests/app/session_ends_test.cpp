// How each session ended, as the runs of the program record it: every way a
// session ends, against the history list's four cells that a later viewing
// copy shows and SessionEnds.dat beside History.dat.
#include "app/lumidor.h"
#include "core/bytes.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/date_text.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using platform::SystemEventType;

// A Wednesday morning.
const DateValue Start = DateFromFields(2011, 10, 19, 8, 0, 0);

std::string SessionLabelAt(int seconds) {
    return SessionLabel(Start + seconds);
}

// Thrown by a step to stop a run dead, as Windows ends a process once its
// session has ended, or a crash or the Task Manager does.
struct KilledRun {};

void RunFor(int seconds) {
    testing::RunSeconds(seconds);
}
void Sleep(int seconds) {
    headless::RaiseSystemEvent(SystemEventType::Suspend);
    testing::AdvanceClock(seconds);
    testing::AdvanceUptime(seconds);
    headless::RaiseSystemEvent(SystemEventType::Resume);
}
void StandStill(int seconds) {
    testing::AdvanceClock(seconds);
    testing::AdvanceUptime(seconds);
}
void EndWindowsSession(platform::SessionEndKind kind) {
    headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked);
    headless::EndWindowsSession(kind);
}
// Windows ends the process after its session: the run ends with no close.
[[noreturn]] void EndProcess() {
    throw KilledRun{};
}

// One run of the recorder: the steps while it waits for events, and steps
// while its start is under way.
struct RecorderRun {
    std::function<void()> steps;
    std::function<void()> duringStart = {};
};

// A row of the list: the session's switch-on and switch-off in seconds after
// Start, its "Dauer" and its "Ende".
struct Row {
    int on;
    int off;
    std::string duration;
    std::string end;
};

struct Case {
    const char* name;
    std::vector<RecorderRun> runs;
    std::vector<Row> rows;
};

const Case Cases[] = {
    {"closed with the close question's Yes",
     {{[] {
         RunFor(90);
         headless::QueueMessageAnswer(platform::MessageAnswer::Yes);
         headless::RaiseSystemEvent(SystemEventType::CloseCommand);
     }}},
     {{0, 90, "0:01", "Programm beendet"}}},
    {"closed by another program's close message",
     {{[] {
         RunFor(3600);
         headless::RaiseSystemEvent(SystemEventType::CloseAsked);
     }}},
     {{0, 3600, "1:00", "Programm beendet"}}},
    {"ended from the notification icon's menu",
     {{[] {
         RunFor(60);
         headless::QueueMenuChoice(2);
         headless::QueueMessageAnswer(platform::MessageAnswer::Yes);
         headless::ClickNotificationIcon(true);
     }}},
     {{0, 60, "0:01", "Programm beendet"}}},
    {"a shutdown",
     {{[] {
         RunFor(120);
         EndWindowsSession(platform::SessionEndKind::ShutDown);
         EndProcess();
     }}},
     {{0, 120, "0:02", "Heruntergefahren"}}},
    {"a logoff",
     {{[] {
         RunFor(120);
         EndWindowsSession(platform::SessionEndKind::LogOff);
         EndProcess();
     }}},
     {{0, 120, "0:02", "Abgemeldet"}}},
    {"an installer's request to close",
     {{[] {
         RunFor(120);
         EndWindowsSession(platform::SessionEndKind::CloseApp);
     }}},
     {{0, 120, "0:02", "Programm beendet"}}},
    {"a sleep, then the close",
     {{[] {
         RunFor(600);
         Sleep(3600);
         RunFor(60);
         headless::RaiseSystemEvent(SystemEventType::CloseAsked);
     }}},
     {{0, 600, "0:10", "Energiesparmodus"}, {4200, 4260, "0:01", "Programm beendet"}}},
    {"a standstill without a suspend, then the close",
     {{[] {
         RunFor(600);
         StandStill(600);
         RunFor(60);
         headless::RaiseSystemEvent(SystemEventType::CloseAsked);
     }}},
     {{0, 600, "0:10", "Angehalten"}, {1201, 1260, "0:00", "Programm beendet"}}},
    {"a hard end, found by the next start",
     {{[] {
          RunFor(125);
          EndProcess();
      }},
      {[] { headless::RaiseSystemEvent(SystemEventType::CloseAsked); }}},
     {{0, 120, "0:02", "Unerwartet beendet"}, {125, 125, "0:00", "Programm beendet"}}},
    {"the end of the Windows session during the start",
     {{[] { EndProcess(); },
       [] {
           headless::WhenControlCreated(control::HistoryLimitField, [] {
               EndWindowsSession(platform::SessionEndKind::ShutDown);
           });
       }}},
     {{0, 0, "0:00", "Heruntergefahren"}}},
    {"a cancelled end, then the close",
     {{[] {
         RunFor(60);
         headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked);
         headless::RaiseSystemEvent(SystemEventType::EndOfSessionCancelled);
         RunFor(60);
         headless::RaiseSystemEvent(SystemEventType::CloseAsked);
     }}},
     {{0, 120, "0:02", "Programm beendet"}}},
    {"a sleep, then a crash",
     {{[] {
          RunFor(600);
          Sleep(3600);
          RunFor(120);
          EndProcess();
      }},
      {[] { headless::RaiseSystemEvent(SystemEventType::CloseAsked); }}},
     {{0, 600, "0:10", "Energiesparmodus"},
      {4200, 4320, "0:02", "Unerwartet beendet"},
      {4320, 4320, "0:00", "Programm beendet"}}},
};

class SessionEnds : public ::testing::Test {
  protected:
    void TearDown() override { headless::Reset(); }

    void NewProcess(const std::string& commandLine) {
        headless::Reset();
        fs::create_directories(temp / "Lumidor");
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine(commandLine);
    }

    // The list's four cells of every row, as a viewing copy shows them.
    std::vector<std::vector<std::string>> ViewingCopysRows() {
        NewProcess("\"Lumidor.exe\"");
        std::vector<std::vector<std::string>> rows;
        headless::QueueStep([&rows] {
            for (int row = 0; row < platform::ItemCount(control::HistoryList); ++row) {
                rows.emplace_back();
                for (int column = 0; column < 4; ++column)
                    rows.back().push_back(platform::CellText(control::HistoryList, row, column));
            }
            headless::RaiseSystemEvent(SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        return rows;
    }

    // SessionEnds.dat by switch-on in seconds after Start: the code of each end.
    std::map<int, int> NotedEnds() const {
        std::map<int, int> ends;
        const fs::path file = temp / "Lumidor" / "Data" / "SessionEnds.dat";
        if (!fs::exists(file))
            return ends;
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(file);
        EXPECT_EQ(bytes.size() % 8, 0u);
        for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
            ends[LoadInt32(bytes.data() + at) - Start] = bytes[at + 4];
        return ends;
    }

    testing::TempFolder temp;
};

TEST_F(SessionEnds, EveryWayASessionEndsIsToldInTheListAndKeptBesideTheHistory) {
    const std::map<std::string, int> codes = {{"Heruntergefahren", 1}, {"Abgemeldet", 2},
                                              {"Energiesparmodus", 3}, {"Angehalten", 4},
                                              {"Programm beendet", 5}, {"Unerwartet beendet", 6}};
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "Lumidor");
        DateValue runStart = Start;
        for (const RecorderRun& run : c.runs) {
            NewProcess("\"Lumidor.exe\" /autorun");
            testing::SetNow(runStart);
            headless::QueueStep(run.steps);
            if (run.duringStart)
                run.duringStart();
            try {
                EXPECT_EQ(RunLumidor(), 0);
            } catch (const KilledRun&) {
                // The process is gone; the next one starts afresh.
            }
            EXPECT_FALSE(headless::ScriptRanOut());
            runStart = testing::Now();
        }

        std::vector<std::vector<std::string>> expected;
        std::map<int, int> noted;
        for (const Row& row : c.rows) {
            expected.push_back(
                {SessionLabelAt(row.on), SessionLabelAt(row.off), row.duration, row.end});
            noted[row.on] = codes.at(row.end);
        }
        EXPECT_EQ(ViewingCopysRows(), expected);
        EXPECT_EQ(NotedEnds(), noted);
    }
}

// While it records, the running session's row says "läuft"; its end fills in
// its switch-off, duration and end, and the next session gets a row of its own.
TEST_F(SessionEnds, TheRunningRowSaysRunningUntilItsSessionEnds) {
    NewProcess("\"Lumidor.exe\" /autorun");
    testing::SetNow(Start);
    std::vector<std::string> whileRunning;
    std::vector<std::vector<std::string>> afterTheSleep;
    const auto cells = [](int row) {
        std::vector<std::string> texts;
        for (int column = 0; column < 4; ++column)
            texts.push_back(platform::CellText(control::HistoryList, row, column));
        return texts;
    };
    headless::QueueStep([&] {
        RunFor(300);
        whileRunning = cells(0);
        Sleep(3600);
        afterTheSleep = {cells(0), cells(1)};
        headless::RaiseSystemEvent(SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(whileRunning, (std::vector<std::string>{SessionLabelAt(0), "", "", "läuft"}));
    EXPECT_EQ(afterTheSleep,
              (std::vector<std::vector<std::string>>{
                  {SessionLabelAt(0), SessionLabelAt(300), "0:05", "Energiesparmodus"},
                  {SessionLabelAt(3900), "", "", "läuft"}}));
}

} // namespace
} // namespace lumidor
