// "History.dat" and the history list: loading, trimming, the start row and the
// append at the end of a recording session.
#include "history/history.h"

#include "core/control_numbers.h"
#include "core/date_text.h"
#include "history/history_file.h"
#include "history/session_ends.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "session/recording_session.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using Row = std::pair<std::string, std::string>;

// Every generated session and several expected labels count from this moment, so the German day
// names in the expected cells depend on it.
const DateValue Monday = DateFromFields(2011, 3, 7, 8, 15, 0);

// Session i: one every two hours from Monday 2011-03-07 08:15, about an hour long.
HistoryRecord Session(int i) {
    // Two hours per index plus i % 60 extra seconds, so each label also differs in its seconds:
    // Session(3) switches on at Monday + 21603 s, which is 14:15:03.
    const DateValue on = Monday + i * 7200 + (i % 60);
    // Every session lasts 3600 + 1500 + 5 = 5105 s, which is 1 h 25 min 5 s. This is why the
    // duration cell is expected to read "1:25".
    return {on, on + 3600 + 25 * 60 + 5};
}

// Consecutive sessions first to first + count - 1. A count of 0 gives an empty vector, which the
// zero-record trim cases rely on.
std::vector<HistoryRecord> Sessions(int first, int count) {
    std::vector<HistoryRecord> sessions;
    for (int i = first; i < first + count; ++i)
        sessions.push_back(Session(i));
    return sessions;
}

// Builds the file image by concatenating the record encodings in order. The append test's size
// check of 8 + 3 bytes implies each record takes 8 bytes.
std::vector<std::uint8_t> Encode(const std::vector<HistoryRecord>& records) {
    std::vector<std::uint8_t> bytes;
    for (const HistoryRecord& record : records) {
        const auto encoded = EncodeHistoryRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// Expected rows as (switch-on label, switch-off label) pairs. These are the same two cells that
// Rows() reads.
std::vector<Row> RowsOf(const std::vector<HistoryRecord>& records) {
    std::vector<Row> rows;
    for (const HistoryRecord& record : records)
        rows.emplace_back(SessionLabel(record.switchOn), SessionLabel(record.switchOff));
    return rows;
}

// The history list with its two columns and the history limit field, on a
// main window; a control the toolkit refuses is left out.
void CreateHistoryControls() {
    platform::CreateMainWindow({});
    // CreateControl is falsy when headless::RefuseControl refused this id, and then no columns are
    // added.
    if (platform::CreateControl(
            {control::HistoryList, platform::ControlKind::ReportList, 2, 0, 0, 400, 300, ""})) {
        // Tests read cells by index: 0 is switch-on, 1 is switch-off, 2 is duration and 3 is the
        // end. Reordering these columns breaks them.
        platform::AddColumn(control::HistoryList, "PC eingeschaltet", 200);
        platform::AddColumn(control::HistoryList, "PC ausgeschaltet", 200);
        platform::AddColumn(control::HistoryList, "Dauer", 45);
        platform::AddColumn(control::HistoryList, "Ende", 115);
    }
    // The result is not checked. The missing-control test depends on this field simply being
    // absent afterwards.
    platform::CreateControl(
        {control::HistoryLimitField, platform::ControlKind::SpinField, 3, 0, 0, 50, 20, ""});
}

// Each test starts from reset headless state, a fresh temp folder with a Data subfolder, both
// history controls and a limit of 30.
class History : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears headless state left by an earlier test before any control or file exists.
        headless::Reset();
        fs::create_directory(temp / "Data");
        start.programFile = temp / "Lumidor.exe";
        // Appending an empty element gives the folder path a trailing separator.
        start.DataFolder = temp / "Data" / "";
        CreateHistoryControls();
        // The fixture tests assume both controls exist, so SetUp aborts the test if the toolkit
        // refused either one.
        ASSERT_TRUE(platform::ControlExists(control::HistoryList));
        ASSERT_TRUE(platform::ControlExists(control::HistoryLimitField));
        SetLimit(30);
    }
    void TearDown() override { headless::Reset(); }

    // The loader takes its limit from this spin field's state, so tests set the limit only through
    // the control.
    static void SetLimit(int limit) {
        platform::SetControlState(control::HistoryLimitField, limit);
    }
    // Reads columns 0 and 1 of every row, from the top row down.
    static std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (int row = 0; row < platform::ItemCount(control::HistoryList); ++row)
            rows.emplace_back(platform::CellText(control::HistoryList, row, 0),
                              platform::CellText(control::HistoryList, row, 1));
        return rows;
    }
    std::vector<std::uint8_t> FileBytes() const { return testing::ReadFileBytes(historyFile); }
    // Loads as a fresh start does, then tells whether the file was rewritten.
    bool LoadAndTellWhetherRewritten() {
        // Emptied first, so that each load in a looping test is compared on its own rows only.
        platform::ClearItems(control::HistoryList);
        const int opensBefore = headless::FileOpenCount();
        LoadAndTrimHistory(start.DataFolder, true);
        // A plain load is taken to open the file once. Any further open counts as an attempted
        // rewrite.
        return headless::FileOpenCount() - opensBefore > 1;
    }

    testing::TempFolder temp;
    StartValues start;
    RecordingSession session;
    // temp is declared before this member, so it is initialised first and the path is built from a
    // live folder.
    const fs::path historyFile = temp / "Data" / "History.dat";
};

TEST_F(History, ShowsTheNewestSessionsAndTrimsTheFileToTheLimit) {
    struct TrimCase {
        std::string_view name;
        int records;
        int limit;
        std::vector<std::uint8_t> piece; // a damaged tail after the records
    };
    // Example for "limit + 3": 33 records with a limit of 30 show Sessions(3, 30), and the file is
    // rewritten to exactly those 240 bytes.
    const TrimCase cases[] = {
        {"0 bytes", 0, 30, {}},
        {"fewer than the limit", 3, 30, {}},
        {"exactly the limit", 30, 30, {}},
        {"limit + 3", 33, 30, {}},
        {"limit 1", 5, 1, {}},
        {"limit 100, 100 records", 100, 100, {}},
        {"limit 100, 101 records", 101, 100, {}},
        {"damaged tail, no trim", 4, 30, {1, 2, 3, 4, 5}},
        {"damaged tail, trimmed", 35, 30, {9, 9, 9}},
        {"only a damaged piece", 0, 30, {1, 2, 3, 4, 5, 6, 7}},
        {"many blocks", 40000, 100, {1}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The records followed by the case's damaged tail, if it has one.
        std::vector<std::uint8_t> original = Encode(Sessions(0, c.records));
        original.insert(original.end(), c.piece.begin(), c.piece.end());
        testing::WriteFileBytes(historyFile, original);
        SetLimit(c.limit);

        const bool rewritten = LoadAndTellWhetherRewritten();

        // The newest min(records, limit) sessions are expected, the oldest first.
        const int shown = std::min(c.records, c.limit);
        const std::vector<HistoryRecord> newest = Sessions(c.records - shown, shown);
        EXPECT_EQ(Rows(), RowsOf(newest));
        // Only an excess of records triggers a rewrite. A damaged tail alone does not.
        EXPECT_EQ(rewritten, c.records > c.limit);
        // A rewritten file holds the kept records only, without the damaged tail. Otherwise it
        // must match the original byte for byte.
        EXPECT_EQ(FileBytes(), c.records > c.limit ? Encode(newest) : original);
        // The temporary ".new" file used by a rewrite must not remain afterwards.
        EXPECT_FALSE(fs::exists(temp / "Data" / "History.dat.new"));
    }
}

TEST_F(History, CellsHoldTheSessionLabels) {
    const std::vector<HistoryRecord> sessions = {
        {Monday, DateFromFields(2011, 3, 7, 17, 40, 5)},
        // Over midnight: the two cells name different days.
        {DateFromFields(2011, 3, 12, 22, 0, 0), DateFromFields(2011, 3, 13, 1, 2, 3)},
    };
    testing::WriteFileBytes(historyFile, Encode(sessions));
    LoadAndTrimHistory(start.DataFolder, true);
    // Labels take the form "weekday, dd.mm.yyyy - hh:mm:ss", in German.
    EXPECT_EQ(Rows(), (std::vector<Row>{
                          {"Montag, 07.03.2011 - 08:15:00", "Montag, 07.03.2011 - 17:40:05"},
                          {"Samstag, 12.03.2011 - 22:00:00", "Sonntag, 13.03.2011 - 01:02:03"},
                      }));
}

TEST_F(History, ADamagedNegativeValueShowsAsZerosAndIsWrittenBackAsMinusOne) {
    std::vector<HistoryRecord> sessions = Sessions(0, 3);
    sessions[1].switchOn = -123456;
    sessions[2].switchOff = InvalidDate;
    testing::WriteFileBytes(historyFile, Encode(sessions));
    // A limit of 2 drops session 0, which forces a rewrite of the two damaged records.
    SetLimit(2);

    EXPECT_TRUE(LoadAndTellWhetherRewritten());
    // A negative switch-on is shown as an all-zero date.
    const Row expectedFirst = {"Sonntag, 00.00.0000 - 00:00:00",
                               SessionLabel(sessions[1].switchOff)};
    const Row expectedSecond = {SessionLabel(sessions[2].switchOn),
                                "Sonntag, 00.00.0000 - 00:00:00"};
    EXPECT_EQ(Rows(), (std::vector<Row>{expectedFirst, expectedSecond}));
    // The rewrite stores the negative value as -1, so the expected bytes are encoded with -1.
    sessions[1].switchOn = -1;
    EXPECT_EQ(FileBytes(), Encode({sessions[1], sessions[2]}));

    // Within the limit the file is left as it is.
    sessions[1].switchOn = -99;
    testing::WriteFileBytes(historyFile, Encode(sessions));
    SetLimit(3);
    // No rewrite happens within the limit, so the -99 stays in the file unchanged.
    EXPECT_FALSE(LoadAndTellWhetherRewritten());
    EXPECT_EQ(FileBytes(), Encode(sessions));
}

TEST_F(History, WithoutAFileTheListIsEmptyAndNoFileIsMade) {
    LoadAndTrimHistory(start.DataFolder, true);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(fs::exists(historyFile));

    // In recording mode the start row shows the switch-on with an empty switch-off cell, and no
    // file is written for it.
    start.recordingMode = true;
    session.current.switchOn = Monday;
    AddStartRow(session.current.switchOn);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Montag, 07.03.2011 - 08:15:00", ""}}));
    EXPECT_FALSE(fs::exists(historyFile));
}

TEST_F(History, TheStartRowFollowsTheTrimmedListAndIsNeverWritten) {
    // Twelve records with a limit of 10: Sessions(0) and Sessions(1) are dropped from both the
    // list and the file.
    testing::WriteFileBytes(historyFile, Encode(Sessions(0, 12)));
    SetLimit(10);
    start.recordingMode = true;
    session.current.switchOn = Session(12).switchOn;
    LoadAndTrimHistory(start.DataFolder, true);
    AddStartRow(session.current.switchOn);

    std::vector<Row> expected = RowsOf(Sessions(2, 10));
    // The start row goes below the trimmed rows.
    expected.emplace_back(SessionLabel(Session(12).switchOn), "");
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(FileBytes(), Encode(Sessions(2, 10)));
}

TEST_F(History, AFailedRewriteLeavesTheOldFileWhole) {
    const std::vector<std::uint8_t> original = Encode(Sessions(0, 33));
    testing::WriteFileBytes(historyFile, original);

    // Another process reads the file, so it cannot be renamed over.
    ASSERT_TRUE(headless::HoldFile(historyFile, false));
    LoadAndTrimHistory(start.DataFolder, true);
    headless::ReleaseHeldFiles();
    // 33 records against the default limit of 30 give rows for sessions 3 to 32.
    EXPECT_EQ(Rows(), RowsOf(Sessions(3, 30))) << "the list is trimmed all the same";
    EXPECT_EQ(FileBytes(), original);

    // The disk fills part-way through the new file.
    headless::SetWriteBudget(100);
    // The rewrite was attempted, yet the original stays whole and no ".new" file is left.
    EXPECT_TRUE(LoadAndTellWhetherRewritten());
    // -1 lifts the budget again.
    headless::SetWriteBudget(-1);
    EXPECT_EQ(Rows(), RowsOf(Sessions(3, 30)));
    EXPECT_EQ(FileBytes(), original);
    EXPECT_FALSE(fs::exists(temp / "Data" / "History.dat.new"));

    // The next start trims it.
    LoadAndTellWhetherRewritten();
    // Once nothing interferes, the same load trims the file to the newest 30.
    EXPECT_EQ(FileBytes(), Encode(Sessions(3, 30)));
}

// A failed read looks like the end of the file: the rows read are shown, but
// records never read must not be dropped by a rewrite.
TEST_F(History, AFileThatCannotBeReadToItsEndIsNeverRewritten) {
    struct ReadFault {
        std::string_view name;
        long long bytesReadable;
        int rowsShown;
    };
    // The loader reads from the 30th-last record onward. Of 100 records it starts at record 70, so
    // 80 readable bytes give records 70 to 79.
    const ReadFault faults[] = {
        {"fails at once", 0, 0},
        {"fails part-way", 80, 10},
    };
    const std::vector<std::uint8_t> original = Encode(Sessions(0, 100));
    for (const ReadFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        testing::WriteFileBytes(historyFile, original);
        SetLimit(30);

        // Reads stop after the given number of bytes, and -1 lifts the limit.
        headless::SetReadBudget(fault.bytesReadable);
        const bool rewritten = LoadAndTellWhetherRewritten();
        headless::SetReadBudget(-1);

        EXPECT_EQ(Rows(), RowsOf(Sessions(70, fault.rowsShown)));
        EXPECT_FALSE(rewritten);
        EXPECT_EQ(FileBytes(), original);
        EXPECT_FALSE(fs::exists(temp / "Data" / "History.dat.new"));
    }
}

// A control that could not be created never costs a record: without the list
// nothing is shown or rewritten; without the limit field, whose 0 would keep
// one record, the list shows as many rows as the largest limit would.
TEST(HistoryWithAMissingControl, NeverShrinksTheFile) {
    struct MissingControlCase {
        const char* name;
        int refused;
        int rowsShown;
    };
    const MissingControlCase cases[] = {
        {"no history list", control::HistoryList, 0},
        {"no history limit field", control::HistoryLimitField, 100},
    };
    for (const MissingControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This test has no fixture, so each case resets headless state and makes its own folder.
        headless::Reset();
        testing::TempFolder temp;
        fs::create_directory(temp / "Data");
        StartValues start;
        start.DataFolder = temp / "Data" / "";
        // Must come before CreateHistoryControls so that the refusal applies to this creation.
        headless::RefuseControl(c.refused);
        CreateHistoryControls();
        platform::SetControlState(control::HistoryLimitField, 30);
        // 120 records exceed both 30 and 100, so any trim would be visible in the file.
        const std::vector<std::uint8_t> original = Encode(Sessions(0, 120));
        testing::WriteFileBytes(temp / "Data" / "History.dat", original);

        LoadAndTrimHistory(start.DataFolder, true);
        EXPECT_EQ(platform::ItemCount(control::HistoryList), c.rowsShown);
        if (c.rowsShown > 0) {
            // With 100 rows shown, the top row is session 20.
            EXPECT_EQ(platform::CellText(control::HistoryList, 0, 0),
                      SessionLabel(Session(120 - c.rowsShown).switchOn));
        }
        EXPECT_EQ(testing::ReadFileBytes(temp / "Data" / "History.dat"), original);
    }
    // Clears the refusal so that later tests get both controls.
    headless::Reset();
}

// Beside its two moments each row tells how long the session ran and how it
// ended, as far as SessionEnds.dat knows; the trim takes the notes of the
// sessions it drops out of that file too, whatever state the file is in.
TEST_F(History, RowsTellDurationAndEndAndTheTrimKeepsTheEndsInStep) {
    const fs::path endsFile = temp / "Data" / "SessionEnds.dat";
    // A note takes 8 bytes: the low 32 bits of the switch-on, least significant byte first, then
    // the end code, then three zero bytes.
    const auto note = [](DateValue switchOn, std::uint8_t end) {
        std::vector<std::uint8_t> bytes(8, 0);
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(switchOn) >> (8 * i));
        bytes[4] = end;
        return bytes;
    };
    const auto notes = [&](int first, int count) {
        std::vector<std::uint8_t> bytes;
        for (int i = first; i < first + count; ++i) {
            // End codes run from 1 to 6. Code k is expected to show as ends[k - 1], hence ends[i %
            // 6] below.
            const auto one = note(Session(i).switchOn, static_cast<std::uint8_t>(1 + i % 6));
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    };
    const std::string ends[] = {"Heruntergefahren", "Abgemeldet",       "Energiesparmodus",
                                "Angehalten",       "Programm beendet", "Unerwartet beendet"};
    struct EndsCase {
        std::string_view name;
        std::optional<std::vector<std::uint8_t>> file; // none: no file
        int firstNoted;                                // the oldest session with a note
        std::optional<std::vector<std::uint8_t>> after;
    };
    // Notes of sessions 2 to 4 plus three stray bytes. The trim leaves exactly the three notes.
    std::vector<std::uint8_t> damaged = notes(2, 3);
    damaged.insert(damaged.end(), {7, 7, 7});
    // Five records with a limit of 3 drop sessions 0 and 1. Their notes go, while notes of
    // sessions 5 and 6, which the history does not hold yet, stay.
    const EndsCase cases[] = {
        {"notes of every session, and of the dropped ones", notes(0, 5), 0, notes(2, 3)},
        {"notes of the newest sessions only", notes(3, 2), 3, notes(3, 2)},
        {"a damaged file", damaged, 2, notes(2, 3)},
        {"notes of sessions still to come into the file", notes(2, 5), 2, notes(2, 5)},
        {"no file", std::nullopt, 5, std::nullopt},
    };
    for (const EndsCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteFileBytes(historyFile, Encode(Sessions(0, 5)));
        fs::remove(endsFile);
        if (c.file)
            testing::WriteFileBytes(endsFile, *c.file);
        SetLimit(3);
        platform::ClearItems(control::HistoryList);
        LoadAndTrimHistory(start.DataFolder, true);
        ASSERT_EQ(platform::ItemCount(control::HistoryList), 3);
        for (int row = 0; row < 3; ++row) {
            // Row r shows session r + 2, because the trim dropped the two oldest.
            const int i = row + 2;
            EXPECT_EQ(platform::CellText(control::HistoryList, row, 2), "1:25");
            EXPECT_EQ(platform::CellText(control::HistoryList, row, 3),
                      i >= c.firstNoted ? ends[i % 6] : "");
        }
        EXPECT_EQ(FileBytes(), Encode(Sessions(2, 3)));
        if (c.after)
            EXPECT_EQ(testing::ReadFileBytes(endsFile), *c.after);
        else
            EXPECT_FALSE(fs::exists(endsFile));
    }

    // The running session's row, and its end once it ends.
    const int row = AddStartRow(Session(5).switchOn);
    EXPECT_EQ(platform::CellText(control::HistoryList, row, 2), "");
    EXPECT_EQ(platform::CellText(control::HistoryList, row, 3), "läuft");
    // The end fills the switch-off and duration cells too. Standstill shows as "Angehalten", the
    // label of code 4.
    ShowSessionEnd(row, Session(5), SessionEnd::Standstill);
    EXPECT_EQ(platform::CellText(control::HistoryList, row, 1), SessionLabel(Session(5).switchOff));
    EXPECT_EQ(platform::CellText(control::HistoryList, row, 2), "1:25");
    EXPECT_EQ(platform::CellText(control::HistoryList, row, 3), "Angehalten");
}

TEST_F(History, ARecordingSessionAppendsOneRecordWhenItEnds) {
    testing::WriteFileBytes(historyFile, Encode(Sessions(0, 2)));
    start.recordingMode = true;
    session.current.switchOn = Session(2).switchOn;
    // The clock is set to Session(2)'s switch-off, so the appended record equals Session(2)
    // exactly.
    testing::SetNow(Session(2).switchOff);

    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 3)));
    // The session keeps the switch-off it wrote.
    EXPECT_EQ(session.current.switchOff, Session(2).switchOff);

    // A cancelled end of the Windows session, then the close: still one record.
    testing::AdvanceClock(600);
    // Ten minutes later a second append adds nothing, so a session is appended only once.
    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 3)));

    // The next start shows it.
    LoadAndTrimHistory(start.DataFolder, true);
    EXPECT_EQ(Rows(), RowsOf(Sessions(0, 3)));
}

// The wall clock set back during the session, or the end of daylight saving
// time, would end it before it began; it ends where it began instead.
TEST_F(History, AnAppendedSessionNeverEndsBeforeItBegan) {
    struct ClockCase {
        std::string_view name;
        int clockAtTheEnd; // seconds after the switch-on
        int storedLength;
    };
    // The end is clamped to the switch-on. For example, 5400 - 3600 = 1800 s after the start is
    // stored as a length of 1800, while any negative offset is stored as 0.
    const ClockCase cases[] = {
        {"set back two hours right after the start", -7200, 0},
        {"daylight saving time ended half an hour after the start", 1800 - 3600, 0},
        {"set back by less than the session lasted", 5400 - 3600, 1800},
        {"a second before the switch-on", -1, 0},
        {"unchanged", 3600, 3600},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(historyFile);
        start.recordingMode = true;
        session = RecordingSession{};
        // InvalidDate as the switch-off marks a session that has not ended yet.
        session.current = {Monday, InvalidDate};
        testing::SetNow(Monday + c.clockAtTheEnd);
        AppendSession(session, start, SessionEnd::Closed);
        EXPECT_EQ(FileBytes(), Encode({{Monday, Monday + c.storedLength}}));
    }
}

TEST_F(History, TheFirstAppendCreatesTheFileAndViewingModeAppendsNothing) {
    // A default start is not in recording mode, so the append writes nothing and creates no file.
    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_FALSE(fs::exists(historyFile));

    start.recordingMode = true;
    session.current.switchOn = Monday;
    testing::SetNow(Monday + 60);
    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_EQ(FileBytes(), Encode({{Monday, Monday + 60}}));
}

TEST_F(History, AnAppendAfterADamagedTailKeepsTheRecordsAligned) {
    std::vector<std::uint8_t> damaged = Encode(Sessions(0, 2));
    // Three stray bytes after two whole records.
    damaged.insert(damaged.end(), {0xAA, 0xBB, 0xCC});
    testing::WriteFileBytes(historyFile, damaged);
    start.recordingMode = true;
    session.current = {Session(2).switchOn, InvalidDate};
    testing::SetNow(Session(2).switchOff);

    AppendSession(session, start, SessionEnd::Closed);
    // The new record replaces the stray bytes and starts at the last whole-record boundary.
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 3)));
}

// The session keeps the switch-off of its end, however late the append succeeds.
TEST_F(History, AFailedAppendIsTriedAgainByTheNextShutdown) {
    testing::WriteFileBytes(historyFile, Encode(Sessions(0, 1)));
    start.recordingMode = true;
    session.current.switchOn = Session(1).switchOn;
    testing::SetNow(Session(1).switchOff);

    // Another process writes the file: it cannot be opened.
    ASSERT_TRUE(headless::HoldFile(historyFile, true));
    AppendSession(session, start, SessionEnd::Closed);
    headless::ReleaseHeldFiles();
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 1)));

    // The disk fills after 3 bytes: a piece is left behind...
    testing::AdvanceClock(60);
    // Only 3 bytes of the 8-byte record reach the disk.
    headless::SetWriteBudget(3);
    AppendSession(session, start, SessionEnd::Closed);
    headless::SetWriteBudget(-1);
    // One whole record plus the 3-byte piece.
    EXPECT_EQ(FileBytes().size(), 8u + 3u);

    // ...and the next shutdown writes the whole record over it.
    testing::AdvanceClock(60);
    // The clock moved twice, yet the record still carries Session(1)'s switch-off from the first
    // attempt.
    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 2)));
    // Once written, the session is not appended again.
    AppendSession(session, start, SessionEnd::Closed);
    EXPECT_EQ(FileBytes(), Encode(Sessions(0, 2)));
}

} // namespace
} // namespace lumidor
