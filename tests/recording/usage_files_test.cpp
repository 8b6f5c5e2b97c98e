// The week and year usage files: bytes, names, and reading and writing the
// current records on the headless platform (real files).
#include "core/data_folder.h"
#include "platform/headless/headless.h"
#include "recording/minute_accumulator.h"
#include "recording/usage_files.h"
#include "tests/recording/record_printing.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Joins byte vectors in the given order, so an expected file can be spelled out as header, fields
// and padding.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Zeros(std::size_t count) {
    return Bytes(count, 0);
}

// Turns the fixed-size arrays the encoders return into vectors, so they compare with file contents
// and with Concat parts.
template <std::size_t N>
Bytes ToVector(const std::array<std::uint8_t, N>& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// Every field distinct, so a field at a wrong offset cannot go unnoticed.
WeekRecord DistinctWeekRecord() {
    // A negative week and year, a zero, a value whose four bytes all differ and both ends of the
    // 32-bit range check sign handling and byte order at every width.
    return {-7, -2012, {1, -2, 0x01020304, 0x7FFFFFFF, -2147483647 - 1, 1440, 1500}};
}

// Month i holds (i + 1) * 0x01010101, with the sign flipping each month. January is 0x01010101 and
// December is -0x0C0C0C0C, so no two months share a value.
YearRecord DistinctYearRecord() {
    YearRecord record{-1, {}};
    for (int month = 0; month < 12; ++month)
        record.Minutes[month] = (month + 1) * 0x01010101 * (month % 2 == 0 ? 1 : -1);
    return record;
}

TEST(UsageRecords, WeekAndYearBytesAreLittleEndianAndPacked) {
    // The week record is one byte of week, two bytes of year and seven 4-byte counters, 31 bytes
    // with no padding. 42 is 0x2A, 2011 is 0x07DB stored as DB 07, and Monday's 120 is 0x78.
    WeekRecord week{42, 2011, {120, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(ToVector(EncodeWeekRecord(week)),
              Concat({{0x2A, 0xDB, 0x07, 0x78, 0x00, 0x00, 0x00}, Zeros(24)}));

    // The year record is two bytes of year and twelve 4-byte month counters, 50 bytes in all.
    // October, Minutes[9], starts at byte 2 + 9 * 4 = 38, and 600 is 0x0258.
    YearRecord year{2011, {}};
    year.Minutes[9] = 600;
    EXPECT_EQ(ToVector(EncodeYearRecord(year)),
              Concat({{0xDB, 0x07}, Zeros(36), {0x58, 0x02, 0x00, 0x00}, Zeros(8)}));
    EXPECT_EQ(DecodeYearRecord(EncodeYearRecord(year)), year);
    EXPECT_EQ(DecodeWeekRecord(EncodeWeekRecord(week)), week);
}

TEST(UsageRecords, EveryFieldSurvivesTheRoundTripAtItsOffset) {
    const WeekRecordBytes week = EncodeWeekRecord(DistinctWeekRecord());
    // -7 in the single week byte is 0xF9.
    EXPECT_EQ(week[0], 0xF9);
    EXPECT_EQ(week[1], 0x24); // -2012 = 0xF824
    EXPECT_EQ(week[2], 0xF8);
    // Counter 2 starts at byte 3 + 2 * 4 = 11, and its bytes come lowest first.
    EXPECT_EQ((Bytes{week[11], week[12], week[13], week[14]}), (Bytes{4, 3, 2, 1}));
    // Counter 6, Sunday's 1500 = 0x05DC, fills the last four bytes, 27 to 30.
    EXPECT_EQ((Bytes{week[27], week[28], week[29], week[30]}), (Bytes{0xDC, 0x05, 0, 0}));
    EXPECT_EQ(DecodeWeekRecord(week), DistinctWeekRecord());

    const YearRecordBytes year = EncodeYearRecord(DistinctYearRecord());
    // December, Minutes[11], starts at byte 2 + 11 * 4 = 46, and -12 * 0x01010101 is 0xF3F3F3F4 in
    // two's complement.
    EXPECT_EQ((Bytes{year[46], year[47], year[48], year[49]}),
              (Bytes{0xF4, 0xF3, 0xF3, 0xF3})); // December: -12 * 0x01010101
    EXPECT_EQ(DecodeYearRecord(year), DistinctYearRecord());
}

TEST(UsageRecords, WeekdaysMapMondayFirst) {
    // Weekday 1 lands on counter 0, the Monday the test name puts first, and weekday 0 lands on
    // counter 6, the last.
    const int counters[] = {6, 0, 1, 2, 3, 4, 5};
    for (int weekday = 0; weekday < 7; ++weekday)
        EXPECT_EQ(WeekdayCounter(weekday), counters[weekday]) << weekday;
}

struct NamesCase {
    const char* moment;
    DateValue value;
    const char* weekFile;
    const char* yearFile;
};

TEST(UsageFileNames, ComeFromTheCalendarYearAndTheIsoWeekWithoutLeadingZeros) {
    // The name pairs the moment's calendar year with its ISO week number. So 29 to 31 Dec 2014, in
    // ISO week 1 of 2015, go to 2014-1.dat, and 1 to 3 Jan 2016, in ISO week 53 of 2015, go to
    // 2016-53.dat. The year file follows the calendar year alone.
    const NamesCase cases[] = {
        {"Wed 19 Oct 2011", DateFromFields(2011, 10, 19, 12, 0, 0), "2011-42.dat", "2011.dat"},
        {"Tue 1 Mar 2011", DateFromFields(2011, 3, 1, 0, 0, 0), "2011-9.dat", "2011.dat"},
        {"Mon 29 Dec 2014", DateFromFields(2014, 12, 29, 0, 0, 0), "2014-1.dat", "2014.dat"},
        {"Wed 31 Dec 2014, last second", DateFromFields(2014, 12, 31, 23, 59, 59), "2014-1.dat",
         "2014.dat"},
        {"Thu 1 Jan 2015", DateFromFields(2015, 1, 1, 0, 0, 0), "2015-1.dat", "2015.dat"},
        {"Fri 1 Jan 2016", DateFromFields(2016, 1, 1, 0, 0, 0), "2016-53.dat", "2016.dat"},
        {"Sun 3 Jan 2016", DateFromFields(2016, 1, 3, 23, 59, 59), "2016-53.dat", "2016.dat"},
        {"Mon 4 Jan 2016", DateFromFields(2016, 1, 4, 0, 0, 0), "2016-1.dat", "2016.dat"},
        {"Sun 2 Jan 2011", DateFromFields(2011, 1, 2, 0, 0, 0), "2011-52.dat", "2011.dat"},
    };
    // The data folder ends in a separator. Week files go under Weeks and year files under Months.
    const fs::path data = fs::path("C:/Lumidor/Data/");
    for (const NamesCase& c : cases) {
        EXPECT_EQ(WeekFilePath(data, c.value), fs::path("C:/Lumidor/Data/Weeks") / c.weekFile)
            << c.moment;
        EXPECT_EQ(YearFilePath(data, c.value), fs::path("C:/Lumidor/Data/Months") / c.yearFile)
            << c.moment;
    }
}

TEST(UsageFileNames, OnlyTheProgramsOwnNamesParse) {
    // Accepted names have a year from 1970 to 2038 and a week from 1 to 53, with no leading zeros
    // or signs and a lowercase .dat ending. Anything else gives nullopt, even a name that differs
    // only by case, padding or a suffix.
    EXPECT_EQ(ParseWeekFileName("2011-9.dat"), (WeekOfYear{2011, 9}));
    EXPECT_EQ(ParseWeekFileName("2011-53.dat"), (WeekOfYear{2011, 53}));
    EXPECT_EQ(ParseWeekFileName("1970-1.dat"), (WeekOfYear{1970, 1}));
    EXPECT_EQ(ParseWeekFileName("2038-2.dat"), (WeekOfYear{2038, 2}));
    for (const char* foreign :
         {"2011-09.dat", "02011-9.dat", "2011-9.DAT", "2011-9.dat.bak", "2011-0.dat", "2011-54.dat",
          "1969-52.dat", "2039-1.dat", "+2011-9.dat", "2011-+9.dat", "2011--9.dat", "-9.dat",
          "2011-.dat", "2011-9-1.dat", "2011.dat", ".dat", "2011 -9.dat", "Thumbs.db", ""})
        EXPECT_EQ(ParseWeekFileName(foreign), std::nullopt) << foreign;

    // Year names follow the same rules: four digits from 1970 to 2038, then a lowercase .dat.
    EXPECT_EQ(ParseYearFileName("2011.dat"), 2011);
    EXPECT_EQ(ParseYearFileName("1970.dat"), 1970);
    for (const char* foreign : {"02011.dat", "11.dat", "2039.dat", "2011.Dat", "2011-9.dat",
                                "-2011.dat", "2011x.dat", "desktop.ini", ".dat"})
        EXPECT_EQ(ParseYearFileName(foreign), std::nullopt) << foreign;
    // Formatting gives back the same names that parsing accepts.
    EXPECT_EQ(WeekFileName(2011, 9), "2011-9.dat");
    EXPECT_EQ(YearFileName(2011), "2011.dat");
}

// Each test gets a fresh data folder, with its Weeks and Months subfolders, inside a temporary
// folder. The recorder's records hold the distinct values, so any field a read leaves alone or a
// write takes over shows up.
class UsageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        CreateDataFolders(data);
        recorder.CurrentWeekRecord = DistinctWeekRecord();
        recorder.CurrentYearRecord = DistinctYearRecord();
    }
    void TearDown() override { headless::Reset(); }

    fs::path WeekFile() const { return data / "Weeks" / "2011-42.dat"; }
    fs::path YearFile() const { return data / "Months" / "2011.dat"; }

    testing::TempFolder temp;
    // The trailing empty part gives the path a closing separator.
    const fs::path data = temp / "Data" / "";
    // Wednesday 19 Oct 2011 is in ISO week 42, which selects WeekFile and YearFile below. Its
    // minutes go to counter 2 of the week and Minutes[9] of the year.
    const DateValue now = DateFromFields(2011, 10, 19, 12, 0, 30);
    Recorder recorder;
};

TEST_F(UsageFiles, ReadingTakesTheFilesWhole) {
    const WeekRecord week{42, 2011, {1, 2, 3, 4, 5, 6, 7}};
    YearRecord year{2011, {}};
    year.Minutes[9] = 600;
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(week)));
    testing::WriteFileBytes(YearFile(), ToVector(EncodeYearRecord(year)));
    EXPECT_TRUE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentWeekRecord, week);
    EXPECT_EQ(recorder.CurrentYearRecord, year);
    // Each file is opened once for the whole read.
    EXPECT_EQ(headless::FileOpenCount(), 2);
}

// The record in memory may hold another week's counters; none of them may
// stand in for the bytes the file lacks.
TEST_F(UsageFiles, AShortFileGivesZeroForTheBytesItLacks) {
    // Ten bytes: week 42, year 2011, Monday's 9 and three of Tuesday's four bytes.
    const Bytes tenBytes = {42, 0xDB, 0x07, 9, 0, 0, 0, 8, 0, 0};
    testing::WriteFileBytes(WeekFile(), tenBytes);
    testing::WriteFileBytes(YearFile(), {});
    EXPECT_TRUE(ReadUsageRecords(data, now, recorder));

    // Tuesday's missing fourth byte and the five counters after it read as zero, not as the
    // DistinctWeekRecord values that were in memory.
    EXPECT_EQ(ToVector(EncodeWeekRecord(recorder.CurrentWeekRecord)),
              Concat({tenBytes, Zeros(21)}));
    EXPECT_EQ(recorder.CurrentYearRecord, DistinctYearRecord()) << "an empty file changes nothing";
}

TEST_F(UsageFiles, ALongFileGivesItsFirstRecordOnly) {
    const WeekRecord week{42, 2011, {0, 0, 77, 0, 0, 0, 0}};
    // The nine stray bytes after a whole record are ignored.
    testing::WriteFileBytes(WeekFile(), Concat({ToVector(EncodeWeekRecord(week)), Bytes(9, 0xEE)}));
    ReadUsageRecords(data, now, recorder);
    EXPECT_EQ(recorder.CurrentWeekRecord, week);
}

TEST_F(UsageFiles, AMissingWeekFileLeavesItsRecordAndTheYearIsStillRead) {
    const YearRecord year{2011, {5}};
    testing::WriteFileBytes(YearFile(), ToVector(EncodeYearRecord(year)));
    // The missing week file makes the read return false. The year file is still read, and only the
    // week record keeps its old values.
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentWeekRecord, DistinctWeekRecord());
    EXPECT_EQ(recorder.CurrentYearRecord, year);
}

TEST_F(UsageFiles, NewFilesAreExactlyOneRecordLong) {
    // Both files are created here, since the fixture made none.
    EXPECT_TRUE(WriteUsageRecords(data, now, recorder));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()), ToVector(EncodeWeekRecord(DistinctWeekRecord())));
    EXPECT_EQ(testing::ReadFileBytes(YearFile()), ToVector(EncodeYearRecord(DistinctYearRecord())));
}

TEST_F(UsageFiles, WritingOverALongerFileKeepsItsTail) {
    const Bytes forty = Bytes(40, 0xEE);
    testing::WriteFileBytes(WeekFile(), forty);
    // A 10-byte year file, shorter than its record, grows to exactly YearRecordSize.
    testing::WriteFileBytes(YearFile(), Bytes(10, 0xEE));
    EXPECT_TRUE(WriteUsageRecords(data, now, recorder));
    // Only the first 31 bytes of the 40-byte week file are replaced; the last 9 keep their 0xEE.
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              Concat({ToVector(EncodeWeekRecord(DistinctWeekRecord())), Bytes(9, 0xEE)}));
    EXPECT_EQ(testing::ReadFileBytes(YearFile()).size(), YearRecordSize);
}

// A damaged file far longer than its record is not copied every minute: the
// record goes over its first bytes in place, and the rest stays.
TEST_F(UsageFiles, AHugeDamagedFileKeepsItsTailToo) {
    // The record plus 100 KiB of filler. The expected file is the same bytes with only the first
    // YearRecordSize of them replaced.
    const Bytes huge(YearRecordSize + 100 * 1024, 0xEE);
    testing::WriteFileBytes(YearFile(), huge);
    EXPECT_TRUE(WriteUsageRecords(data, now, recorder));
    Bytes expected = huge;
    const YearRecordBytes record = EncodeYearRecord(DistinctYearRecord());
    std::copy(record.begin(), record.end(), expected.begin());
    EXPECT_EQ(testing::ReadFileBytes(YearFile()), expected);
}

// A minute that a file held by a reader kept out waits in memory; the end of
// the run adds it onto what the file holds by then.
TEST_F(UsageFiles, TheShutdownAddsWaitingMinutesOntoWhatTheFileHoldsThen) {
    // An empty recorder, so every value it holds comes from the file or from CountMinute.
    recorder = Recorder{};
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {3}})));
    // false holds the file as a reader. Reading still works and gives Monday's 3, but writing is
    // refused.
    ASSERT_TRUE(headless::HoldFile(WeekFile(), false));
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder)) << "no year file yet";
    // A Wednesday, so counter 2 of the week and Minutes[9] of the year each gain one minute.
    CountMinute(recorder, now);
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder));
    // The week file is still held, so the shutdown cannot store the waiting minute either, and the
    // file keeps its 3.
    EXPECT_FALSE(StoreUnsavedRecords(data, recorder));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {3}})));
    headless::ReleaseHeldFiles();

    // Meanwhile the file changed: the waiting minute goes on top of it.
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {9}})));
    // The file now holds 9 where the memory copy held 3. The result 9, 0, 1 shows the waiting
    // minute is added onto the file's value, not written out from the memory record.
    EXPECT_TRUE(StoreUnsavedRecords(data, recorder));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {9, 0, 1}})));
    // The year file, absent at the start, ends up holding the October minute.
    EXPECT_EQ(testing::ReadFileBytes(YearFile()),
              ToVector(EncodeYearRecord(YearRecord{2011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}})));
    // A second call has nothing left to store and succeeds.
    EXPECT_TRUE(StoreUnsavedRecords(data, recorder)) << "nothing waits any more";
}

// A file that another process writes cannot be read; the record in memory
// never saw it, so it is not written over it. The minute waits, and the next
// read adds it onto the file's record.
TEST_F(UsageFiles, AFileThatCouldNotBeReadIsNotWrittenOverUnseen) {
    recorder = Recorder{};
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {300}})));
    // true holds the file as a writer, which shuts out readers too. So the read fails and the
    // empty record never sees the 300.
    ASSERT_TRUE(headless::HoldFile(WeekFile(), true));
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder));
    CountMinute(recorder, now);
    // Writing is refused, so the record that never saw the file's 300 cannot replace it.
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder));
    headless::ReleaseHeldFiles();
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {300}})));

    // Once the file is free, the read takes the file's 300 and adds the waiting Wednesday minute
    // to counter 2.
    EXPECT_TRUE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentWeekRecord, (WeekRecord{42, 2011, {300, 0, 1}}));
    CountMinute(recorder, now);
    // The second minute goes straight into the record; the write succeeds and empties both waiting
    // lists.
    EXPECT_TRUE(WriteUsageRecords(data, now, recorder));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {300, 0, 2}})));
    EXPECT_TRUE(recorder.waitingWeekMinutes.empty());
    EXPECT_TRUE(recorder.waitingYearMinutes.empty());
}

// The week changes while the last week's file is held: its minute waits and
// reaches it at the first minute the file is free, while the new week's file
// is written as usual.
TEST_F(UsageFiles, MinutesOfAnEarlierWeekReachTheirFileOnceItIsFree) {
    recorder = Recorder{};
    const WeekRecord sundayBefore{42, 2011, {0, 0, 0, 0, 0, 0, 7}};
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(sundayBefore)));
    // Sunday 23 Oct is the last day of ISO week 42 and Monday 24 Oct the first of week 43, so the
    // two moments fall into different week files.
    const DateValue sunday = DateFromFields(2011, 10, 23, 23, 59, 30);
    const DateValue monday = DateFromFields(2011, 10, 24, 0, 0, 30);
    const fs::path nextWeekFile = data / "Weeks" / "2011-43.dat";

    ASSERT_TRUE(headless::HoldFile(WeekFile(), false));
    ReadUsageRecords(data, sunday, recorder);
    CountMinute(recorder, sunday);
    // The held 2011-42 file refuses the Sunday minute, which waits.
    EXPECT_FALSE(WriteUsageRecords(data, sunday, recorder));
    ReadUsageRecords(data, monday, recorder);
    EXPECT_FALSE(fs::exists(nextWeekFile)) << "reading creates no file";
    CountMinute(recorder, monday);
    // The new week's file is free, so Monday's write creates it even while the earlier file is
    // held.
    EXPECT_TRUE(WriteUsageRecords(data, monday, recorder));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()), ToVector(EncodeWeekRecord(sundayBefore)));
    headless::ReleaseHeldFiles();

    // The first read after the release delivers the waiting Sunday minute to 2011-42, turning 7
    // into 8. The current record stays on week 43.
    ReadUsageRecords(data, monday, recorder);
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {0, 0, 0, 0, 0, 0, 8}})));
    EXPECT_EQ(testing::ReadFileBytes(nextWeekFile),
              ToVector(EncodeWeekRecord(WeekRecord{43, 2011, {1}})));
    EXPECT_EQ(recorder.CurrentWeekRecord, (WeekRecord{43, 2011, {1}}));
    EXPECT_TRUE(recorder.waitingWeekMinutes.empty());
}

TEST_F(UsageFiles, ARemovedWeeksFolderIsNotCreatedAndTheYearIsStillWritten) {
    // Writing does not recreate the removed folder. The week write fails and makes the call return
    // false, yet the year file is still written.
    fs::remove(data / "Weeks");
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder));
    EXPECT_FALSE(fs::exists(data / "Weeks"));
    EXPECT_EQ(testing::ReadFileBytes(YearFile()), ToVector(EncodeYearRecord(DistinctYearRecord())));
    // Reading then fails on the missing week file but still takes the year file, which matches the
    // record just written.
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentYearRecord, DistinctYearRecord());
}

TEST_F(UsageFiles, FilesHeldByAnotherProcessAreSkippedOneByOne) {
    const WeekRecord onDisk{42, 2011, {3}};
    testing::WriteFileBytes(WeekFile(), ToVector(EncodeWeekRecord(onDisk)));
    testing::WriteFileBytes(YearFile(), ToVector(EncodeYearRecord(YearRecord{2011, {4}})));

    ASSERT_TRUE(headless::HoldFile(WeekFile(), true));
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder)) << "a writer shuts readers out";
    // The held week file leaves its record untouched, while the free year file is read in.
    EXPECT_EQ(recorder.CurrentWeekRecord, DistinctWeekRecord());
    EXPECT_EQ(recorder.CurrentYearRecord, (YearRecord{2011, {4}}));
    headless::ReleaseHeldFiles();

    ASSERT_TRUE(headless::HoldFile(YearFile(), false));
    EXPECT_TRUE(ReadUsageRecords(data, now, recorder)) << "readers share";
    // The memory record now differs from the file, so an unchanged file below proves the write was
    // refused.
    recorder.CurrentYearRecord.Minutes[0] = 5;
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder)) << "a reader shuts writers out";
    EXPECT_EQ(testing::ReadFileBytes(YearFile()),
              ToVector(EncodeYearRecord(YearRecord{2011, {4}})));
    EXPECT_EQ(testing::ReadFileBytes(WeekFile()), ToVector(EncodeWeekRecord(onDisk)));
}

TEST_F(UsageFiles, AnInvalidMomentTouchesNothing) {
    // An invalid moment names no file, so both calls fail without opening anything or changing the
    // records.
    EXPECT_FALSE(ReadUsageRecords(data, InvalidDate, recorder));
    EXPECT_FALSE(WriteUsageRecords(data, InvalidDate, recorder));
    EXPECT_EQ(headless::FileOpenCount(), 0);
    EXPECT_EQ(recorder.CurrentWeekRecord, DistinctWeekRecord());
}

} // namespace
} // namespace lumidor
