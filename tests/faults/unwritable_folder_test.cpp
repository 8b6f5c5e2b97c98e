// A data folder that cannot take the program's files is told to the user:
// at a recording start, when minutes keep waiting while recording, and when a
// viewing copy's changed limits cannot be saved. The recorder runs on, its
// minutes reach the folder once it takes them, and nothing on disk is lost.
#include "core/control_numbers.h"
#include "core/history_record.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "tests/faults/fault_scene.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/headless_support.h"

#include "app/lumidor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumidor::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileFailure;

constexpr int Minute = 60;

// Every file below the folder, by its path relative to it.
FileSnapshot SnapshotOf(const fs::path& folder) {
    FileSnapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] =
                ReadFileBytes(entry.path());
    return files;
}

void ExpectOnlyNotice(const std::vector<headless::ShownMessage>& shown, const std::string& text) {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Lumidor");
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(shown[0].buttons, platform::MessageButtons::Ok);
}

// ---- a recording start that cannot write its folder ---------------------------

enum class StartFault {
    DataIsAFile,         // a file named "Data" where the folder should be
    NoRightToCreateData, // the program folder refuses a new folder
    DataWriteProtected,  // the data folder is there, on a write-protected medium
    DiskFullAtTheStart,
};

struct StartCase {
    const char* name;
    StartFault fault;
    // Whether the data folder with its files was there at the start; without it
    // the folder is made once it can be, and the old data lies elsewhere.
    bool dataThere;
    std::string_view reason;
};

const StartCase StartCases[] = {
    {"a file named Data where the folder should be", StartFault::DataIsAFile, false, NoReason},
    {"no right to create the data folder", StartFault::NoRightToCreateData, false,
     NoPermissionReason},
    {"Session.dat on a write-protected medium", StartFault::DataWriteProtected, true,
     ReadOnlyReason},
    {"a full disk at the start", StartFault::DiskFullAtTheStart, true, DiskFullReason},
};

// The notice comes once the start has finished, the recorder counts on while
// it is open and after, no second notice comes however long the minutes wait,
// and once the folder takes files every minute of the run reaches it.
TEST(UnwritableFolder, ARecordingStartTellsOnceAndRecordsOnceTheFolderTakesFiles) {
    for (const StartCase& c : StartCases) {
        SCOPED_TRACE(c.name);
        FaultScene scene(3);
        const fs::path program = scene.Data().parent_path();
        const fs::path kept = program / "Data-Sicherung";
        const FileSnapshot before = scene.Snapshot();
        const std::vector<HistoryRecord> oldHistory = scene.History();
        auto strike = [&] {
            if (!c.dataThere)
                fs::rename(scene.Data(), kept);
            switch (c.fault) {
            case StartFault::DataIsAFile:
                WriteFileText(scene.Data(), "kein Ordner");
                break;
            case StartFault::NoRightToCreateData:
                headless::RefuseWritesIn(program, FileFailure::NoPermission);
                break;
            case StartFault::DataWriteProtected:
                headless::RefuseWritesIn(scene.Data(), FileFailure::ReadOnly);
                break;
            case StartFault::DiskFullAtTheStart:
                headless::SetWriteBudget(0);
                break;
            }
        };
        auto heal = [&] {
            if (c.fault == StartFault::DataIsAFile)
                fs::remove(scene.Data());
            headless::RefuseWritesIn({}, FileFailure::Other);
            headless::SetWriteBudget(-1);
        };
        int ticksWhileOpen = 0;
        DateValue switchOff = InvalidDate;
        const DateValue switchOn = scene.RunRecording(
            [&] {
                heal();
                Ticks(Minute);
                switchOff = Now();
                headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
            },
            [&] {
                strike();
                headless::WhileNextMessageOpen([&] {
                    // The start has finished: the window and its timer are there.
                    EXPECT_TRUE(headless::TimerRunning());
                    Ticks(6 * Minute);
                    ticksWhileOpen = 6 * Minute;
                });
            });

        ExpectOnlyNotice(scene.ShownMessages(), NoticeText(StartNotice, scene.Data(), c.reason));
        EXPECT_EQ(ticksWhileOpen, 6 * Minute);
        // Seven minutes counted, six of them while the folder refused them.
        const std::int32_t oldWednesday = c.dataThere ? OldWednesdayMinutes : 0;
        const std::int32_t oldOctober = c.dataThere ? OldOctoberMinutes : 0;
        EXPECT_EQ(scene.WednesdayMinutes(), oldWednesday + 7);
        EXPECT_EQ(scene.OctoberMinutes(), oldOctober + 7);
        std::vector<HistoryRecord> history =
            c.dataThere ? oldHistory : std::vector<HistoryRecord>{};
        history.push_back({switchOn, switchOff});
        EXPECT_EQ(scene.History(), history);
        EXPECT_FALSE(fs::exists(scene.RunningSessionFile()));
        if (!c.dataThere) {
            EXPECT_EQ(SnapshotOf(kept), before);
        }
    }
}

// Nothing is shown in the middle of the start or while the Windows session ends.
TEST(UnwritableFolder, NoNoticeWhileTheWindowsSessionEnds) {
    FaultScene scene(3);
    const FileSnapshot before = scene.Snapshot();
    scene.RunRecording([] { headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked); },
                       [&] {
                           headless::RefuseWritesIn(scene.Data(), FileFailure::ReadOnly);
                           headless::WhenControlCreated(control::HistoryList, [] {
                               headless::RaiseSystemEvent(
                                   platform::SystemEventType::EndOfSessionAsked);
                           });
                       });
    EXPECT_TRUE(scene.ShownMessages().empty());
    EXPECT_EQ(scene.Snapshot(), before);
}

// ---- a History.dat that cannot be written while its folder takes files -----------

enum class HistoryFault { None, ReadOnly, HeldByAWriter, HeldByAReader, Missing };

void StrikeHistory(const FaultScene& scene, HistoryFault fault) {
    switch (fault) {
    case HistoryFault::ReadOnly:
        headless::RefuseWritesIn(scene.HistoryFile(), FileFailure::NoPermission);
        break;
    case HistoryFault::HeldByAWriter:
        EXPECT_TRUE(headless::HoldFile(scene.HistoryFile(), true));
        break;
    case HistoryFault::HeldByAReader:
        EXPECT_TRUE(headless::HoldFile(scene.HistoryFile(), false));
        break;
    case HistoryFault::Missing:
        fs::remove(scene.HistoryFile());
        break;
    case HistoryFault::None:
        break;
    }
}

void HealHistory() {
    headless::RefuseWritesIn({}, FileFailure::Other);
    headless::ReleaseHeldFiles();
}

struct HistoryStartCase {
    const char* name;
    HistoryFault fault;
    // An earlier recorder's session waits in Session.dat.
    bool endedSessionWaits;
    bool told;
    std::string_view reason;
};

const HistoryStartCase HistoryStartCases[] = {
    {"a read-only History.dat", HistoryFault::ReadOnly, false, true, NoPermissionReason},
    {"History.dat written by another program", HistoryFault::HeldByAWriter, false, true, NoReason},
    {"History.dat read by another program", HistoryFault::HeldByAReader, false, true, NoReason},
    {"a read-only History.dat with an earlier session waiting", HistoryFault::ReadOnly, true, true,
     NoPermissionReason},
    {"no History.dat", HistoryFault::Missing, false, false, NoReason},
    {"a History.dat that takes records", HistoryFault::None, false, false, NoReason},
};

// The folder takes the start's probe and Session.dat, so only opening
// History.dat for writing tells; a missing one is not created for that. The run
// records on, and its session lands once the file takes it.
TEST(UnwritableFolder, ARecordingStartTellsOfAHistoryFileItCannotWrite) {
    const HistoryRecord ended{DateFromFields(2011, 10, 19, 6, 30, 0),
                              DateFromFields(2011, 10, 19, 6, 50, 0)};
    for (const HistoryStartCase& c : HistoryStartCases) {
        SCOPED_TRACE(c.name);
        FaultScene scene(3);
        if (c.endedSessionWaits) {
            const auto bytes = EncodeHistoryRecord(ended);
            WriteFileBytes(scene.RunningSessionFile(), {bytes.begin(), bytes.end()});
        }
        std::vector<HistoryRecord> history =
            c.fault == HistoryFault::Missing ? std::vector<HistoryRecord>{} : scene.History();
        bool historyAtStart = true;
        DateValue switchOff = InvalidDate;
        const DateValue switchOn = scene.RunRecording(
            [&] {
                historyAtStart = fs::exists(scene.HistoryFile());
                HealHistory();
                Ticks(Minute);
                switchOff = Now();
                headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
            },
            [&] { StrikeHistory(scene, c.fault); });

        if (c.told)
            ExpectOnlyNotice(scene.ShownMessages(),
                             NoticeText(HistoryStartNotice, scene.HistoryFile(), c.reason));
        else
            EXPECT_TRUE(scene.ShownMessages().empty());
        EXPECT_EQ(historyAtStart, c.fault != HistoryFault::Missing);
        if (c.endedSessionWaits)
            history.push_back(ended);
        history.push_back({switchOn, switchOff});
        EXPECT_EQ(scene.History(), history);
        EXPECT_EQ(scene.WednesdayMinutes(), OldWednesdayMinutes + 1);
        EXPECT_FALSE(fs::exists(scene.RunningSessionFile()));
    }
}

struct HistoryStalledCase {
    const char* name;
    HistoryFault fault;
    // Counted minutes after the session end whose append failed.
    int minutesAfterTheEnd;
    bool told;
    std::string_view reason;
};

const HistoryStalledCase HistoryStalledCases[] = {
    {"read-only from a suspend on, 3 minutes after it", HistoryFault::ReadOnly, 3, false,
     NoPermissionReason},
    {"read-only from a suspend on, 4 minutes after it", HistoryFault::ReadOnly, 4, true,
     NoPermissionReason},
    {"written by another program from a suspend on, 4 minutes after it",
     HistoryFault::HeldByAWriter, 4, true, NoReason},
    {"read by another program from a suspend on, 6 minutes after it", HistoryFault::HeldByAReader,
     6, true, NoReason},
};

// A session end whose append fails counts as a counted minute left waiting, and
// so does every counted minute while it waits: the fifth of them brings the
// one notice of the run, naming History.dat. The sessions land once it takes
// them, in order.
TEST(UnwritableFolder, SessionsWaitingForHistoryFiveMinutesInARowAreTold) {
    for (const HistoryStalledCase& c : HistoryStalledCases) {
        SCOPED_TRACE(c.name);
        FaultScene scene(3);
        std::vector<HistoryRecord> history = scene.History();
        std::size_t shownWhileWaiting = 9;
        DateValue suspended = InvalidDate;
        DateValue resumed = InvalidDate;
        DateValue switchOff = InvalidDate;
        const DateValue switchOn = scene.RunRecording([&] {
            RunSeconds(Minute);
            StrikeHistory(scene, c.fault);
            RunSeconds(30);
            suspended = Now();
            headless::RaiseSystemEvent(platform::SystemEventType::Suspend);
            AdvanceClock(3600);
            AdvanceUptime(3600);
            headless::RaiseSystemEvent(platform::SystemEventType::Resume);
            resumed = Now();
            RunSeconds(c.minutesAfterTheEnd * Minute);
            shownWhileWaiting = headless::ShownMessages().size();
            HealHistory();
            RunSeconds(Minute);
            switchOff = Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });

        EXPECT_EQ(shownWhileWaiting, c.told ? 1u : 0u);
        if (c.told)
            ExpectOnlyNotice(scene.ShownMessages(),
                             NoticeText(HistoryStalledNotice, scene.HistoryFile(), c.reason));
        else
            EXPECT_TRUE(scene.ShownMessages().empty());
        history.push_back({switchOn, suspended});
        history.push_back({resumed, switchOff});
        EXPECT_EQ(scene.History(), history);
        EXPECT_EQ(scene.WednesdayMinutes(), OldWednesdayMinutes + 2 + c.minutesAfterTheEnd);
    }
}

// ---- minutes that keep waiting while recording ---------------------------------

enum class RunningFault { DiskFull, WeeksTakenAway, WeekFileHeld, WriteProtected };

struct StalledCase {
    const char* name;
    RunningFault fault;
    // Counted minutes that each leave minutes waiting, twice, with a minute
    // between in which the folder takes them again.
    int minutesAway;
    bool told;
    std::string_view reason;
};

const StalledCase StalledCases[] = {
    {"a full disk for 4 minutes, twice", RunningFault::DiskFull, 4, false, DiskFullReason},
    {"a full disk for 5 minutes, twice", RunningFault::DiskFull, 5, true, DiskFullReason},
    {"the weeks folder taken away for 5 minutes, twice", RunningFault::WeeksTakenAway, 5, true,
     NotFoundReason},
    {"the week file held by another program for 5 minutes, twice", RunningFault::WeekFileHeld, 5,
     true, NoReason},
    {"a write-protected medium for 5 minutes, twice", RunningFault::WriteProtected, 5, true,
     ReadOnlyReason},
};

TEST(UnwritableFolder, MinutesWaitingFiveMinutesInARowAreToldOncePerRun) {
    for (const StalledCase& c : StalledCases) {
        SCOPED_TRACE(c.name);
        FaultScene scene(3);
        const std::vector<HistoryRecord> oldHistory = scene.History();
        const fs::path weeks = scene.Data() / "Weeks";
        const fs::path away = scene.Data() / "Weeks-weg";
        auto strike = [&] {
            switch (c.fault) {
            case RunningFault::DiskFull:
                headless::SetWriteBudget(0);
                break;
            case RunningFault::WeeksTakenAway:
                fs::rename(weeks, away);
                break;
            case RunningFault::WeekFileHeld:
                EXPECT_TRUE(headless::HoldFile(scene.WeekFile(), true));
                break;
            case RunningFault::WriteProtected:
                headless::RefuseWritesIn(scene.Data(), FileFailure::ReadOnly);
                break;
            }
        };
        auto heal = [&] {
            if (c.fault == RunningFault::WeeksTakenAway)
                fs::rename(away, weeks);
            headless::SetWriteBudget(-1);
            headless::ReleaseHeldFiles();
            headless::RefuseWritesIn({}, FileFailure::Other);
        };
        std::size_t shownAfterFirst = 0;
        DateValue switchOff = InvalidDate;
        const DateValue switchOn = scene.RunRecording([&] {
            Ticks(Minute);
            strike();
            Ticks(c.minutesAway * Minute);
            shownAfterFirst = headless::ShownMessages().size();
            heal();
            Ticks(Minute);
            strike();
            Ticks(c.minutesAway * Minute);
            heal();
            Ticks(Minute);
            switchOff = Now();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });

        EXPECT_EQ(shownAfterFirst, c.told ? 1u : 0u);
        if (c.told)
            ExpectOnlyNotice(scene.ShownMessages(),
                             NoticeText(StalledNotice, scene.Data(), c.reason));
        else
            EXPECT_TRUE(scene.ShownMessages().empty());
        const int counted = 3 + 2 * c.minutesAway;
        EXPECT_EQ(scene.WednesdayMinutes(), OldWednesdayMinutes + counted);
        EXPECT_EQ(scene.OctoberMinutes(), OldOctoberMinutes + counted);
        std::vector<HistoryRecord> history = oldHistory;
        history.push_back({switchOn, switchOff});
        EXPECT_EQ(scene.History(), history);
    }
}

// ---- a viewing copy closed with limits it cannot save ------------------------------

enum class SettingsFault { None, WriteProtected, HeldByAnotherProgram };

struct ClosingCase {
    const char* name;
    bool limitsChanged;
    SettingsFault fault;
    bool windowsSessionEnds;
    bool told;
    std::string_view reason;
};

const ClosingCase ClosingCases[] = {
    {"changed limits on a write-protected medium", true, SettingsFault::WriteProtected, false, true,
     ReadOnlyReason},
    {"changed limits while another program holds Settings.ini", true,
     SettingsFault::HeldByAnotherProgram, false, true, NoReason},
    {"unchanged limits on a write-protected medium", false, SettingsFault::WriteProtected, false,
     false, NoReason},
    {"changed limits on a write-protected medium at the end of the Windows session", true,
     SettingsFault::WriteProtected, true, false, NoReason},
    {"changed limits saved", true, SettingsFault::None, false, false, NoReason},
};

TEST(UnwritableFolder, ClosingAViewingCopyTellsOfChangedLimitsItCannotSave) {
    for (const ClosingCase& c : ClosingCases) {
        SCOPED_TRACE(c.name);
        FaultScene scene(3);
        const FileSnapshot before = scene.Snapshot();
        headless::Reset();
        headless::SetProgramFilePath(scene.Data().parent_path() / "Lumidor.exe");
        headless::SetCommandLine("\"Lumidor.exe\"");
        if (c.fault == SettingsFault::WriteProtected)
            headless::RefuseWritesIn(scene.Data(), FileFailure::ReadOnly);
        if (c.fault == SettingsFault::HeldByAnotherProgram) {
            EXPECT_TRUE(headless::HoldFile(scene.SettingsFile(), true));
        }
        headless::QueueStep([&] {
            if (c.limitsChanged)
                platform::SetControlState(control::WeekLimitField, 21);
            if (c.windowsSessionEnds)
                headless::RaiseSystemEvent(platform::SystemEventType::EndOfSessionAsked);
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        RunLumidor();
        EXPECT_FALSE(headless::ScriptRanOut());
        const std::vector<headless::ShownMessage> shown = headless::ShownMessages();
        headless::Reset();

        if (c.told)
            ExpectOnlyNotice(shown,
                             NoticeText(LimitsNotSavedNotice, scene.SettingsFile(), c.reason));
        else
            EXPECT_TRUE(shown.empty());
        const bool saved = c.fault == SettingsFault::None;
        EXPECT_EQ(scene.SettingsText(), saved ? NewSettingsText : OldSettingsText);
        if (!saved) {
            EXPECT_EQ(scene.Snapshot(), before);
        }
    }
}

} // namespace
} // namespace lumidor::testing
