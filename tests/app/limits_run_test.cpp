// Whole runs whose limits meet another copy's or a Settings.ini that cannot be
// read: a run saves only the limits changed in it, onto what the file holds at
// its end, and limits that were never read delete nothing.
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

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// The recording start's command line; Viewing below drops /autorun, and the cases named for a
// viewing copy use it.
constexpr std::string_view Recording = "\"Lumidor.exe\" /autorun";
constexpr std::string_view Viewing = "\"Lumidor.exe\"";

// These values equal the defaults the fields show when the file cannot be read (8, 4, 30), so the
// first two cases tell reading apart from failing only by what is saved.
constexpr std::string_view StartSettings =
    "CalendarWeeksLimit = 8\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n";
// What a viewing copy's close saves after the user set 20 weeks there.
constexpr std::string_view ViewersSettings =
    "CalendarWeeksLimit = 20\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n";
// Every limit here differs from the defaults, so a held file shows: the cases expect nothing
// trimmed by the defaults while the file stayed unread.
constexpr std::string_view UsersSettings =
    "CalendarWeeksLimit = 20\r\nYearLimit = 10\r\nHistoryItemsLimit = 3\r\n";

// Never leaves the file free; AtTheStart holds it over the start's read and lets go in the first
// step; Throughout keeps it held until after RunLumidor returns.
enum class Held { Never, AtTheStart, Throughout };

// The expected counts are what the data folder holds after the close, out of the 30 week files, 12
// year files and 40 sessions that SetScene writes.
struct LimitsRunCase {
    std::string_view name;
    std::string_view commandLine;
    std::string_view settingsBefore;
    // Settings.ini held by a writer that shares no reading.
    Held held;
    // While the run goes on: what the user does in this run's fields, and what
    // another copy saves.
    std::function<void()> duringTheRun;
    std::size_t weeksLeft;
    std::size_t yearsLeft;
    std::size_t sessionsLeft;
    std::string_view settingsAfter;
};

class LimitsRun : public ::testing::Test {
  protected:
    void TearDown() override { headless::Reset(); }

    // 30 week files up to week 42 of 2011, the years 2000 to 2011, 40
    // sessions, and the settings.
    void SetScene(std::string_view settings) {
        // The loop reuses one fixture, so each case first wipes the folder and rebuilds the same
        // scene.
        fs::remove_all(data);
        fs::create_directories(data / "Weeks");
        fs::create_directories(data / "Months");
        for (int week = 13; week <= 42; ++week)
            testing::WriteFileBytes(data / "Weeks" / WeekFileName(2011, week),
                                    std::vector<std::uint8_t>(WeekRecordSize, 0));
        for (int year = 2000; year <= 2011; ++year)
            testing::WriteFileBytes(data / "Months" / YearFileName(year),
                                    std::vector<std::uint8_t>(YearRecordSize, 0));
        std::vector<std::uint8_t> history;
        for (int session = 0; session < 40; ++session) {
            // Session n runs from 100000·n to 100000·n + 500 seconds, giving 40 ordered sessions
            // that never overlap.
            const auto bytes = EncodeHistoryRecord({100000 * session, 100000 * session + 500});
            history.insert(history.end(), bytes.begin(), bytes.end());
        }
        testing::WriteFileBytes(data / "History.dat", history);
        testing::WriteFileText(data / "Settings.ini", std::string(settings));
    }

    // Counts only the entries directly inside the folder, without recursing.
    std::size_t EntriesIn(const fs::path& folder) const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    std::string SettingsText() const {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(data / "Settings.ini");
        return {bytes.begin(), bytes.end()};
    }

    testing::TempFolder temp;
    const fs::path data = temp / "Lumidor" / "Data";
};

TEST_F(LimitsRun, ARunSavesOnlyItsOwnChangesAndDeletesNothingByLimitsItNeverRead) {
    const fs::path settingsFile = data / "Settings.ini";
    const auto viewerSaves20Weeks = [&] {
        testing::WriteFileText(settingsFile, std::string(ViewersSettings));
    };
    const LimitsRunCase cases[] = {
        {"a viewing copy saved 20 weeks during the recorder's run", Recording, StartSettings,
         Held::Never, viewerSaves20Weeks, 20, 4, 31, ViewersSettings},
        {"the recorder's user set 6 years, a viewing copy saved 20 weeks", Recording, StartSettings,
         Held::Never,
         [&] {
             platform::SetControlState(control::YearLimitField, 6);
             viewerSaves20Weeks();
         },
         20, 6, 31, "CalendarWeeksLimit = 20\r\nYearLimit = 6\r\nHistoryItemsLimit = 30\r\n"},
        {"Settings.ini held through the whole run", Viewing, UsersSettings, Held::Throughout, [] {},
         30, 12, 40, UsersSettings},
        {"held through the whole run, the user set 5 weeks", Viewing, UsersSettings,
         Held::Throughout, [] { platform::SetControlState(control::WeekLimitField, 5); }, 5, 12, 40,
         UsersSettings},
        {"held at the start only: the end reads the file", Viewing, UsersSettings, Held::AtTheStart,
         [] {}, 20, 10, 40, UsersSettings},
        {"held at the start of a recording run", Recording, UsersSettings, Held::AtTheStart, [] {},
         20, 10, 41, UsersSettings},
    };
    for (const LimitsRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fixture state survives between cases, and TearDown runs only once, so the platform is
        // reset at the top of every case.
        headless::Reset();
        headless::SetProgramFilePath(temp / "Lumidor" / "Lumidor.exe");
        headless::SetCommandLine(std::string(c.commandLine));
        testing::SetNow(DateFromFields(2011, 10, 19, 10, 0, 0));
        SetScene(c.settingsBefore);
        if (c.held != Held::Never) {
            // Taken before RunLumidor so the start's read of Settings.ini fails.
            ASSERT_TRUE(headless::HoldFile(settingsFile, true));
        }
        std::vector<int> fieldsAtStart;
        headless::QueueStep([&] {
            fieldsAtStart = {platform::ControlState(control::WeekLimitField),
                             platform::ControlState(control::YearLimitField),
                             platform::ControlState(control::HistoryLimitField)};
            // Let go only after the fields were sampled, so the start saw the file unread but the
            // close can read it.
            if (c.held == Held::AtTheStart)
                headless::ReleaseHeldFiles();
            // Ten minutes pass before the changes and the close.
            testing::AdvanceClock(600);
            c.duringTheRun();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        EXPECT_EQ(RunLumidor(), 0);
        EXPECT_FALSE(headless::ScriptRanOut());
        // The Throughout hold would otherwise outlast the run and keep SettingsText from reading
        // the file.
        headless::ReleaseHeldFiles();

        // A file that could not be read shows the defaults.
        if (c.held != Held::Never) {
            EXPECT_EQ(fieldsAtStart, (std::vector<int>{8, 4, 30}));
        }
        EXPECT_EQ(EntriesIn(data / "Weeks"), c.weeksLeft);
        // The file of the week being run, week 42 of 2011 for the date set above, stays even under
        // the 5-week limit.
        EXPECT_TRUE(fs::exists(data / "Weeks" / "2011-42.dat"));
        EXPECT_EQ(EntriesIn(data / "Months"), c.yearsLeft);
        // A recording run adds a session over a viewing run with the same limits: 31 against the
        // 30 the limit keeps, and 41 against the viewing runs' 40.
        EXPECT_EQ(testing::ReadHistoryFile(data / "History.dat").size(), c.sessionsLeft);
        EXPECT_EQ(SettingsText(), c.settingsAfter);
    }
}

} // namespace
} // namespace lumidor
