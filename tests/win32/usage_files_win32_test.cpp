// The usage files on real Win32 files: what reading and writing do while
// another process holds a file, and the bytes on disk.
#include "core/data_folder.h"
#include "platform/files.h"
#include "recording/minute_accumulator.h"
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies an encoded fixed-size record into a byte vector, so it can be compared with the bytes
// read back from a file.
template <std::size_t N>
Bytes ToVector(const std::array<std::uint8_t, N>& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

class Win32UsageFiles : public ::testing::Test {
  protected:
    // create_directory makes only one level, so the program folder comes first. CreateDataFolders
    // then builds Data and the Weeks folder checked below. Then the week and year files are seeded
    // with the on-disk records.
    void SetUp() override {
        fs::create_directory(data.parent_path().parent_path());
        CreateDataFolders(data);
        ASSERT_TRUE(fs::is_directory(data / L"Weeks"));
        testing::WriteFileBytes(weekFile, ToVector(EncodeWeekRecord(onDiskWeek)));
        testing::WriteFileBytes(yearFile, ToVector(EncodeYearRecord(onDiskYear)));
    }

    testing::TempFolder temp;
    // A program folder whose name is not of one code page.
    const fs::path data = temp / L"Zeit \u00e4\u00df \u0416" / L"Data" / L"";
    const fs::path weekFile = data / L"Weeks" / L"2011-42.dat";
    const fs::path yearFile = data / L"Months" / L"2011.dat";
    // 19 October 2011 lies in week 42, the week file's name. onDiskWeek holds 100 minutes at day
    // index 2, and onDiskYear holds 1000 minutes at month index 9.
    const DateValue now = DateFromFields(2011, 10, 19, 12, 0, 30);
    const WeekRecord onDiskWeek{42, 2011, {0, 0, 100, 0, 0, 0, 0}};
    const YearRecord onDiskYear{2011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, 0}};
};

// While the week file is held for writing, reading fails and keeps the in-memory 7 minutes, yet
// the year record is still loaded. After release, the disk's 100 replaces the 7.
TEST_F(Win32UsageFiles, AWriterShutsTheReadOutAndTheOtherFileIsStillRead) {
    Recorder recorder;
    recorder.CurrentWeekRecord = WeekRecord{42, 2011, {0, 0, 7, 0, 0, 0, 0}};
    // Another process writing the week file, with the same share mode.
    platform::OpenFile* writer = platform::OpenForReadingAndWriting(weekFile);
    ASSERT_NE(writer, nullptr);
    EXPECT_FALSE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentWeekRecord, (WeekRecord{42, 2011, {0, 0, 7, 0, 0, 0, 0}}));
    EXPECT_EQ(recorder.CurrentYearRecord, onDiskYear);
    platform::CloseFile(writer);

    EXPECT_TRUE(ReadUsageRecords(data, now, recorder));
    EXPECT_EQ(recorder.CurrentWeekRecord, onDiskWeek);
}

TEST_F(Win32UsageFiles, AReaderShutsTheWriteOutAndTheOtherFileIsStillWritten) {
    Recorder recorder;
    // Another process drawing a chart of this year: readers still share.
    platform::OpenFile* reader = platform::OpenForReading(yearFile);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(ReadUsageRecords(data, now, recorder));
    // CountMinute raises day 2 from 100 to 101 and month 9 from 1000 to 1001.
    CountMinute(recorder, now);
    // The write reports failure because the year file is held open, but the week file is still
    // written.
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder));
    EXPECT_EQ(testing::ReadFileBytes(yearFile), ToVector(EncodeYearRecord(onDiskYear)));
    EXPECT_EQ(testing::ReadFileBytes(weekFile),
              ToVector(EncodeWeekRecord(WeekRecord{42, 2011, {0, 0, 101, 0, 0, 0, 0}})));
    platform::CloseFile(reader);

    // The year's minute waited, and is not lost to the older file.
    ReadUsageRecords(data, now, recorder);
    // Re-reading keeps the unwritten minute: 1001, not the file's 1000. The next minute makes it
    // 1002 on disk.
    EXPECT_EQ(recorder.CurrentYearRecord.Minutes[9], 1001);
    CountMinute(recorder, now);
    EXPECT_TRUE(WriteUsageRecords(data, now, recorder));
    EXPECT_EQ(testing::ReadFileBytes(yearFile),
              ToVector(EncodeYearRecord(YearRecord{2011, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1002}})));
}

TEST_F(Win32UsageFiles, WritingKeepsALongerFilesTailAndCreatesNoFolder) {
    // A 40-byte file, longer than one week record, filled with 0xEE.
    testing::WriteFileBytes(weekFile, Bytes(40, 0xEE));
    Recorder recorder;
    recorder.CurrentWeekRecord = onDiskWeek;
    recorder.CurrentYearRecord = onDiskYear;
    // 9 January 2012 falls in week 2012-2. With Months removed, the year write fails and no folder
    // is recreated. The week record is still written as it stands to 2012-2.dat.
    const DateValue nextYear = DateFromFields(2012, 1, 9, 0, 0, 30);
    fs::remove_all(data / L"Months");
    EXPECT_FALSE(WriteUsageRecords(data, nextYear, recorder));
    EXPECT_FALSE(fs::exists(data / L"Months"));
    EXPECT_EQ(testing::ReadFileBytes(data / L"Weeks" / L"2012-2.dat"),
              ToVector(EncodeWeekRecord(onDiskWeek)));

    // This write fails again on the missing Months folder. Only the record's length at the start
    // of the 40-byte week file is overwritten, and the 0xEE tail stays.
    EXPECT_FALSE(WriteUsageRecords(data, now, recorder));
    Bytes expected(40, 0xEE);
    const WeekRecordBytes record = EncodeWeekRecord(onDiskWeek);
    std::copy(record.begin(), record.end(), expected.begin());
    EXPECT_EQ(testing::ReadFileBytes(weekFile), expected);
}

} // namespace
} // namespace lumidor
