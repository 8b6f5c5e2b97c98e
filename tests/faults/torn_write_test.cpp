// A write that fails part-way, at every point where the program writes, with
// the run going on afterwards or killed on the spot: each file then holds its
// old content or the content a run without the fault leaves, never a mix; a
// killed run leaves its running session; and the next start brings back every
// session left on disk and goes on from what is on disk.
#include "core/control_numbers.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "tests/faults/fault_scene.h"
#include "tests/support/headless_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace lumidor::testing {
namespace {

enum class WritePoint {
    RunningSessionAtStart,
    HistoryTrim,
    WeekFile,
    YearFile,
    RunningSessionAtMinute,
    SettingsSave,
    HistoryAppend,
    // The start brings back the session of a recorder that ended without its
    // shutdown.
    EndedSessionAppend,
};

struct TornWrite {
    const char* name;
    WritePoint point;
    // Bytes that still reach the disk from the moment before the write point;
    // every write after them fails. Negative: no fault.
    long long granted;
    // Killed right after the failed write instead of going on.
    bool killed;
};

// The start writes the 8-byte running session, then the trimmed history; a
// minute writes the 31-byte week record, the 50-byte year record and the
// running session; the shutdown writes Settings.ini, then appends 8 bytes to
// History.dat. A start that brings back an ended session appends its 8 bytes
// before all of this.
const long long SettingsSize = static_cast<long long>(std::strlen(NewSettingsText));
constexpr long long SessionSize = 8;
constexpr long long MinuteRecords = 31 + 50;

const TornWrite TornWrites[] = {
    {"running session at the start: nothing written", WritePoint::RunningSessionAtStart, 0, false},
    {"running session at the start: torn, killed", WritePoint::RunningSessionAtStart, 5, true},
    {"week: nothing written", WritePoint::WeekFile, 0, false},
    {"week: nothing written, killed", WritePoint::WeekFile, 0, true},
    {"week: torn in the carrying counter", WritePoint::WeekFile, WednesdayOffset + 1, false},
    {"week: torn in the carrying counter, killed", WritePoint::WeekFile, WednesdayOffset + 1, true},
    {"week: one byte short, killed", WritePoint::WeekFile, 30, true},
    {"year: nothing written, killed", WritePoint::YearFile, 31, true},
    {"year: torn in the carrying counter", WritePoint::YearFile, 31 + OctoberOffset + 2, false},
    {"year: torn in the carrying counter, killed", WritePoint::YearFile, 31 + OctoberOffset + 1,
     true},
    {"year: torn one byte later, killed", WritePoint::YearFile, 31 + OctoberOffset + 2, true},
    {"year: one byte short, killed", WritePoint::YearFile, 31 + 49, true},
    {"running session at a minute: torn", WritePoint::RunningSessionAtMinute, MinuteRecords + 3,
     false},
    {"running session at a minute: torn, killed", WritePoint::RunningSessionAtMinute,
     MinuteRecords + 3, true},
    {"running session at a minute: one byte short, killed", WritePoint::RunningSessionAtMinute,
     MinuteRecords + 7, true},
    {"history trim: nothing written", WritePoint::HistoryTrim, SessionSize, false},
    {"history trim: one record written, killed", WritePoint::HistoryTrim, SessionSize + 8, true},
    {"history trim: one byte short", WritePoint::HistoryTrim, SessionSize + 23, false},
    {"settings: nothing written", WritePoint::SettingsSave, 0, false},
    {"settings: torn in the first line", WritePoint::SettingsSave, 10, false},
    {"settings: one byte short", WritePoint::SettingsSave, SettingsSize - 1, false},
    {"history append: nothing written", WritePoint::HistoryAppend, SettingsSize, false},
    {"history append: torn in the switch-on", WritePoint::HistoryAppend, SettingsSize + 3, false},
    {"history append: one byte short", WritePoint::HistoryAppend, SettingsSize + 7, false},
    {"ended session: nothing appended, killed", WritePoint::EndedSessionAppend, 0, true},
    {"ended session: torn in the switch-off", WritePoint::EndedSessionAppend, 5, false},
    {"ended session: torn in the switch-off, killed", WritePoint::EndedSessionAppend, 5, true},
};

bool AtStart(WritePoint point) {
    return point == WritePoint::RunningSessionAtStart || point == WritePoint::HistoryTrim ||
           point == WritePoint::EndedSessionAppend;
}
bool AtMinute(WritePoint point) {
    return point == WritePoint::WeekFile || point == WritePoint::YearFile ||
           point == WritePoint::RunningSessionAtMinute;
}
bool AtShutdown(WritePoint point) {
    return point == WritePoint::SettingsSave || point == WritePoint::HistoryAppend;
}

// A trim that failed, or did not happen because the session it waited for came
// later, leaves every old session, followed by the newest of the fault-free run.
bool IsUntrimmedHistory(const std::string& name, const std::vector<std::uint8_t>& bytes,
                        const FileSnapshot& old, const FileSnapshot& fine) {
    if (name != "History.dat")
        return false;
    const std::vector<std::uint8_t>& before = old.at(name);
    const std::vector<std::uint8_t>& newest = fine.at(name);
    if (bytes.size() <= before.size() || bytes.size() - before.size() > newest.size() ||
        !std::equal(before.begin(), before.end(), bytes.begin()))
        return false;
    return std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(before.size()), bytes.end(),
                      newest.end() - static_cast<std::ptrdiff_t>(bytes.size() - before.size()));
}

// A run killed on the spot, or one whose session could not be appended,
// leaves its running session: from its switch-on to the start or one of its
// counted minutes.
bool IsRunningSessionOfRun(const std::string& name, const std::vector<std::uint8_t>& bytes,
                           DateValue switchOn) {
    if (name != "Session.dat" || bytes.size() != HistoryRecordSize)
        return false;
    const HistoryRecord session = DecodeHistoryRecord(bytes.data());
    return session.switchOn == switchOn && session.switchOff >= switchOn &&
           (session.switchOff - switchOn) % 60 == 0;
}

// The session of a recorder that ended before the run, between the scene's
// history and the run.
const HistoryRecord EndedSession{DateFromFields(2011, 10, 19, 6, 30, 0),
                                 DateFromFields(2011, 10, 19, 6, 50, 0)};

void LeaveEndedSession(FaultScene& scene) {
    const auto bytes = EncodeHistoryRecord(EndedSession);
    WriteFileBytes(scene.RunningSessionFile(), {bytes.begin(), bytes.end()});
}

// Two minutes, a changed week limit, a close; the fault of the case strikes
// at its write point. With a negative grant the same run is fault-free.
DateValue RunCase(FaultScene& scene, const TornWrite& fault, long long granted) {
    auto strike = [granted] { headless::SetWriteBudget(granted); };
    auto afterFault = [&fault] {
        if (fault.killed)
            KillProgram();
        headless::SetWriteBudget(-1);
    };
    return scene.RunRecording(
        [&] {
            if (AtStart(fault.point))
                afterFault();
            Ticks(59);
            if (AtMinute(fault.point))
                strike();
            Ticks(1);
            if (AtMinute(fault.point))
                afterFault();
            Ticks(60);
            platform::SetControlState(control::WeekLimitField, 21);
            if (AtShutdown(fault.point))
                strike();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        },
        [&] {
            if (AtStart(fault.point))
                strike();
        });
}

TEST(TornWrites, EveryFileIsOldOrNewAndTheNextStartGoesOnFromIt) {
    for (const TornWrite& fault : TornWrites) {
        SCOPED_TRACE(fault.name);
        const int sessions = fault.point == WritePoint::HistoryTrim ? 5 : 3;
        auto setScene = [&fault](FaultScene& scene) {
            if (fault.point == WritePoint::EndedSessionAppend)
                LeaveEndedSession(scene);
        };

        FaultScene reference(sessions);
        setScene(reference);
        RunCase(reference, fault, -1);
        const FileSnapshot fine = reference.Snapshot();

        FaultScene scene(sessions);
        setScene(scene);
        const FileSnapshot old = scene.Snapshot();
        const DateValue switchOn = RunCase(scene, fault, fault.granted);
        const FileSnapshot after = scene.Snapshot();
        for (const auto& [name, bytes] : after) {
            SCOPED_TRACE(name);
            const bool isOld = old.contains(name) && old.at(name) == bytes;
            const bool isNew = fine.contains(name) && fine.at(name) == bytes;
            EXPECT_TRUE(isOld || isNew || IsUntrimmedHistory(name, bytes, old, fine) ||
                        IsRunningSessionOfRun(name, bytes, switchOn));
        }
        for (const auto& [name, bytes] : old)
            EXPECT_TRUE(after.contains(name) || name == "Session.dat") << name << " is gone";
        // The earlier recorder's session is in the history or still waits.
        if (fault.point == WritePoint::EndedSessionAppend) {
            EXPECT_TRUE(std::ranges::count(scene.History(), EndedSession) == 1 ||
                        scene.RunningSession() == EndedSession);
        }

        // Whatever running session is left, the run's own or the earlier one
        // that could not be appended, comes back at the next start.
        ExpectNextStartGoesOnFromDisk(scene, scene.RunningSession());
    }
}

} // namespace
} // namespace lumidor::testing
