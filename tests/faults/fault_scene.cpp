/*
 * Seeds a temporary data folder beside a program path with a week record and a year record whose
 * counters carry into the next byte, a history of the given number of sessions, and the old
 * settings text. It then drives whole headless Lumidor runs over that folder and reads the results
 * back. RunRecording sets each run one hour after the last and lets a script end a run early by
 * throwing KilledRun. The readers decode the files as they lie on disk, and Snapshot gives byte
 * maps that tests compare across a fault.
 */
#include "tests/faults/fault_scene.h"

#include "app/lumidor.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "recording/usage_files.h"
#include "tests/support/headless_support.h"

#include <gtest/gtest.h>

#include <span>

namespace lumidor::testing {
namespace fs = std::filesystem;

void KillProgram() {
    // Throwing unwinds out of RunLumidor, so no shutdown code or later write runs; RunRecording
    // catches the exception.
    throw KilledRun{};
}

void Ticks(int count) {
    for (int tick = 0; tick < count; ++tick) {
        // The clock moves before the tick is delivered, so each tick sees exactly one more second.
        AdvanceClock(1);
        headless::DeliverTicks(1);
    }
}

FaultScene::FaultScene(int historySessions)
    : program(temp / "Lumidor" / "Lumidor.exe"), data(temp / "Lumidor" / "Data") {
    headless::Reset();
    fs::create_directories(data / "Weeks");
    fs::create_directories(data / "Months");
    WeekRecord week{42, 2011, {}};
    // Slot 2 is the one WednesdayMinutes reads back.
    week.Minutes[2] = OldWednesdayMinutes;
    const WeekRecordBytes weekBytes = EncodeWeekRecord(week);
    WriteFileBytes(WeekFile(), {weekBytes.begin(), weekBytes.end()});
    YearRecord year{2011, {}};
    // Slot 9 is the one OctoberMinutes reads back.
    year.Minutes[9] = OldOctoberMinutes;
    const YearRecordBytes yearBytes = EncodeYearRecord(year);
    WriteFileBytes(YearFile(), {yearBytes.begin(), yearBytes.end()});

    std::vector<std::uint8_t> history;
    for (int session = 0; session < historySessions; ++session) {
        // Sessions fall on consecutive days from 10 October at 08:00, each lasting 3600 seconds;
        // with 3 sessions they fall on the 10th, 11th and 12th, all before any run.
        const DateValue on = DateFromFields(2011, 10, 10 + session, 8, 0, 0);
        const auto bytes = EncodeHistoryRecord({on, on + 3600});
        history.insert(history.end(), bytes.begin(), bytes.end());
    }
    WriteFileBytes(HistoryFile(), history);
    WriteFileText(SettingsFile(), OldSettingsText);
}

FaultScene::~FaultScene() {
    headless::Reset();
}

fs::path FaultScene::WeekFile() const {
    return data / "Weeks" / "2011-42.dat";
}
fs::path FaultScene::YearFile() const {
    return data / "Months" / "2011.dat";
}
fs::path FaultScene::HistoryFile() const {
    return data / "History.dat";
}
fs::path FaultScene::SettingsFile() const {
    return data / "Settings.ini";
}
fs::path FaultScene::RunningSessionFile() const {
    return data / "Session.dat";
}

DateValue FaultScene::RunRecording(const std::function<void()>& script,
                                   const std::function<void()>& beforeStart) {
    headless::Reset();
    headless::SetProgramFilePath(program);
    headless::SetCommandLine("\"Lumidor.exe\" /autorun");
    // runs++ shifts each run by an hour: the first starts at 08:00 and the second at 09:00, so
    // switch-ons never repeat.
    const DateValue start = DateFromFields(2011, 10, 19, 8, 0, 0) + 3600 * runs++;
    SetNow(start);
    headless::QueueStep(script);
    // This runs after the script is queued but before the program starts, so faults can be struck
    // at the very start.
    if (beforeStart)
        beforeStart();
    try {
        RunLumidor();
        // This check is reached only when the run ends by itself; a killed run skips it.
        EXPECT_FALSE(headless::ScriptRanOut());
    } catch (const KilledRun&) {
    }
    // The messages are copied before Reset clears them.
    shown = headless::ShownMessages();
    headless::Reset();
    return start;
}

std::int32_t FaultScene::WednesdayMinutes() const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(WeekFile());
    // A missing or short file gives -1, which no real count matches.
    if (bytes.size() < WeekRecordSize)
        return -1;
    return DecodeWeekRecord(
               std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize))
        .Minutes[2];
}

std::int32_t FaultScene::OctoberMinutes() const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(YearFile());
    if (bytes.size() < YearRecordSize)
        return -1;
    return DecodeYearRecord(
               std::span<const std::uint8_t, YearRecordSize>(bytes.data(), YearRecordSize))
        .Minutes[9];
}

std::vector<HistoryRecord> FaultScene::History() const {
    return ReadHistoryFile(HistoryFile());
}

std::string FaultScene::SettingsText() const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SettingsFile());
    return {bytes.begin(), bytes.end()};
}

std::optional<HistoryRecord> FaultScene::RunningSession() const {
    if (!fs::exists(RunningSessionFile()))
        return std::nullopt;
    const std::vector<std::uint8_t> bytes = ReadFileBytes(RunningSessionFile());
    // A file of the wrong size gives a default record rather than nothing, so it still counts as
    // present.
    if (bytes.size() != HistoryRecordSize)
        return HistoryRecord{};
    return DecodeHistoryRecord(bytes.data());
}

FileSnapshot FaultScene::Snapshot() const {
    FileSnapshot files;
    if (!fs::exists(data))
        return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), data).generic_string();
        std::vector<std::uint8_t> bytes = ReadFileBytes(entry.path());
        // A trailing partial record is dropped: with 8-byte records, 27 bytes become 24.
        if (name == "History.dat")
            bytes.resize(bytes.size() - bytes.size() % HistoryRecordSize);
        files[name] = std::move(bytes);
    }
    return files;
}

void ExpectNextStartGoesOnFromDisk(FaultScene& scene,
                                   const std::optional<HistoryRecord>& endedSession) {
    const std::int32_t wednesday = scene.WednesdayMinutes();
    const std::int32_t october = scene.OctoberMinutes();
    const std::string settings = scene.SettingsText();
    std::vector<HistoryRecord> history = scene.History();
    EXPECT_EQ(scene.RunningSession(), endedSession);
    // Brought back before the start trims the history to the three sessions
    // the settings keep.
    if (endedSession)
        history.push_back(*endedSession);
    // Only the newest three sessions are kept, matching HistoryItemsLimit in the old settings.
    if (history.size() > 3)
        history.erase(history.begin(), history.end() - 3);
    DateValue switchOff = InvalidDate;
    const DateValue switchOn = scene.RunRecording([&] {
        Ticks(60);
        switchOff = Now();
        headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
    });
    // The new run's session goes after the trimmed history.
    history.push_back({switchOn, switchOff});
    EXPECT_EQ(scene.WednesdayMinutes(), wednesday + 1);
    EXPECT_EQ(scene.OctoberMinutes(), october + 1);
    EXPECT_EQ(scene.SettingsText(), settings);
    EXPECT_EQ(scene.History(), history);
    // A clean close leaves no running session file behind.
    EXPECT_FALSE(fs::exists(scene.RunningSessionFile()));
}

} // namespace lumidor::testing
