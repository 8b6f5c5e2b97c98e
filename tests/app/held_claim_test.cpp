// A start with "/autorun" that finds the claim of its data folder held by
// something that does not answer as a recorder (a backup or sync client, a
// virus scanner, a file server that keeps a crashed computer's handle, or a
// recorder too busy ending to answer): it records all the same, in memory, and
// writes nothing into the data folder until it holds the claim. Then the
// minutes and the session land, without what the holder recorded itself.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "recording/usage_files.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// A Wednesday; every minute of the cases counts into one weekday counter.
const DateValue Start = DateFromFields(2011, 10, 19, 8, 0, 0);
const HistoryRecord Earlier{DateFromFields(2011, 10, 18, 9, 0, 0),
                            DateFromFields(2011, 10, 18, 11, 0, 0)};
// The holder's own session, when it is a recorder: it began before this start.
const DateValue HolderOn = Start - 3600;

std::vector<std::uint8_t> Bytes(std::span<const HistoryRecord> records) {
    std::vector<std::uint8_t> bytes;
    for (const HistoryRecord& record : records) {
        const auto encoded = EncodeHistoryRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// What holds the claim, and what it leaves when it lets go.
enum class Holder {
    NoRecorder,     // leaves nothing
    EndingRecorder, // ended cleanly: its session ends History.dat
    KilledRecorder, // ended the hard way: its session is in Session.dat
};

// How the claim comes free, relative to the counted minutes of the run.
enum class Freed {
    BeforeMinute,   // some seconds before the given counted minute
    BeforeEndAsked, // just before Windows asks to end its session, after the minutes
    BeforeClose,    // just before the close, after the minutes
    Never,
};

struct HeldClaimCase {
    const char* name;
    Holder holder;
    Freed freed;
    int freedBeforeMinute; // for Freed::BeforeMinute
    // The holder's last recorded moment, seconds after Start: its switch-off
    // in History.dat, or its last counted minute in Session.dat.
    int holderUntil;
    int minutes;       // counted by the run
    bool told;         // the notice after five counted minutes
    int minutesStored; // of them, on disk at the end
    int sessionBegins; // the run's switch-on, seconds after Start
};

const HeldClaimCase Cases[] = {
    {"a backup holds the lock for the first minute", Holder::NoRecorder, Freed::BeforeMinute, 1, 0,
     3, false, 3, 0},
    {"a backup holds the lock for four minutes", Holder::NoRecorder, Freed::BeforeMinute, 4, 0, 6,
     false, 6, 0},
    {"a backup holds the lock for five minutes", Holder::NoRecorder, Freed::BeforeMinute, 6, 0, 7,
     true, 7, 0},
    {"a file server holds the lock for good", Holder::NoRecorder, Freed::Never, 0, 0, 7, true, 0,
     0},
    {"a recorder that was ending appended its session at 1:30", Holder::EndingRecorder,
     Freed::BeforeMinute, 2, 90, 4, false, 3, 90},
    {"a recorder that was killed counted its last minute at 2:30", Holder::KilledRecorder,
     Freed::BeforeMinute, 3, 150, 4, false, 2, 150},
    {"a recorder that was killed after the run's minutes", Holder::KilledRecorder,
     Freed::BeforeMinute, 4, 200, 4, false, 1, 200},
    {"the lock comes free when Windows asks to end its session", Holder::NoRecorder,
     Freed::BeforeEndAsked, 0, 0, 2, false, 2, 0},
    {"the lock comes free just before the close", Holder::NoRecorder, Freed::BeforeClose, 0, 0, 2,
     false, 2, 0},
};

class HeldClaim : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        fs::create_directories(data / "Weeks");
        fs::create_directories(data / "Months");
    }
    void TearDown() override { headless::Reset(); }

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

// The journal's calls that change a file.
std::vector<std::string> FileChanges() {
    std::vector<std::string> changes;
    for (const std::string& call : headless::Journal())
        if (call.starts_with("write ") || call.starts_with("replace ") ||
            call.starts_with("create ") || call.starts_with("delete "))
            changes.push_back(call);
    return changes;
}

TEST_F(HeldClaim, MinutesWaitInMemoryUntilTheClaimComesFreeAndNothingCountsTwice) {
    for (const HeldClaimCase& c : Cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fs::remove(data / "Session.dat");
        fs::remove(data / "Weeks" / "2011-42.dat");
        testing::WriteFileBytes(data / "History.dat", Bytes(std::vector{Earlier}));
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine("\"Lumidor.exe\" /autorun");
        headless::SetProgramsHoldingFile(data / "Recorder.lock", {"Sicherung", "Explorer"});
        headless::HoldRecorderClaimElsewhere(data, false);
        headless::StartJournal(data);
        testing::SetNow(Start);

        const HistoryRecord holderSession{HolderOn, Start + c.holderUntil};
        std::vector<HistoryRecord> history = {Earlier};
        if (c.holder != Holder::NoRecorder)
            history.push_back(holderSession);
        auto letGo = [&] {
            if (c.holder == Holder::EndingRecorder)
                testing::WriteFileBytes(data / "History.dat", Bytes(history));
            if (c.holder == Holder::KilledRecorder)
                testing::WriteFileBytes(data / "Session.dat", Bytes(std::vector{holderSession}));
            headless::ReleaseRecorderClaimElsewhere(data);
        };

        bool iconWhileHeld = false;
        bool timerWhileHeld = false;
        fs::path awaited;
        std::vector<std::string> changesWhileHeld;
        std::size_t shownAfterFourMinutes = 9;
        std::size_t shownAfterFiveMinutes = 9;
        DateValue closed = InvalidDate;
        headless::QueueStep([&] {
            iconWhileHeld = headless::NotificationIconPresent();
            timerWhileHeld = headless::TimerRunning();
            awaited = headless::AwaitedRecorderClaim();
            for (int minute = 1; minute <= c.minutes; ++minute) {
                testing::RunSeconds(50);
                if (c.freed == Freed::BeforeMinute && minute == c.freedBeforeMinute) {
                    changesWhileHeld = FileChanges();
                    letGo();
                }
                testing::RunSeconds(10);
                if (minute == 4)
                    shownAfterFourMinutes = headless::ShownMessages().size();
                if (minute == 5)
                    shownAfterFiveMinutes = headless::ShownMessages().size();
            }
            testing::RunSeconds(5);
            if (c.freed == Freed::BeforeEndAsked) {
                changesWhileHeld = FileChanges();
                letGo();
                headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
                headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionCancelled);
            }
            if (c.freed == Freed::BeforeClose || c.freed == Freed::Never)
                changesWhileHeld = FileChanges();
            if (c.freed == Freed::BeforeClose)
                letGo();
            closed = testing::Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());

        // A recorder with its icon and its timer, that a later start would ask
        // to show itself; nothing of the data folder changed while it waited.
        EXPECT_TRUE(iconWhileHeld);
        EXPECT_TRUE(timerWhileHeld);
        EXPECT_EQ(awaited, data / "");
        EXPECT_EQ(headless::ShowRecorderRequests(), (std::vector<fs::path>{data / ""}));
        EXPECT_EQ(changesWhileHeld, std::vector<std::string>{});

        const std::vector<headless::ShownMessage> shown = headless::ShownMessages();
        if (c.told) {
            EXPECT_EQ(shownAfterFourMinutes, 0u);
            EXPECT_EQ(shownAfterFiveMinutes, 1u);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "Lumidor");
            EXPECT_EQ(shown[0].text,
                      testing::NoticeText(testing::ClaimHeldNotice, data,
                                          " Geöffnet hält sie: Sicherung, Explorer."));
            EXPECT_EQ(shown[0].icon, platform::MessageIcon::Error);
        } else {
            EXPECT_TRUE(shown.empty());
        }

        EXPECT_EQ(WednesdayMinutes(), c.minutesStored);
        if (c.freed == Freed::Never) {
            // Its end saves the limits onto Settings.ini, as a viewing copy's
            // does, and writes nothing else: the minutes and the session are lost.
            EXPECT_EQ(FileChanges(), std::vector<std::string>{"replace Settings.ini"});
            EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"), history);
            EXPECT_FALSE(fs::exists(data / "Session.dat"));
            continue;
        }
        history.push_back({Start + c.sessionBegins, closed});
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"), history);
        EXPECT_FALSE(fs::exists(data / "Session.dat"));
        EXPECT_FALSE(headless::RecorderClaimHeld());
    }
}

// The claim comes free while the computer sleeps and the run's first session
// has ended in memory: the sessions land in History.dat in order, the one the
// holder covered dropped, the next one begun after the holder's last minute.
TEST_F(HeldClaim, SessionsEndedWhileWaitingLandInOrderWithoutOverlap) {
    struct SleepCase {
        const char* name;
        int holderUntil; // the killed holder's last counted minute, after Start
        std::vector<HistoryRecord> sessions;
    };
    const DateValue resumed = Start + 90 + 3600;
    const SleepCase cases[] = {
        {"the holder stopped before the run's first session ended",
         60,
         {{Start + 60, Start + 90}, {resumed, InvalidDate}}},
        {"the holder recorded past the run's first session", 120, {{resumed, InvalidDate}}},
        {"the holder recorded into the run's second session",
         resumed + 30 - Start,
         {{resumed + 30, InvalidDate}}},
    };
    for (const SleepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fs::remove(data / "Session.dat");
        fs::remove(data / "History.dat");
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine("\"Lumidor.exe\" /autorun");
        headless::HoldRecorderClaimElsewhere(data, false);
        testing::SetNow(Start);
        const HistoryRecord holderSession{HolderOn, Start + c.holderUntil};
        DateValue closed = InvalidDate;
        headless::QueueStep([&] {
            testing::RunSeconds(90);
            headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
            testing::AdvanceClock(3600);
            testing::AdvanceUptime(3600);
            headless::RaiseSystemEvent(platform::SystemEventType::Resume);
            testing::RunSeconds(50);
            testing::WriteFileBytes(data / "Session.dat", Bytes(std::vector{holderSession}));
            headless::ReleaseRecorderClaimElsewhere(data);
            testing::RunSeconds(60);
            closed = testing::Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        std::vector<HistoryRecord> history = {holderSession};
        history.insert(history.end(), c.sessions.begin(), c.sessions.end());
        history.back().switchOff = closed;
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"), history);
        EXPECT_FALSE(fs::exists(data / "Session.dat"));
    }
}

// The claim comes free while another program still holds the killed holder's
// Session.dat: its last counted minute cannot be read, so the claim is given
// back, and taken at the next counted minute once the file can be read.
TEST_F(HeldClaim, TheClaimIsTakenOnlyOnceTheHoldersSessionFileCanBeRead) {
    headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    headless::HoldRecorderClaimElsewhere(data, false);
    testing::SetNow(Start);
    const HistoryRecord holderSession{HolderOn, Start + 90};
    bool claimedWhileUnreadable = true;
    fs::path awaitedWhileUnreadable;
    std::vector<HistoryRecord> sessionFileWhileUnreadable;
    DateValue closed = InvalidDate;
    headless::QueueStep([&] {
        testing::RunSeconds(100);
        testing::WriteFileBytes(data / "Session.dat", Bytes(std::vector{holderSession}));
        ASSERT_TRUE(headless::HoldFile(data / "Session.dat", true));
        headless::ReleaseRecorderClaimElsewhere(data);
        testing::RunSeconds(60);
        claimedWhileUnreadable = headless::RecorderClaimHeld();
        awaitedWhileUnreadable = headless::AwaitedRecorderClaim();
        headless::ReleaseHeldFiles();
        sessionFileWhileUnreadable = testing::ReadRunningSessions(data);
        testing::RunSeconds(60);
        closed = testing::Now();
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    EXPECT_EQ(RunLumidor(), 0);
    EXPECT_FALSE(claimedWhileUnreadable);
    EXPECT_EQ(awaitedWhileUnreadable, data / "");
    EXPECT_EQ(sessionFileWhileUnreadable, std::vector<HistoryRecord>{holderSession});
    // Minutes at 1:00, 2:00 and 3:00; the first is the holder's.
    EXPECT_EQ(WednesdayMinutes(), 2);
    EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat"),
              (std::vector<HistoryRecord>{holderSession, {Start + 90, closed}}));
}

} // namespace
} // namespace lumidor
