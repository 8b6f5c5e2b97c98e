// The minute accumulator: counting one minute into the records, and whole
// recording runs on the headless platform with a fake clock that moves one
// second per delivered tick, checked counter by counter against the files.
#include "core/control_numbers.h"
#include "core/data_folder.h"
#include "platform/headless/headless.h"
#include "platform/toolkit.h"
#include "recording/minute_accumulator.h"
#include "tests/recording/record_printing.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Indexes into WeekRecord::Minutes, with Monday as 0 and Sunday as 6.
enum DayCounter { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
// Indexes into YearRecord::Minutes, with January as 0 and December as 11.
enum MonthCounter {
    January,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};

using Counters = std::initializer_list<std::pair<int, std::int32_t>>;

// Builds a week record with the given week and year narrowed to the record's field types; every
// counter not listed stays 0.
WeekRecord WeekWith(int week, int year, Counters counters = {}) {
    WeekRecord record{static_cast<std::int8_t>(week), static_cast<std::int16_t>(year), {}};
    for (const auto& [day, minutes] : counters)
        record.Minutes[day] = minutes;
    return record;
}

// Does the same for a year record's twelve month counters.
YearRecord YearWith(int year, Counters counters = {}) {
    YearRecord record{static_cast<std::int16_t>(year), {}};
    for (const auto& [month, minutes] : counters)
        record.Minutes[month] = minutes;
    return record;
}

// One call of CountMinute: the records before, the moment counted, and the records expected after.
struct CountCase {
    const char* name;
    WeekRecord weekBefore;
    YearRecord yearBefore;
    DateValue now;
    WeekRecord weekAfter;
    YearRecord yearAfter;
};

TEST(CountMinute, CountsTodayAndStartsFreshRecordsWithThatMinute) {
    // A counter already at the int32 maximum, to show that it does not wrap.
    constexpr std::int32_t Full = std::numeric_limits<std::int32_t>::max();
    // Wednesday of week 42 in October 2011, 30 seconds past the minute.
    const DateValue wednesday = DateFromFields(2011, 10, 19, 12, 0, 30);
    // The week record carries the calendar year of the day, not the year its week belongs to. So
    // 29 Dec 2014, the Monday of week 1, stays in 1/2014 with December counted, and 1 Jan 2016,
    // the Friday of week 53, starts 53/2016. A record for another week or year is replaced by one
    // holding just this minute. A change of week inside the same year keeps the year record.
    const CountCase cases[] = {
        {"same week and year", WeekWith(42, 2011, {{Wednesday, 5}}), YearWith(2011, {{October, 7}}),
         wednesday, WeekWith(42, 2011, {{Wednesday, 6}}), YearWith(2011, {{October, 8}})},
        {"empty records at the start of a run",
         {},
         {},
         wednesday,
         WeekWith(42, 2011, {{Wednesday, 1}}),
         YearWith(2011, {{October, 1}})},
        {"another week of the year", WeekWith(41, 2011, {{Monday, 9}}),
         YearWith(2011, {{October, 7}}), wednesday, WeekWith(42, 2011, {{Wednesday, 1}}),
         YearWith(2011, {{October, 8}})},
        {"the same week number of another year", WeekWith(42, 2010, {{Wednesday, 9}}),
         YearWith(2010, {{October, 7}}), wednesday, WeekWith(42, 2011, {{Wednesday, 1}}),
         YearWith(2011, {{October, 1}})},
        {"Sunday is the last counter", WeekWith(42, 2011), YearWith(2011),
         DateFromFields(2011, 10, 23, 23, 59, 30), WeekWith(42, 2011, {{Sunday, 1}}),
         YearWith(2011, {{October, 1}})},
        {"00:00:30 on a Tuesday goes to Tuesday", WeekWith(42, 2011, {{Monday, 1439}}),
         YearWith(2011), DateFromFields(2011, 10, 18, 0, 0, 30),
         WeekWith(42, 2011, {{Monday, 1439}, {Tuesday, 1}}), YearWith(2011, {{October, 1}})},
        {"29 Dec 2014 joins the January file 2014-1",
         WeekWith(1, 2014, {{Monday, 60}, {Wednesday, 100}}), YearWith(2014, {{January, 5}}),
         DateFromFields(2014, 12, 29, 8, 0, 30),
         WeekWith(1, 2014, {{Monday, 61}, {Wednesday, 100}}),
         YearWith(2014, {{January, 5}, {December, 1}})},
        {"1 Jan 2016 starts 2016-53 and the year 2016", WeekWith(53, 2015, {{Thursday, 10}}),
         YearWith(2015, {{December, 10}}), DateFromFields(2016, 1, 1, 0, 0, 30),
         WeekWith(53, 2016, {{Friday, 1}}), YearWith(2016, {{January, 1}})},
        {"a full counter stays full", WeekWith(42, 2011, {{Wednesday, Full}}),
         YearWith(2011, {{October, Full}}), wednesday, WeekWith(42, 2011, {{Wednesday, Full}}),
         YearWith(2011, {{October, Full}})},
        {"an invalid moment counts nothing", WeekWith(42, 2011), YearWith(2011), InvalidDate,
         WeekWith(42, 2011), YearWith(2011)},
    };
    // Each case gets a fresh Recorder with only its two records set, so no state carries over from
    // the case before.
    for (const CountCase& c : cases) {
        Recorder recorder;
        recorder.CurrentWeekRecord = c.weekBefore;
        recorder.CurrentYearRecord = c.yearBefore;
        CountMinute(recorder, c.now);
        EXPECT_EQ(recorder.CurrentWeekRecord, c.weekAfter) << c.name;
        EXPECT_EQ(recorder.CurrentYearRecord, c.yearAfter) << c.name;
    }
}

// ---- whole runs ------------------------------------------------------------------

// One step of a run: ticks (the clock moves one second before each), a jump of
// the wall clock, or another process holding or releasing a usage file.
struct Step {
    // ClockBy and ClockTo move the wall clock without a tick; the hold kinds stand for another
    // process keeping a file open.
    enum Kind { Ticks, ClockBy, ClockTo, HoldForReading, HoldForWriting, Release } kind;
    // A tick count for Ticks, seconds (possibly negative) for ClockBy, and a DateValue for
    // ClockTo.
    long long value = 0;
    // A path below the data folder, used only by the hold kinds.
    const char* file = "";
};

Step Ticks(long long ticks) {
    return {Step::Ticks, ticks};
}
// Enough ticks for the given number of minutes to be counted.
Step Minutes(long long minutes) {
    return {Step::Ticks, minutes * TicksPerMinute};
}
Step ClockBy(long long seconds) {
    return {Step::ClockBy, seconds};
}
// The moment is kept in the long long and cast back in Perform.
Step ClockTo(DateValue moment) {
    return {Step::ClockTo, moment};
}
Step HoldForReading(const char* file) {
    return {Step::HoldForReading, 0, file};
}
Step HoldForWriting(const char* file) {
    return {Step::HoldForWriting, 0, file};
}
// Releases every file held so far.
Step Release() {
    return {Step::Release};
}

struct StoredFile {
    const char* file; // "Weeks/2011-42.dat" or "Months/2011.dat"
    std::vector<std::uint8_t> bytes;
};

// The file name and the record's header are set separately, so a case can store a record under
// another week's file name.
StoredFile Stored(const char* file, const WeekRecord& record) {
    const auto bytes = EncodeWeekRecord(record);
    return {file, {bytes.begin(), bytes.end()}};
}
StoredFile Stored(const char* file, const YearRecord& record) {
    const auto bytes = EncodeYearRecord(record);
    return {file, {bytes.begin(), bytes.end()}};
}

// A counter of a usage file after the run; every counter not named is 0.
struct Expected {
    const char* file;
    int counter;
    std::int32_t minutes;
};

struct RunCase {
    const char* name;
    DateValue start; // the clock before the first tick
    std::vector<StoredFile> before;
    std::vector<Step> steps;
    std::vector<Expected> after; // the files named here, and no others, exist afterwards
};

// Runs a whole recording case: a fresh data folder, the stored files, a fake clock and a 1000 ms
// timer driving OnTimerTick. Then every usage file is checked.
class RecordingRun : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        // The real window, so the uptime fields are those the program shows.
        ASSERT_TRUE(BuildMainWindow(app));
        // The empty last component gives the folder path a trailing separator.
        app.start.DataFolder = temp / "Data" / "";
        app.start.recordingMode = true;
    }
    void TearDown() override { headless::Reset(); }

    void Run(const RunCase& c) {
        // Every case of a test runs in the same fixture, so the data folder of the case before is
        // removed first.
        fs::remove_all(temp / "Data");
        CreateDataFolders(app.start.DataFolder);
        for (const StoredFile& stored : c.before)
            testing::WriteFileBytes(app.start.DataFolder / stored.file, stored.bytes);
        // A fresh Recorder drops the tick counter and the in-memory records of the case before.
        recorder = Recorder{};
        testing::SetNow(c.start);
        // Each tick the headless platform delivers calls OnTimerTick with the app's start settings
        // and this run's recorder.
        app.phase.timer = platform::StartTimer(1000, [this] { OnTimerTick(app.start, recorder); });
        for (const Step& step : c.steps)
            Perform(step);
        // Files a case left held are released before the files are read back.
        headless::ReleaseHeldFiles();
        // The timer is stopped so that the next case's timer is the only one ticking.
        platform::StopTimer(app.phase.timer);
    }

    void Perform(const Step& step) {
        switch (step.kind) {
        case Step::Ticks:
            for (long long tick = 0; tick < step.value; ++tick) {
                // The clock moves before the tick, so the first tick of a run already sees the
                // start moment plus one second.
                testing::AdvanceClock(1);
                headless::DeliverTicks(1);
            }
            break;
        case Step::ClockBy:
            testing::AdvanceClock(static_cast<int>(step.value));
            break;
        case Step::ClockTo:
            testing::SetNow(static_cast<DateValue>(step.value));
            break;
        case Step::HoldForReading:
        case Step::HoldForWriting:
            // Passing true holds the file for writing. An ASSERT here returns from Perform only,
            // and the run goes on.
            ASSERT_TRUE(headless::HoldFile(app.start.DataFolder / step.file,
                                           step.kind == Step::HoldForWriting));
            break;
        case Step::Release:
            headless::ReleaseHeldFiles();
            break;
        }
    }

    // Every usage file on disk, its header matching its name, every counter.
    void ExpectFiles(const RunCase& c) {
        std::map<std::string, std::map<int, std::int32_t>> expected;
        for (const Expected& e : c.after)
            expected[e.file][e.counter] += e.minutes;

        std::set<std::string> found;
        for (const char* folder : {"Weeks", "Months"}) {
            for (const auto& entry : fs::directory_iterator(app.start.DataFolder / folder)) {
                const std::string name = entry.path().filename().string();
                const std::string file = std::string(folder) + "/" + name;
                found.insert(file);
                const auto bytes = testing::ReadFileBytes(entry.path());
                // A file that no entry names is checked against all-zero counters; the set
                // comparison below then fails the case because of it.
                const auto named = expected.find(file);
                const std::map<int, std::int32_t> counters =
                    named != expected.end() ? named->second : std::map<int, std::int32_t>{};
                if (std::string(folder) == "Weeks") {
                    // A wrong size stops ExpectFiles before the bytes are decoded.
                    ASSERT_EQ(bytes.size(), WeekRecordSize) << c.name << ": " << file;
                    const WeekRecord record =
                        DecodeWeekRecord(std::span<const std::uint8_t, WeekRecordSize>(
                            bytes.data(), WeekRecordSize));
                    // The header must name the file it sits in, so a week 41 record copied into
                    // 2011-42.dat must come back as week 42 of 2011.
                    EXPECT_EQ(WeekFileName(record.Year, record.Week), name) << c.name;
                    for (int day = 0; day < 7; ++day)
                        EXPECT_EQ(record.Minutes[day],
                                  counters.contains(day) ? counters.at(day) : 0)
                            << c.name << ": " << file << " day counter " << day;
                } else {
                    ASSERT_EQ(bytes.size(), YearRecordSize) << c.name << ": " << file;
                    const YearRecord record =
                        DecodeYearRecord(std::span<const std::uint8_t, YearRecordSize>(
                            bytes.data(), YearRecordSize));
                    EXPECT_EQ(YearFileName(record.Year), name) << c.name;
                    for (int month = 0; month < 12; ++month)
                        EXPECT_EQ(record.Minutes[month],
                                  counters.contains(month) ? counters.at(month) : 0)
                            << c.name << ": " << file << " month counter " << month;
                }
            }
        }
        std::set<std::string> named;
        for (const auto& [file, counters] : expected)
            named.insert(file);
        // Equal sets mean that no expected file is missing and no other file was written.
        EXPECT_EQ(found, named) << c.name;
    }

    testing::TempFolder temp;
    App app;
    // The run's state: its TickCounter and the week and year records held in memory.
    Recorder recorder;
};

// A minute is counted at every 60th tick: 59 ticks count none, 119 count one, and 120 count two.
// From Sunday 23 Oct 2011 23:00:30, minute n lands at 23:00:30 plus n minutes. So minutes 1 to 59
// fall on Sunday (23:01:30 to 23:59:30) and minutes 60 to 120 fall on Monday, giving 59 and 61.
TEST_F(RecordingRun, EveryDeliveredMinuteLandsInTheFilesOfItsMoment) {
    // At 30 seconds past the minute, every counted minute lands half a minute inside a minute,
    // never on a day boundary.
    const DateValue wednesday = DateFromFields(2011, 10, 19, 12, 0, 30);
    // In the daylight saving case, 10829 ticks from 25 Oct 23:59:30 bring the clock to 02:59:59 on
    // Sunday. It is then set back to 01:59:59, and 79801 more ticks end at 00:10:00 on Monday. The
    // 90630 ticks make 1510 minutes, the first at 00:00:30 on Sunday, so Sunday's 25 hours hold
    // 1500 minutes and Monday holds 10.
    const RunCase cases[] = {
        {"59 ticks count nothing", wednesday, {}, {Ticks(59)}, {}},
        {"60 ticks count one minute",
         wednesday,
         {},
         {Ticks(60)},
         {{"Weeks/2011-42.dat", Wednesday, 1}, {"Months/2011.dat", October, 1}}},
        {"119 ticks count one minute",
         wednesday,
         {},
         {Ticks(119)},
         {{"Weeks/2011-42.dat", Wednesday, 1}, {"Months/2011.dat", October, 1}}},
        {"120 ticks count two minutes",
         wednesday,
         {},
         {Ticks(120)},
         {{"Weeks/2011-42.dat", Wednesday, 2}, {"Months/2011.dat", October, 2}}},
        {"the files of the day are added to",
         wednesday,
         {Stored("Weeks/2011-42.dat", WeekWith(42, 2011, {{Monday, 300}, {Wednesday, 100}})),
          Stored("Months/2011.dat", YearWith(2011, {{October, 1000}}))},
         {Minutes(1)},
         {{"Weeks/2011-42.dat", Monday, 300},
          {"Weeks/2011-42.dat", Wednesday, 101},
          {"Months/2011.dat", October, 1001}}},
        {"a week file copied from another week starts afresh",
         wednesday,
         {Stored("Weeks/2011-42.dat", WeekWith(41, 2011, {{Monday, 77}}))},
         {Minutes(2)},
         {{"Weeks/2011-42.dat", Wednesday, 2}, {"Months/2011.dat", October, 2}}},
        // The record in memory still holds week 42 when the damaged file of
        // week 43 is read; it names week 43 but holds no year.
        {"a 1-byte file of the new week at its first minute",
         DateFromFields(2011, 10, 23, 23, 58, 30),
         {Stored("Weeks/2011-42.dat", WeekWith(42, 2011, {{Sunday, 700}})),
          {"Weeks/2011-43.dat", {43}}},
         {Minutes(2)},
         {{"Weeks/2011-42.dat", Sunday, 701},
          {"Weeks/2011-43.dat", Monday, 1},
          {"Months/2011.dat", October, 2}}},
        {"change of week",
         DateFromFields(2011, 10, 23, 23, 0, 30),
         {},
         {Minutes(120)},
         {{"Weeks/2011-42.dat", Sunday, 59},
          {"Weeks/2011-43.dat", Monday, 61},
          {"Months/2011.dat", October, 120}}},
        {"New Year 2014 to 2015: 31 Dec joins the January file of week 1",
         DateFromFields(2014, 12, 31, 23, 0, 30),
         {Stored("Weeks/2014-1.dat", WeekWith(1, 2014, {{Wednesday, 100}, {Thursday, 50}}))},
         {Minutes(120)},
         {{"Weeks/2014-1.dat", Wednesday, 159},
          {"Weeks/2014-1.dat", Thursday, 50},
          {"Weeks/2015-1.dat", Thursday, 61},
          {"Months/2014.dat", December, 59},
          {"Months/2015.dat", January, 61}}},
        {"New Year 2015 to 2016: 1 Jan goes to week 53 of the new year",
         DateFromFields(2015, 12, 31, 23, 0, 30),
         {},
         {Minutes(120)},
         {{"Weeks/2015-53.dat", Thursday, 59},
          {"Weeks/2016-53.dat", Friday, 61},
          {"Months/2015.dat", December, 59},
          {"Months/2016.dat", January, 61}}},
        // 26 Oct 2014: at 03:00:00 the wall clock steps back to 02:00:00.
        {"the 25-hour day at the end of daylight saving time",
         DateFromFields(2014, 10, 25, 23, 59, 30),
         {},
         {Ticks(10829), ClockBy(-3600), Ticks(90630 - 10829)},
         {{"Weeks/2014-43.dat", Sunday, 1500},
          {"Weeks/2014-44.dat", Monday, 10},
          {"Months/2014.dat", October, 1510}}},
        {"a clock set back within the day, then into the week before, then forward",
         wednesday,
         {Stored("Weeks/2011-41.dat", WeekWith(41, 2011, {{Monday, 500}}))},
         {Minutes(10), ClockBy(-7200), Minutes(5), ClockTo(DateFromFields(2011, 10, 10, 12, 0, 30)),
          Minutes(10), ClockTo(DateFromFields(2011, 10, 19, 14, 0, 30)), Minutes(10)},
         {{"Weeks/2011-42.dat", Wednesday, 25},
          {"Weeks/2011-41.dat", Monday, 510},
          {"Months/2011.dat", October, 35}}},
        {"a file read by another process during a minute",
         wednesday,
         {},
         {Minutes(1), HoldForReading("Weeks/2011-42.dat"), Minutes(2), Release(), Minutes(1)},
         {{"Weeks/2011-42.dat", Wednesday, 4}, {"Months/2011.dat", October, 4}}},
        {"a file written by another process during a minute",
         wednesday,
         {},
         {Minutes(1), HoldForWriting("Months/2011.dat"), Minutes(2), Release(), Minutes(1)},
         {{"Weeks/2011-42.dat", Wednesday, 4}, {"Months/2011.dat", October, 4}}},
        {"a week file held across the change of week",
         DateFromFields(2011, 10, 23, 23, 57, 30),
         {},
         {Minutes(1), HoldForReading("Weeks/2011-42.dat"), Minutes(1), Release(), Minutes(1)},
         {{"Weeks/2011-42.dat", Sunday, 2},
          {"Weeks/2011-43.dat", Monday, 1},
          {"Months/2011.dat", October, 3}}},
        {"a week file held from before the change of week until after it",
         DateFromFields(2011, 10, 23, 23, 57, 30),
         {},
         {Minutes(1), HoldForWriting("Weeks/2011-42.dat"), Minutes(3), Release(), Minutes(1)},
         {{"Weeks/2011-42.dat", Sunday, 2},
          {"Weeks/2011-43.dat", Monday, 3},
          {"Months/2011.dat", October, 5}}},
        // The run's records in memory never saw these files: they must not
        // replace them, and the minutes counted meanwhile are added on top.
        {"files written by another process through the first minute of a run",
         wednesday,
         {Stored("Weeks/2011-42.dat", WeekWith(42, 2011, {{Monday, 300}, {Wednesday, 100}})),
          Stored("Months/2011.dat", YearWith(2011, {{January, 9000}, {October, 1000}}))},
         {HoldForWriting("Weeks/2011-42.dat"), HoldForWriting("Months/2011.dat"), Minutes(2),
          Release(), Minutes(1)},
         {{"Weeks/2011-42.dat", Monday, 300},
          {"Weeks/2011-42.dat", Wednesday, 103},
          {"Months/2011.dat", January, 9000},
          {"Months/2011.dat", October, 1003}}},
        {"29 Dec 2014 while the January file 2014-1 is held",
         DateFromFields(2014, 12, 29, 8, 0, 30),
         {Stored("Weeks/2014-1.dat", WeekWith(1, 2014, {{Wednesday, 100}})),
          Stored("Months/2014.dat", YearWith(2014, {{January, 500}}))},
         {HoldForWriting("Weeks/2014-1.dat"), Minutes(1), Release(), Minutes(1)},
         {{"Weeks/2014-1.dat", Monday, 2},
          {"Weeks/2014-1.dat", Wednesday, 100},
          {"Months/2014.dat", January, 500},
          {"Months/2014.dat", December, 2}}},
    };
    // In the held-file cases, every minute counted during a hold is in the files once the hold
    // ends. From Sunday 23:57:30, the minutes at 23:58:30 and 23:59:30 both reach week 42, though
    // the second is counted while 2011-42.dat is held and the next, at 00:00:30, already belongs
    // to week 43.
    for (const RunCase& c : cases) {
        // In the clock case, 10 minutes go to Wednesday, and 5 more after the clock is set back
        // two hours. Then 10 go to Monday 10 Oct in week 41 (500 + 10 = 510), and 10 more after
        // the jump forward, giving Wednesday 25 and October 35.
        Run(c);
        // Files are checked after Run has stopped the timer and released every held file.
        ExpectFiles(c);
    }
}

// Without recording mode, the timer runs through three hours of ticks and the window is updated,
// but no usage file is touched.
TEST_F(RecordingRun, ViewingModeNeverOpensAUsageFile) {
    app.start.recordingMode = false;
    CreateDataFolders(app.start.DataFolder);
    // The clock is set but never moved, because DeliverTicks here does not advance it.
    testing::SetNow(DateFromFields(2011, 10, 19, 12, 0, 0));
    app.phase.timer = platform::StartTimer(1000, [this] { OnTimerTick(app.start, recorder); });
    headless::DeliverTicks(60);
    EXPECT_EQ(recorder.TickCounter, 60) << "advances, but is reset only when recording";
    headless::DeliverTicks(3 * 3600 - 60);
    // Across all 10800 ticks, no file was opened at all.
    EXPECT_EQ(headless::FileOpenCount(), 0);
    EXPECT_TRUE(fs::is_empty(app.start.DataFolder / "Weeks"));
    EXPECT_TRUE(fs::is_empty(app.start.DataFolder / "Months"));
    // The seconds field was written once per delivered tick: 60 + (3 × 3600 − 60) = 10800.
    EXPECT_EQ(headless::FindControl(control::SecondsField)->textSets, 3 * 3600);
}

} // namespace
} // namespace lumidor
