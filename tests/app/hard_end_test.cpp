// Runs that end the hard way and copies that start while another records: the
// running session on disk, brought back by the next start, and one recorder per
// data folder.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

const DateValue Start = DateFromFields(2011, 10, 19, 8, 0, 0);
// A session that ended without its shutdown, the day before.
const HistoryRecord Ended{DateFromFields(2011, 10, 18, 6, 30, 0),
                          DateFromFields(2011, 10, 18, 6, 50, 0)};
const HistoryRecord Earlier[] = {
    {DateFromFields(2011, 10, 16, 9, 0, 0), DateFromFields(2011, 10, 16, 11, 0, 0)},
    {DateFromFields(2011, 10, 17, 9, 0, 0), DateFromFields(2011, 10, 17, 11, 0, 0)},
};

std::vector<std::uint8_t> Bytes(const HistoryRecord& record) {
    const auto bytes = EncodeHistoryRecord(record);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Bytes(std::span<const HistoryRecord> records) {
    std::vector<std::uint8_t> bytes;
    for (const HistoryRecord& record : records) {
        const auto encoded = EncodeHistoryRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

void Ticks(int count) {
    for (int tick = 0; tick < count; ++tick) {
        testing::AdvanceClock(1);
        headless::DeliverTicks(1);
    }
}

using Files = std::map<std::string, std::vector<std::uint8_t>>;

class HardEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(data / "Weeks");
        fs::create_directories(data / "Months");
        NewProcess("\"Lumidor.exe\"");
    }
    void TearDown() override { headless::Reset(); }

    // A fresh process of the program in the folder, started at Start.
    void NewProcess(const std::string& commandLine) {
        headless::Reset();
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine(commandLine);
        testing::SetNow(Start);
    }

    fs::path SessionFile() const { return data / "Session.dat"; }
    fs::path HistoryFile() const { return data / "History.dat"; }

    // The running session on disk; nothing without the file.
    std::optional<HistoryRecord> RunningSession() const {
        return testing::ReadRunningSession(data);
    }

    Files FilesOfDataFolder() const {
        Files files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), data).generic_string()] =
                    testing::ReadFileBytes(entry.path());
        return files;
    }

    testing::TempFolder temp;
    const fs::path data = temp / "Lumidor" / "Data";
};

TEST_F(HardEnd, TheRunningSessionIsOnDiskFromTheStartUntilItIsAppended) {
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    std::vector<std::optional<HistoryRecord>> seen;
    DateValue closed = InvalidDate;
    headless::QueueStep([&] {
        seen.push_back(RunningSession());
        Ticks(60);
        seen.push_back(RunningSession());
        Ticks(119);
        seen.push_back(RunningSession());
        // The clock set back an hour: the file never shows a switch-off before
        // its switch-on, which would read as damage.
        testing::AdvanceClock(-3600);
        Ticks(1);
        seen.push_back(RunningSession());
        testing::AdvanceClock(3600);
        closed = testing::Now();
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_FALSE(headless::ScriptRanOut());
    const std::vector<std::optional<HistoryRecord>> expected = {
        HistoryRecord{Start, Start}, HistoryRecord{Start, Start + 60},
        HistoryRecord{Start, Start + 120}, HistoryRecord{Start, Start}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(RunningSession(), std::nullopt);
    EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()),
              (std::vector<HistoryRecord>{{Start, closed}}));
}

// A second session the recorder ended, later the same morning: History.dat
// did not take it either.
const HistoryRecord EndedLater{DateFromFields(2011, 10, 18, 7, 0, 0),
                               DateFromFields(2011, 10, 18, 7, 40, 0)};

enum class HistoryState {
    TwoSessions,
    Missing,
    EndsWithTheSession,
    EndsWithTheLaterSession,
    // A session that began and ended (a sleep) within the second the running
    // session began in (a resume): the same switch-on, an earlier switch-off.
    EndsWithASessionOfTheSameSecond,
    HeldByAWriter,
    HeldByAReader,
    DiskFull
};

struct EndedSessionCase {
    const char* name;
    std::optional<std::vector<std::uint8_t>> sessionFile; // none: no file
    HistoryState history;
    std::vector<HistoryRecord> appended;
    bool fileStays;
};

std::vector<std::uint8_t> Truncated(std::size_t size) {
    std::vector<std::uint8_t> bytes = Bytes(Ended);
    bytes.resize(size, 0x11);
    return bytes;
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> first,
                                 const std::vector<std::uint8_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const HistoryRecord BothEnded[] = {Ended, EndedLater};

const EndedSessionCase EndedSessions[] = {
    {"no running session", std::nullopt, HistoryState::TwoSessions, {}, false},
    {"a running session", Bytes(Ended), HistoryState::TwoSessions, {Ended}, false},
    {"an empty file", Truncated(0), HistoryState::TwoSessions, {}, false},
    {"5 bytes", Truncated(5), HistoryState::TwoSessions, {}, false},
    // The whole record before a piece counts; the piece belongs to none.
    {"9 bytes", Truncated(9), HistoryState::TwoSessions, {Ended}, false},
    {"switch-off before switch-on",
     Bytes(HistoryRecord{Ended.switchOff, Ended.switchOn}),
     HistoryState::TwoSessions,
     {},
     false},
    {"negative switch-on",
     Bytes(HistoryRecord{-60, Ended.switchOff}),
     HistoryState::TwoSessions,
     {},
     false},
    {"negative switch-off",
     Bytes(HistoryRecord{Ended.switchOn, -1}),
     HistoryState::TwoSessions,
     {},
     false},
    {"switch-on that ends the history already",
     Bytes(Ended),
     HistoryState::EndsWithTheSession,
     {},
     false},
    {"switch-on of a session of the same second that ends the history",
     Bytes(Ended),
     HistoryState::EndsWithASessionOfTheSameSecond,
     {Ended},
     false},
    {"no History.dat", Bytes(Ended), HistoryState::Missing, {Ended}, false},
    {"History.dat written by another program", Bytes(Ended), HistoryState::HeldByAWriter, {}, true},
    {"History.dat read by another program", Bytes(Ended), HistoryState::HeldByAReader, {}, true},
    {"History.dat on a full disk", Bytes(Ended), HistoryState::DiskFull, {}, true},
    {"two sessions", Bytes(BothEnded), HistoryState::TwoSessions, {Ended, EndedLater}, false},
    {"two sessions and a piece",
     Joined(Bytes(BothEnded), {0x11, 0x22, 0x33}),
     HistoryState::TwoSessions,
     {Ended, EndedLater},
     false},
    {"a damaged record between two sessions",
     Joined(Joined(Bytes(Ended), Bytes(HistoryRecord{Ended.switchOff, Ended.switchOn})),
            Bytes(EndedLater)),
     HistoryState::TwoSessions,
     {Ended, EndedLater},
     false},
    {"two sessions, the first of them ending the history already",
     Bytes(BothEnded),
     HistoryState::EndsWithTheSession,
     {EndedLater},
     false},
    {"two sessions, the second of them ending the history already",
     Bytes(BothEnded),
     HistoryState::EndsWithTheLaterSession,
     {},
     false},
    {"two sessions, History.dat written by another program",
     Bytes(BothEnded),
     HistoryState::HeldByAWriter,
     {},
     true},
};

std::vector<HistoryRecord> HistoryBefore(HistoryState state) {
    switch (state) {
    case HistoryState::Missing:
        return {};
    case HistoryState::EndsWithTheSession:
        // Appended by a shutdown that ended before it could remove the file;
        // the append took a later switch-off than the last counted minute.
        return {Earlier[0], Earlier[1], {Ended.switchOn, Ended.switchOff + 45}};
    case HistoryState::EndsWithTheLaterSession:
        return {Earlier[0], Earlier[1], Ended, {EndedLater.switchOn, EndedLater.switchOff + 45}};
    case HistoryState::EndsWithASessionOfTheSameSecond:
        return {Earlier[0], Earlier[1], {Ended.switchOn, Ended.switchOn}};
    default:
        return {Earlier[0], Earlier[1]};
    }
}

// The row of an appended session, as the list shows it.
std::vector<std::string> RowOf(const HistoryRecord& session) {
    if (session == EndedLater)
        return {"Dienstag, 18.10.2011 - 07:00:00", "Dienstag, 18.10.2011 - 07:40:00"};
    return {"Dienstag, 18.10.2011 - 06:30:00", "Dienstag, 18.10.2011 - 06:50:00"};
}

// A viewing start while no recorder runs brings the ended sessions back before
// it loads the history, so the list shows them: each once, in the order they
// began, a damaged record dropped and the valid ones kept.
TEST_F(HardEnd, TheNextStartBringsBackAnEndedSessionOnce) {
    for (const EndedSessionCase& c : EndedSessions) {
        SCOPED_TRACE(c.name);
        NewProcess("\"Lumidor.exe\"");
        fs::remove(SessionFile());
        fs::remove(HistoryFile());
        if (c.sessionFile)
            testing::WriteFileBytes(SessionFile(), *c.sessionFile);
        const std::vector<HistoryRecord> before = HistoryBefore(c.history);
        if (c.history != HistoryState::Missing)
            testing::WriteFileBytes(HistoryFile(), Bytes(before));
        const bool held =
            c.history == HistoryState::HeldByAWriter || c.history == HistoryState::HeldByAReader;
        if (held) {
            ASSERT_TRUE(
                headless::HoldFile(HistoryFile(), c.history == HistoryState::HeldByAWriter));
        }
        if (c.history == HistoryState::DiskFull)
            headless::SetWriteBudget(0);

        std::vector<std::string> lastRow;
        int rows = -1;
        headless::QueueStep([&] {
            rows = platform::ItemCount(control::HistoryList);
            if (rows > 0)
                lastRow = {platform::CellText(control::HistoryList, rows - 1, 0),
                           platform::CellText(control::HistoryList, rows - 1, 1)};
            headless::ReleaseHeldFiles();
            headless::SetWriteBudget(-1);
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());

        std::vector<HistoryRecord> after = before;
        after.insert(after.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()), after);
        EXPECT_EQ(fs::exists(SessionFile()), c.fileStays);
        if (c.fileStays) {
            EXPECT_EQ(testing::ReadFileBytes(SessionFile()), *c.sessionFile);
        }
        // A writer shuts the load out too; the list then stays empty.
        if (c.history != HistoryState::HeldByAWriter) {
            EXPECT_EQ(rows, static_cast<int>(after.size()));
        }
        if (!c.appended.empty()) {
            EXPECT_EQ(lastRow, RowOf(c.appended.back()));
        }
    }
}

// The session brought back is on disk before its running session goes, in
// either mode: a power cut between the two leaves one of them. A recorder
// replaces Session.dat with its own session, a viewing copy removes it.
TEST_F(HardEnd, ABroughtBackSessionIsFlushedBeforeItsRunningSessionGoes) {
    const struct {
        std::string commandLine;
        std::string sessionFileGoes;
    } cases[] = {{"\"Lumidor.exe\"", "delete Session.dat"},
                 {"\"Lumidor.exe\" /autorun", "replace Session.dat"}};
    for (const auto& [commandLine, sessionFileGoes] : cases) {
        SCOPED_TRACE(commandLine);
        NewProcess(commandLine);
        testing::WriteFileBytes(HistoryFile(), Bytes(Earlier));
        testing::WriteFileBytes(SessionFile(), Bytes(Ended));
        headless::StartJournal(data);
        headless::QueueStep(
            [] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
        EXPECT_EQ(RunLumidor(), 0);
        std::vector<std::string> calls = headless::Journal();
        std::erase_if(calls, [](const std::string& call) {
            return !call.ends_with(" History.dat") && !call.ends_with(" Session.dat");
        });
        calls.resize(std::min<std::size_t>(calls.size(), 3));
        EXPECT_EQ(calls, (std::vector<std::string>{"write History.dat", "flush History.dat",
                                                   sessionFileGoes}));
    }
}

// A recording start brings the ended session back before it stores its own.
// While History.dat cannot take it, Session.dat keeps the ended session and
// the run's own after it; the next counted minute or the shutdown appends
// both, the earlier first.
TEST_F(HardEnd, ARecordingStartKeepsItsSessionBehindOneNotYetBroughtBack) {
    for (const bool historyHeld : {false, true}) {
        SCOPED_TRACE(historyHeld ? "History.dat held at the start" : "History.dat free");
        NewProcess("\"Lumidor.exe\" /autorun");
        testing::WriteFileBytes(HistoryFile(), Bytes(Earlier));
        testing::WriteFileBytes(SessionFile(), Bytes(Ended));
        if (historyHeld) {
            ASSERT_TRUE(headless::HoldFile(HistoryFile(), false));
        }
        std::vector<HistoryRecord> atTheStart;
        std::vector<HistoryRecord> afterAMinute;
        DateValue closed = InvalidDate;
        headless::QueueStep([&] {
            atTheStart = testing::ReadRunningSessions(data);
            Ticks(60);
            afterAMinute = testing::ReadRunningSessions(data);
            headless::ReleaseHeldFiles();
            closed = testing::Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        std::vector<HistoryRecord> running = {{Start, Start}};
        std::vector<HistoryRecord> runningAfterAMinute = {{Start, Start + 60}};
        if (historyHeld) {
            running.insert(running.begin(), Ended);
            runningAfterAMinute.insert(runningAfterAMinute.begin(), Ended);
        }
        EXPECT_EQ(atTheStart, running);
        EXPECT_EQ(afterAMinute, runningAfterAMinute);
        EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()),
                  (std::vector<HistoryRecord>{Earlier[0], Earlier[1], Ended, {Start, closed}}));
        EXPECT_EQ(RunningSession(), std::nullopt);
    }
}

// An earlier recorder's session that History.dat does not take at the start
// (another program writes it), then this run's sessions, and a hard end at
// every point after: every session is on disk all along, so the next start
// brings each one back, in the order they began, once. History.dat comes free
// at one of the points, where a counted minute brings in what waits.
TEST_F(HardEnd, SessionsBehindAnEarlierOneThatCannotBeAppendedSurviveAHardEnd) {
    enum class Point {
        Started,
        AfterAMinute,
        AfterASuspend,
        AfterTheResume,
        AfterAMinuteOfTheNextSession,
        AfterTheEndAsked,
        AfterAMinuteWithHistoryFree,
        AfterTheCloseWithHistoryHeld,
    };
    struct KilledRun {};
    const Point points[] = {Point::Started,
                            Point::AfterAMinute,
                            Point::AfterASuspend,
                            Point::AfterTheResume,
                            Point::AfterAMinuteOfTheNextSession,
                            Point::AfterTheEndAsked,
                            Point::AfterAMinuteWithHistoryFree,
                            Point::AfterTheCloseWithHistoryHeld};
    for (const Point point : points) {
        SCOPED_TRACE(static_cast<int>(point));
        NewProcess("\"Lumidor.exe\" /autorun");
        testing::WriteFileBytes(HistoryFile(), Bytes(Earlier));
        testing::WriteFileBytes(SessionFile(), Bytes(Ended));
        ASSERT_TRUE(headless::HoldFile(HistoryFile(), true));

        // The sessions as the run leaves them on disk, the open one up to the
        // moment last stored.
        std::vector<HistoryRecord> sessions = {Ended, {Start, Start}};
        auto endHere = [&](Point reached) {
            if (reached == point)
                throw KilledRun{};
        };
        headless::QueueStep([&] {
            endHere(Point::Started);
            testing::RunSeconds(90);
            sessions.back().switchOff = Start + 60;
            endHere(Point::AfterAMinute);
            headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
            sessions.back().switchOff = testing::Now();
            endHere(Point::AfterASuspend);
            testing::AdvanceClock(3600);
            testing::AdvanceUptime(3600);
            headless::RaiseSystemEvent(platform::SystemEventType::Resume);
            sessions.push_back({testing::Now(), testing::Now()});
            endHere(Point::AfterTheResume);
            testing::RunSeconds(30);
            sessions.back().switchOff = testing::Now();
            endHere(Point::AfterAMinuteOfTheNextSession);
            testing::RunSeconds(10);
            headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
            headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionCancelled);
            sessions.back().switchOff = testing::Now();
            endHere(Point::AfterTheEndAsked);
            if (point == Point::AfterAMinuteWithHistoryFree)
                headless::ReleaseHeldFiles();
            testing::RunSeconds(50);
            sessions.back().switchOff = testing::Now();
            testing::RunSeconds(10);
            endHere(Point::AfterAMinuteWithHistoryFree);
            sessions.back().switchOff = testing::Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        try {
            RunLumidor();
        } catch (const KilledRun&) {
        }
        headless::ReleaseHeldFiles();

        NewProcess("\"Lumidor.exe\"");
        testing::SetNow(Start + 7200);
        headless::QueueStep(
            [] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
        EXPECT_EQ(RunLumidor(), 0);
        std::vector<HistoryRecord> history(std::begin(Earlier), std::end(Earlier));
        history.insert(history.end(), sessions.begin(), sessions.end());
        EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()), history);
        EXPECT_FALSE(fs::exists(SessionFile()));
    }
}

// Another process records into the data folder: this start counts nothing,
// appends nothing, shows no icon, writes no file, asks the recorder to show its
// window and ends at once.
TEST_F(HardEnd, ASecondRecorderOfTheFolderOnlyShowsTheFirst) {
    testing::WriteFileBytes(HistoryFile(), Bytes(Earlier));
    // The first recorder's own running session, live.
    testing::WriteFileBytes(SessionFile(), Bytes(HistoryRecord{Start - 600, Start - 60}));
    const Files before = FilesOfDataFolder();
    // The same folder, spelled another way.
    headless::HoldRecorderClaimElsewhere(temp / "Lumidor" / "." / "Data" / "");
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    headless::StartJournal(data);

    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_FALSE(headless::ScriptRanOut());
    EXPECT_TRUE(headless::Controls().empty());
    EXPECT_FALSE(headless::NotificationIconPresent());
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_TRUE(headless::Journal().empty());
    EXPECT_EQ(FilesOfDataFolder(), before);
    EXPECT_EQ(headless::ShowRecorderRequests(), (std::vector<fs::path>{data / ""}));
}

// The trim rewrites History.dat from what it read: an append in between would
// be lost. A viewing copy trims only while it holds the claim, so no recorder
// runs that could append; otherwise the file waits for a later start. The
// list shows the newest sessions all the same.
TEST_F(HardEnd, AViewingCopyTrimsTheHistoryOnlyWhileItHoldsTheClaim) {
    enum class Claim { Free, HeldByARecorder, Unavailable };
    struct TrimCase {
        std::string_view name;
        Claim claim;
        bool trimmed;
    };
    const TrimCase cases[] = {
        {"no recorder runs", Claim::Free, true},
        {"a recorder runs", Claim::HeldByARecorder, false},
        {"the system holds no claims", Claim::Unavailable, false},
    };
    std::vector<HistoryRecord> sessions;
    for (int session = 0; session < 35; ++session)
        sessions.push_back({Start - 86400 + 600 * session, Start - 86400 + 600 * session + 300});
    const std::vector<HistoryRecord> newest(sessions.end() - 30, sessions.end());
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewProcess("\"Lumidor.exe\"");
        testing::WriteFileBytes(HistoryFile(), Bytes(sessions));
        if (c.claim == Claim::HeldByARecorder)
            headless::HoldRecorderClaimElsewhere(data);
        if (c.claim == Claim::Unavailable)
            headless::MakeRecorderClaimsUnavailable();
        int rows = -1;
        bool claimHeld = true;
        headless::QueueStep([&] {
            rows = platform::ItemCount(control::HistoryList);
            claimHeld = headless::RecorderClaimHeld();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_EQ(rows, 30);
        EXPECT_FALSE(claimHeld);
        EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()), c.trimmed ? newest : sessions);
    }
}

// A viewing copy beside the recorder works as always, never holds the claim,
// and leaves the recorder's running session alone.
TEST_F(HardEnd, AViewingCopyBesideTheRecorderLeavesItsSessionAlone) {
    testing::WriteFileBytes(HistoryFile(), Bytes(Earlier));
    const std::vector<std::uint8_t> live = Bytes(HistoryRecord{Start - 600, Start - 60});
    testing::WriteFileBytes(SessionFile(), live);
    headless::HoldRecorderClaimElsewhere(data);
    headless::SetCommandLine("\"Lumidor.exe\"");
    bool visible = false;
    bool claimHeld = true;
    int rows = -1;
    headless::QueueStep([&] {
        visible = headless::MainWindowVisible();
        claimHeld = headless::RecorderClaimHeld();
        rows = platform::ItemCount(control::HistoryList);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(claimHeld);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(testing::ReadFileBytes(SessionFile()), live);
    EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()).size(), 2u);
    EXPECT_TRUE(fs::exists(data / "Settings.ini"));
    EXPECT_TRUE(headless::ShowRecorderRequests().empty());
}

// The recorder holds the claim until its shutdown has appended the session: the
// end of the Windows session gives it up, and a History.dat that the shutdown
// could not write keeps it until the append succeeds or the run ends.
TEST_F(HardEnd, TheRecorderGivesUpItsClaimOnceTheSessionIsAppended) {
    for (const bool historyHeld : {false, true}) {
        SCOPED_TRACE(historyHeld ? "History.dat held through the first shutdown" : "free");
        NewProcess("\"Lumidor.exe\" /autorun");
        fs::remove(HistoryFile());
        std::vector<bool> held;
        headless::QueueStep([&] {
            held.push_back(headless::RecorderClaimHeld());
            if (historyHeld)
                headless::HoldFile(HistoryFile(), true);
            Ticks(60);
            headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
            headless::EndWindowsSession();
            held.push_back(headless::RecorderClaimHeld());
            headless::ReleaseHeldFiles();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
            held.push_back(headless::RecorderClaimHeld());
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_EQ(held, (std::vector<bool>{true, historyHeld, false}));
        EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()).size(), 1u);
        EXPECT_FALSE(headless::RecorderClaimHeld());
    }
}

// Where the system cannot hold a claim, a recorder records all the same.
TEST_F(HardEnd, WithoutClaimsARecorderStillRecords) {
    headless::MakeRecorderClaimsUnavailable();
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    headless::QueueStep([] {
        Ticks(60);
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(testing::ReadHistoryFile(HistoryFile()),
              (std::vector<HistoryRecord>{{Start, Start + 60}}));
    EXPECT_EQ(testing::ReadFileBytes(data / "Weeks" / "2011-42.dat").size(), 31u);
}

// A data folder where no claim can be made (no lock file can be created in it)
// says nothing about another recorder: a recorder brings the ended session
// back and records, while a viewing copy, which never competes with a
// recorder, leaves the session for the next recorder.
TEST_F(HardEnd, WithoutClaimsOnlyARecorderBringsBackAnEndedSession) {
    const struct {
        const char* commandLine;
        bool broughtBack;
    } cases[] = {{"\"Lumidor.exe\" /autorun", true}, {"\"Lumidor.exe\"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        NewProcess(c.commandLine);
        fs::remove(HistoryFile());
        testing::WriteFileBytes(SessionFile(), Bytes(Ended));
        headless::MakeRecorderClaimsUnavailable();
        headless::QueueStep(
            [] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); });
        EXPECT_EQ(RunLumidor(), 0);
        const std::vector<HistoryRecord> history = testing::ReadHistoryFile(HistoryFile());
        if (c.broughtBack) {
            EXPECT_EQ(history, (std::vector<HistoryRecord>{Ended, {Start, Start}}));
            EXPECT_FALSE(fs::exists(SessionFile()));
        } else {
            EXPECT_TRUE(history.empty());
            EXPECT_EQ(testing::ReadFileBytes(SessionFile()), Bytes(Ended));
        }
    }
}

// The second start's request reaches the recorder as an event: its hidden
// window comes to the front, as a click on the notification icon brings it;
// a window already shown stays shown.
TEST_F(HardEnd, TheRecorderShowsItsWindowWhenASecondStartAsks) {
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    std::vector<bool> visible;
    headless::QueueStep([&] {
        visible.push_back(headless::MainWindowVisible());
        headless::QueueEvent({platform::EventType::ShowRequest});
    });
    headless::QueueStep([&] {
        visible.push_back(headless::MainWindowVisible() && headless::MainWindowInFront());
        headless::QueueEvent({platform::EventType::ShowRequest});
    });
    headless::QueueStep([&] {
        visible.push_back(headless::MainWindowVisible());
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true}));
}

} // namespace
} // namespace lumidor
