// "Settings.ini": what a start reads into the limit fields and what a shutdown
// leaves on disk.
#include "settings/settings.h"

#include "core/control_numbers.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Three keys in this order, each written as "Key = value" with a CRLF ending: 63 bytes, the exact
// text SaveSettings writes for Limits{}.
constexpr std::string_view StandardFile =
    "CalendarWeeksLimit = 8\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n";
// A number in the file that is beyond 32 bits reads as one of these two bounds rather than
// wrapping.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();

// Each test gets a fresh temporary folder with a Data subfolder, a headless main window and the
// three limit spin fields.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts every test from a fresh headless state. TearDown resets again so that nothing
        // carries into the next test.
        headless::Reset();
        fs::create_directory(temp / "Data");
        // The main window and all three spin fields must exist before LoadIntoFields can set their
        // states.
        ASSERT_TRUE(platform::CreateMainWindow({}));
        for (int field :
             {control::WeekLimitField, control::YearLimitField, control::HistoryLimitField})
            ASSERT_TRUE(platform::CreateControl(
                {field, platform::ControlKind::SpinField, 3, 0, 0, 0, 0, ""}));
    }
    void TearDown() override { headless::Reset(); }

    // What a start does: the file's values into the three fields.
    Limits LoadIntoFields() {
        // A file that cannot be read (nullopt) is loaded here as the defaults, the way a start
        // fills its fields.
        const Limits loaded = ReadSettings(dataFolder).value_or(Limits{});
        platform::SetControlState(control::WeekLimitField, loaded.calendarWeeks);
        platform::SetControlState(control::YearLimitField, loaded.years);
        platform::SetControlState(control::HistoryLimitField, loaded.historyItems);
        return loaded;
    }
    // Reads back what the controls hold after their own range limits. This is why "shown" can
    // differ from "loaded": 250 shows as 100, and -3 and 0 show as 1.
    static Limits Fields() {
        return {platform::ControlState(control::WeekLimitField),
                platform::ControlState(control::YearLimitField),
                platform::ControlState(control::HistoryLimitField)};
    }
    // Compares raw bytes, so line ends and a byte-order mark must match exactly.
    std::string FileText() const {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(settingsFile);
        return {bytes.begin(), bytes.end()};
    }

    testing::TempFolder temp;
    // The trailing empty component gives the folder path a final separator, the form that
    // ReadSettings and SaveSettings are given here.
    const fs::path dataFolder = temp / "Data" / "";
    const fs::path settingsFile = temp / "Data" / "Settings.ini";
};

TEST_F(SettingsFile, FilesGiveTheseLimits) {
    struct FileCase {
        std::string_view name;
        std::optional<std::string> content; // nullopt: no file
        Limits loaded;                      // what the start loads
        Limits shown;                       // what the limit fields then hold
    };
    // Keys match without regard to case and blanks. A byte-order mark is skipped. Lines from the
    // first [group] on, and lines starting with ';', are ignored. The number is read from the
    // start of the value, with an optional sign, and anything else there reads as 0. The first
    // line for a key wins.
    const FileCase cases[] = {
        {"missing", std::nullopt, {8, 4, 30}, {8, 4, 30}},
        {"empty", "", {8, 4, 30}, {8, 4, 30}},
        {"standard", std::string(StandardFile), {8, 4, 30}, {8, 4, 30}},
        {"lower case, no spaces", "yearlimit=12", {8, 12, 30}, {8, 12, 30}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "CalendarWeeksLimit = 9\r\nYearLimit = 5\r\nHistoryItemsLimit = 31\r\n",
         {9, 5, 31},
         {9, 5, 31}},
        {"inside a group", "[Einstellungen]\r\nCalendarWeeksLimit = 5\r\n", {8, 4, 30}, {8, 4, 30}},
        {"before a group",
         "YearLimit = 7\r\n[Einstellungen]\r\nYearLimit = 9\r\n",
         {8, 7, 30},
         {8, 7, 30}},
        {"comment", "; CalendarWeeksLimit = 5\r\n", {8, 4, 30}, {8, 4, 30}},
        {"text after the number", "CalendarWeeksLimit = 12 Wochen\r\n", {12, 4, 30}, {12, 4, 30}},
        {"nothing after the sign", "CalendarWeeksLimit =\r\n", {0, 4, 30}, {1, 4, 30}},
        {"letters only", "HistoryItemsLimit = viele\r\n", {8, 4, 0}, {8, 4, 1}},
        {"above the range", "CalendarWeeksLimit = 250\r\n", {250, 4, 30}, {100, 4, 30}},
        {"negative", "YearLimit = -3\r\n", {8, -3, 30}, {8, 1, 30}},
        {"explicit plus", "YearLimit = +6\r\n", {8, 6, 30}, {8, 6, 30}},
        {"first line counts",
         "CalendarWeeksLimit = 5\r\nCalendarWeeksLimit = 6\r\n",
         {5, 4, 30},
         {5, 4, 30}},
        {"beyond 32 bits",
         "CalendarWeeksLimit = 99999999999\r\nYearLimit = -99999999999\r\n",
         {Int32Max, Int32Min, 30},
         {100, 1, 30}},
        {"leading blanks and tabs", "  \tHistoryItemsLimit\t =\t 44  \r\n", {8, 4, 44}, {8, 4, 44}},
        {"a further equals sign", "YearLimit = =5\r\n", {8, 0, 30}, {8, 1, 30}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so the "missing" case really has no file and each
        // content case starts alone.
        fs::remove(settingsFile);
        if (c.content)
            testing::WriteFileText(settingsFile, *c.content);
        EXPECT_EQ(LoadIntoFields(), c.loaded);
        EXPECT_EQ(Fields(), c.shown);
        // Loading a missing file must not create it.
        EXPECT_EQ(fs::exists(settingsFile), c.content.has_value()) << "loading never writes";
        if (c.content) {
            EXPECT_EQ(FileText(), *c.content) << "loading never writes";
        }
    }
}

// A file that exists but cannot be read has no known limits: the defaults
// must not stand in for them. A missing file is the defaults.
TEST_F(SettingsFile, AFileThatCannotBeReadGivesNoLimits) {
    // Values that differ from the defaults, so a fallback to the defaults would show up as a
    // mismatch.
    const std::string mine =
        "CalendarWeeksLimit = 52\r\nYearLimit = 10\r\nHistoryItemsLimit = 99\r\n";
    enum class Fault { None, Missing, HeldByAWriter, ReadErrorMidway, AFolder };
    struct ReadCase {
        std::string_view name;
        Fault fault;
        std::optional<Limits> read;
    };
    const ReadCase cases[] = {
        {"readable", Fault::None, Limits{52, 10, 99}},
        {"missing", Fault::Missing, Limits{8, 4, 30}},
        {"held by a writer that shares no reading", Fault::HeldByAWriter, std::nullopt},
        {"a read error after 20 bytes", Fault::ReadErrorMidway, std::nullopt},
        {"a folder of that name", Fault::AFolder, std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses remove_all because the AFolder case leaves a directory at the file's path.
        fs::remove_all(settingsFile);
        if (c.fault == Fault::AFolder)
            fs::create_directory(settingsFile);
        else if (c.fault != Fault::Missing)
            testing::WriteFileText(settingsFile, mine);
        if (c.fault == Fault::HeldByAWriter) {
            // A true second argument holds the file the way the case name says: a writer that
            // shares no reading.
            ASSERT_TRUE(headless::HoldFile(settingsFile, true));
        }
        if (c.fault == Fault::ReadErrorMidway)
            headless::SetReadBudget(20);
        EXPECT_EQ(ReadSettings(dataFolder), c.read);
        headless::ReleaseHeldFiles();
        // Setting -1 after each case, together with the release above, leaves the next case's
        // reads unhindered.
        headless::SetReadBudget(-1);
    }
    // Removes the file, or the folder left by the AFolder case, at the settings path.
    fs::remove_all(settingsFile);
}

TEST_F(SettingsFile, LineEndsOfEveryKindReadTheSame) {
    // Covers CR, LF, LF-CR and a doubled CRLF with a blank line. The line with no equals sign is
    // skipped, and the last line counts without any ending.
    for (std::string_view end : {"\r\n", "\n", "\r", "\n\r", "\r\n\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(end)));
        const std::string e(end);
        testing::WriteFileText(settingsFile, "CalendarWeeksLimit = 11" + e + "No equals sign" + e +
                                                 "YearLimit = 22" + e + "HistoryItemsLimit = 33");
        EXPECT_EQ(ReadSettings(dataFolder), std::optional<Limits>(Limits{11, 22, 33}));
    }
}

TEST_F(SettingsFile, TheDefaultsSaveAsTheSixtyThreeByteStandardFile) {
    // The default limits are saved into a folder that has no Settings.ini yet.
    SaveSettings(dataFolder, Limits{});
    EXPECT_EQ(FileText(), StandardFile);
    EXPECT_EQ(FileText().size(), 63u);
    // No temporary ".new" file may be left after a successful save.
    EXPECT_FALSE(fs::exists(temp / "Data" / "Settings.ini.new"));
}

TEST_F(SettingsFile, ASaveLeavesOnlyTheThreeStandardLines) {
    // A comment, a lower-case key, an unknown key and a group, all of which a save must drop.
    testing::WriteFileText(settingsFile,
                           "; mine\r\nyearlimit=12\r\nOther = 1\r\n[Gruppe]\r\nX=2\r\n");
    LoadIntoFields();
    SaveSettings(dataFolder, Fields());
    // Only the year changed on load. The save writes the three keys in canonical spelling and
    // order, and drops everything else.
    EXPECT_EQ(FileText(), "CalendarWeeksLimit = 8\r\nYearLimit = 12\r\nHistoryItemsLimit = 30\r\n");

    // SaveSettings writes the values as given, with no range check, so -7 is saved as it is.
    SaveSettings(dataFolder, {100, 1, -7});
    EXPECT_EQ(FileText(),
              "CalendarWeeksLimit = 100\r\nYearLimit = 1\r\nHistoryItemsLimit = -7\r\n");
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFileWhole) {
    const std::string mine =
        "CalendarWeeksLimit = 52\r\nYearLimit = 10\r\nHistoryItemsLimit = 99\r\n";

    // Another process reads the file: the rename over it fails.
    testing::WriteFileText(settingsFile, mine);
    ASSERT_TRUE(headless::HoldFile(settingsFile, false));
    // The rename over the file held by a reader fails, so the old text must survive untouched.
    SaveSettings(dataFolder, Limits{});
    headless::ReleaseHeldFiles();
    EXPECT_EQ(FileText(), mine);

    // The disk fills part-way through the write.
    headless::SetWriteBudget(20);
    SaveSettings(dataFolder, Limits{});
    headless::SetWriteBudget(-1);
    EXPECT_EQ(FileText(), mine);
    // The failed write must not leave its temporary file behind.
    EXPECT_FALSE(fs::exists(temp / "Data" / "Settings.ini.new"));
    // The old file still reads whole after both failed saves.
    EXPECT_EQ(ReadSettings(dataFolder), std::optional<Limits>(Limits{52, 10, 99}));

    // No data folder at all: nothing is created.
    SaveSettings(temp / "Gone" / "", Limits{});
    EXPECT_FALSE(fs::exists(temp / "Gone"));
}

} // namespace
} // namespace lumidor
