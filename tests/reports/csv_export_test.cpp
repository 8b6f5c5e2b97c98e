// The export's CSV files: the tables read from the data folder, and their
// files written beside the document, byte for byte.
#include "reports/csv_files.h"
#include "reports/csv_tables.h"
#include "tests/reports/reports_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Week 2011-10 sorts before 2011-9 by its bytes, as the list shows them.
const std::vector<std::string> TickedWeeks = {"2011-10", "2011-9"};
const std::vector<std::string> TickedYears = {"2011"};

// Fields are separated by semicolons and lines end in CR LF. Each row ends with the sum of its
// seven days: 120 + 45 + 1440 + 600 + 30 = 2235 and 1500 + 6 * 1440 = 10140. Week 9 comes before
// week 10 although TickedWeeks lists it second.
const std::string ExpectedWeeks =
    "\xEF\xBB\xBF"
    "Jahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;Summe\r\n"
    "2011;9;120;0;45;1440;600;0;30;2235\r\n"
    "2011;10;1500;1440;1440;1440;1440;1440;1440;10140\r\n";

// One row per year, holding its twelve months and their sum, 10000 + 9000 + 12345 + 600 + 44640 =
// 76585.
const std::string ExpectedYears =
    "\xEF\xBB\xBF"
    "Jahr;Januar;Februar;M\xC3\xA4rz;April;Mai;Juni;Juli;August;September;Oktober;November;"
    "Dezember;Summe\r\n"
    "2011;10000;9000;12345;0;0;0;0;0;0;600;0;44640;76585\r\n";

// One end text per session, in order; the last one, empty, stands for a session whose end is not
// known.
const std::vector<std::string> EndTexts = {
    "Heruntergefahren",   "Abgemeldet", "Energiesparmodus", "Angehalten", "Programm beendet",
    "Unerwartet beendet", "",
};

// Minutes are whole minutes from on to off, with seconds dropped. 08:15:00 to 17:30:05 is 555, 9
// Mar 09:00 to 16 Mar 09:30 is 7 * 1440 + 30 = 10110, and an off before the on gives 0. Moments
// are written as day.month.year hour:minute:second.
const std::string ExpectedSessions =
    "\xEF\xBB\xBF"
    "Eingeschaltet;Ausgeschaltet;Minuten;Ende\r\n"
    "07.03.2011 08:15:00;07.03.2011 17:30:05;555;Heruntergefahren\r\n"
    "07.03.2011 22:50:00;08.03.2011 01:10:59;140;Abgemeldet\r\n"
    "08.03.2011 07:00:00;08.03.2011 07:00:59;0;Energiesparmodus\r\n"
    "09.03.2011 09:00:00;16.03.2011 09:30:00;10110;Angehalten\r\n"
    "16.03.2011 10:00:00;16.03.2011 11:00:00;60;Programm beendet\r\n"
    "17.03.2011 08:00:00;17.03.2011 07:59:00;0;Unerwartet beendet\r\n"
    "18.03.2011 12:00:00;18.03.2011 12:45:30;45;\r\n";

// Returns the whole file as a string, so comparing it with the expected text covers every byte,
// including the leading ones and each CR LF.
std::string FileText(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Sorted file names of the folder, so a check does not depend on the order the directory lists
// them in.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Adds a destination folder for the CSV files, created on each SetUp after the base fixture's own
// setup.
class CsvExport : public testing::ReportsTest {
  protected:
    void SetUp() override {
        testing::ReportsTest::SetUp();
        fs::create_directories(exportFolder);
    }

    // Two weeks, one year and seven sessions, one for each way a session
    // ends and one whose end is not known; then a piece of a record that a
    // crash left.
    void WriteFixture() {
        WriteWeek("2011-9", {120, 0, 45, 1440, 600, 0, 30});
        WriteWeek("2011-10", {1500, 1440, 1440, 1440, 1440, 1440, 1440});
        WriteYear("2011", {10000, 9000, 12345, 0, 0, 0, 0, 0, 0, 600, 0, 44640});
        const auto at = [](int day, int hour, int minute, int second) {
            return DateFromFields(2011, 3, day, hour, minute, second);
        };
        const HistoryRecord sessions[] = {
            {at(7, 8, 15, 0), at(7, 17, 30, 5)},    {at(7, 22, 50, 0), at(8, 1, 10, 59)},
            {at(8, 7, 0, 0), at(8, 7, 0, 59)},      {at(9, 9, 0, 0), at(16, 9, 30, 0)},
            {at(16, 10, 0, 0), at(16, 11, 0, 0)},   {at(17, 8, 0, 0), at(17, 7, 59, 0)},
            {at(18, 12, 0, 0), at(18, 12, 45, 30)},
        };
        std::vector<std::uint8_t> bytes;
        for (const HistoryRecord& session : sessions) {
            const auto encoded = EncodeHistoryRecord(session);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
        // These three bytes come to no row: ExpectedSessions has seven rows, one per whole record.
        bytes.insert(bytes.end(), {1, 2, 3});
        testing::WriteFileBytes(dataFolder / "History.dat", bytes);
    }

    // Builds the weeks, years and sessions tables, in the order CsvTables takes them, from the
    // ticked lists and the history file.
    CsvTables FixtureTables() const {
        const std::vector<HistoryRecord> sessions = HistorySessions(dataFolder);
        return {WeeksCsv(dataFolder, TickedWeeks), YearsCsv(dataFolder, TickedYears),
                SessionsCsv(sessions, EndTexts)};
    }

    // A folder name with a space and a letter outside ASCII, so the export's paths are exercised
    // beyond plain ASCII.
    fs::path exportFolder = temp / "Export mit Ümlaut";
};

TEST_F(CsvExport, WritesTheThreeTablesByteForByte) {
    WriteFixture();
    // nullopt means every file was written.
    EXPECT_EQ(WriteCsvFiles(exportFolder, FixtureTables()), std::nullopt);

    // Each table goes to its own file with a fixed name, and nothing else is left in the folder.
    EXPECT_EQ(NamesIn(exportFolder), (std::vector<std::string>{
                                         "Lumidor Jahre.csv",
                                         "Lumidor Verlauf.csv",
                                         "Lumidor Wochen.csv",
                                     }));
    EXPECT_EQ(FileText(exportFolder / "Lumidor Wochen.csv"), ExpectedWeeks);
    EXPECT_EQ(FileText(exportFolder / "Lumidor Jahre.csv"), ExpectedYears);
    EXPECT_EQ(FileText(exportFolder / "Lumidor Verlauf.csv"), ExpectedSessions);
}

TEST_F(CsvExport, WeeksAndYearsGoOldestFirstByNumberFromTheirNames) {
    // The record inside a file names week 1 of 2011 whatever its name says;
    // the row takes the name's week, as the page does.
    WriteWeek("2011-10", {1, 0, 0, 0, 0, 0, 0});
    WriteWeek("2011-9", {2, 0, 0, 0, 0, 0, 0});
    WriteWeek("2011-09", {3, 0, 0, 0, 0, 0, 0}); // never a name of the program's
    // Monday whole, then two bytes of Tuesday's counter.
    std::vector<std::uint8_t> shortFile = testing::WeekFileBytes(53, 2010, {70000, 65538});
    shortFile.resize(9);
    testing::WriteFileBytes(Weeks() / "2010-53.dat", shortFile);
    WriteYear("1999", {5});
    WriteYear("2011", {7});

    // Only names that parse become rows, ordered by year and then by week number. 2011-09, Thumb
    // and 2011- are dropped, and 2011-5, which has no file, gives a row of zeros.
    const std::vector<std::string> weeks = {"2010-53", "2011-09", "2011-10", "2011-5",
                                            "2011-9",  "Thumb",   "2011-"};
    EXPECT_EQ(WeeksCsv(dataFolder, weeks),
              "\xEF\xBB\xBF"
              "Jahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;Summe\r\n"
              "2010;53;70000;2;0;0;0;0;0;70002\r\n"
              "2011;5;0;0;0;0;0;0;0;0\r\n" // its file is gone: zeros
              "2011;9;2;0;0;0;0;0;0;2\r\n"
              "2011;10;1;0;0;0;0;0;0;1\r\n");

    // 201 and 02011 do not parse, 2038 has no file and gives zeros, and 1999 sorts first whatever
    // its place in the list.
    const std::vector<std::string> years = {"2011", "2038", "1999", "201", "02011"};
    EXPECT_EQ(YearsCsv(dataFolder, years),
              "\xEF\xBB\xBF"
              "Jahr;Januar;Februar;M\xC3\xA4rz;April;Mai;Juni;Juli;August;September;Oktober;"
              "November;Dezember;Summe\r\n"
              "1999;5;0;0;0;0;0;0;0;0;0;0;0;5\r\n"
              "2011;7;0;0;0;0;0;0;0;0;0;0;0;7\r\n"
              "2038;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n");
}

TEST_F(CsvExport, SumsGoBeyondThirtyTwoBitsAndNegativeCountersStayAsStored) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    WriteWeek("2011-1", {Most, Most, Most, Most, Most, Most, Most});
    WriteWeek("2011-2", {-5, 0, 0, 0, 0, 0, 1});
    WriteYear("2011", {Most, Most, Most, Most, Most, Most, Most, Most, Most, Most, Most, Most});
    // Seven times 2147483647 is 15032385529, past the 32-bit range, so the sum is kept wider than
    // a counter; -5 + 1 gives -4.
    EXPECT_EQ(WeeksCsv(dataFolder, std::vector<std::string>{"2011-1", "2011-2"}),
              "\xEF\xBB\xBF"
              "Jahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;Summe\r\n"
              "2011;1;2147483647;2147483647;2147483647;2147483647;2147483647;2147483647;"
              "2147483647;15032385529\r\n"
              "2011;2;-5;0;0;0;0;0;1;-4\r\n");
    const std::string years = YearsCsv(dataFolder, TickedYears);
    // Twelve times 2147483647 is 25769803764.
    EXPECT_TRUE(years.ends_with(";2147483647;25769803764\r\n")) << years;
}

TEST_F(CsvExport, SessionsWithoutEndTextsOrMomentsKeepTheirCellsEmpty) {
    const DateValue on = DateFromFields(2011, 3, 7, 8, 15, 0);
    // on + 600 is 08:25:00, ten minutes later, so adding to a DateValue counts seconds. The other
    // two sessions lack their end or their start.
    const HistoryRecord sessions[] = {{on, on + 600}, {on, InvalidDate}, {InvalidDate, on}};
    const std::string head = "\xEF\xBB\xBF"
                             "Eingeschaltet;Ausgeschaltet;Minuten;Ende\r\n";
    // Without end texts the last cell stays empty, and a missing moment also leaves the minutes
    // cell empty.
    EXPECT_EQ(SessionsCsv(sessions, {}), head + "07.03.2011 08:15:00;07.03.2011 08:25:00;10;\r\n"
                                                "07.03.2011 08:15:00;;;\r\n"
                                                ";07.03.2011 08:15:00;;\r\n");
    // Fewer texts than sessions: the rest are not known. A text with the
    // separator is quoted.
    const std::vector<std::string> ends = {"Ende; sonst nichts"};
    // Two sessions and one text: the second session's end cell stays empty, and the text is in
    // double quotes because it holds the separator.
    EXPECT_EQ(SessionsCsv(std::span(sessions).first(2), ends),
              head + "07.03.2011 08:15:00;07.03.2011 08:25:00;10;\"Ende; sonst nichts\"\r\n"
                     "07.03.2011 08:15:00;;;\r\n");
}

TEST_F(CsvExport, AnEmptyTableIsNoFile) {
    // A table with no row is an empty string, not a header alone, whether the list is empty or
    // none of its names parse.
    EXPECT_EQ(WeeksCsv(dataFolder, {}), "");
    EXPECT_EQ(WeeksCsv(dataFolder, std::vector<std::string>{"Thumb", "2011-09"}), "");
    EXPECT_EQ(YearsCsv(dataFolder, {}), "");
    EXPECT_EQ(YearsCsv(dataFolder, std::vector<std::string>{"2011-9"}), "");
    EXPECT_EQ(HistorySessions(dataFolder), std::vector<HistoryRecord>{}) << "no file";
    // Five bytes hold no whole history record, so no session comes out.
    testing::WriteFileBytes(dataFolder / "History.dat", {1, 2, 3, 4, 5});
    EXPECT_EQ(HistorySessions(dataFolder), std::vector<HistoryRecord>{}) << "a piece";
    EXPECT_EQ(SessionsCsv({}, EndTexts), "");

    // An empty table writes no file, so all-empty tables leave the folder empty, and a years text
    // alone writes only Lumidor Jahre.csv.
    EXPECT_EQ(WriteCsvFiles(exportFolder, {}), std::nullopt);
    EXPECT_EQ(NamesIn(exportFolder), std::vector<std::string>{});
    EXPECT_EQ(WriteCsvFiles(exportFolder, {"", "Jahre", ""}), std::nullopt);
    EXPECT_EQ(NamesIn(exportFolder), std::vector<std::string>{"Lumidor Jahre.csv"});
}

// A spreadsheet that has the years open: the weeks before them are new and
// whole, the years and the sessions after them stay as an earlier export left
// them, and no sibling stays behind.
TEST_F(CsvExport, AHeldFileFailsWithItsNameAndLeavesTheOthersWhole) {
    WriteFixture();
    testing::WriteFileText(exportFolder / "Lumidor Wochen.csv", "alte Wochen");
    testing::WriteFileText(exportFolder / "Lumidor Jahre.csv", "alte Jahre");
    testing::WriteFileText(exportFolder / "Lumidor Verlauf.csv", "alter Verlauf");
    // Held as a reader, standing for a spreadsheet that has the file open.
    ASSERT_TRUE(headless::HoldFile(exportFolder / "Lumidor Jahre.csv", false));

    // Files are written weeks, years, sessions. The weeks file is replaced, the years file fails,
    // and the sessions file is left as it was, so writing stops at the first failure.
    const std::optional<CsvFailure> failure = WriteCsvFiles(exportFolder, FixtureTables());
    EXPECT_EQ(failure, (CsvFailure{"Lumidor Jahre.csv", platform::FileFailure::Other}));
    EXPECT_EQ(FileText(exportFolder / "Lumidor Wochen.csv"), ExpectedWeeks);
    EXPECT_EQ(FileText(exportFolder / "Lumidor Jahre.csv"), "alte Jahre");
    EXPECT_EQ(FileText(exportFolder / "Lumidor Verlauf.csv"), "alter Verlauf");
    // No extra file is left beside the three.
    EXPECT_EQ(NamesIn(exportFolder), (std::vector<std::string>{
                                         "Lumidor Jahre.csv",
                                         "Lumidor Verlauf.csv",
                                         "Lumidor Wochen.csv",
                                     }));

    headless::ReleaseHeldFiles();
    EXPECT_EQ(WriteCsvFiles(exportFolder, FixtureTables()), std::nullopt) << "once it is closed";
    EXPECT_EQ(FileText(exportFolder / "Lumidor Jahre.csv"), ExpectedYears);
    EXPECT_EQ(FileText(exportFolder / "Lumidor Verlauf.csv"), ExpectedSessions);
}

TEST_F(CsvExport, TheFirstFileRefusedIsNamedWithTheReasonGiven) {
    WriteFixture();
    CsvTables tables = FixtureTables();
    // With no weeks table, the years file is the first one written, so it is the one named.
    tables.weeks.clear();
    headless::RefuseWritesIn(exportFolder, platform::FileFailure::ReadOnly);
    EXPECT_EQ(WriteCsvFiles(exportFolder, tables),
              (CsvFailure{"Lumidor Jahre.csv", platform::FileFailure::ReadOnly}));
    // An empty folder ends the refusal for the rest of the test.
    headless::RefuseWritesIn({}, platform::FileFailure::Other);
    // The refused write left no file behind.
    EXPECT_EQ(NamesIn(exportFolder), std::vector<std::string>{});

    // A folder that does not exist gives NotFound for the first file attempted.
    EXPECT_EQ(WriteCsvFiles(temp / "gone", tables),
              (CsvFailure{"Lumidor Jahre.csv", platform::FileFailure::NotFound}));
}

TEST(CsvFailureMessage, NamesTheFileAndWhyOrWhatHelps) {
    using platform::FileFailure;
    const std::string head = "Daten konnten nicht exportiert werden!\r\n"
                             "Die Datei \"Lumidor Jahre.csv\" kann nicht geschrieben werden.";
    // Each failure kind adds its own sentence after the same two-line head that names the file.
    const std::pair<FileFailure, std::string> cases[] = {
        {FileFailure::Other,
         " Ist sie in einem anderen Programm geöffnet, etwa in einer Tabellenkalkulation? "
         "Dann schließen Sie sie dort und exportieren Sie noch einmal."},
        {FileFailure::NoPermission, " Sie haben dort keine Schreibrechte."},
        {FileFailure::ReadOnly, " Der Datenträger ist schreibgeschützt."},
        {FileFailure::DiskFull, " Der Datenträger ist voll."},
        {FileFailure::NotFound, " Der Ordner oder ein Teil seines Pfades fehlt."},
    };
    for (const auto& [why, reason] : cases)
        EXPECT_EQ(CsvFailureMessage({"Lumidor Jahre.csv", why}), head + reason);
}

} // namespace
} // namespace lumidor
