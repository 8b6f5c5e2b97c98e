// Retention of usage files at shutdown: the oldest usage files beyond the limits
// go, everything else in "Weeks" and "Months" stays.
#include "core/data_folder.h"
#include "platform/headless/headless.h"
#include "recording/retention.h"
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A moment whose week and year files none of the cases hold.
const DateValue Elsewhere = DateFromFields(2030, 6, 12, 12, 0, 0);

// "name/" stands for a subfolder.
void CreateEntries(const fs::path& folder, const Names& names) {
    for (const std::string& name : names) {
        if (name.ends_with("/"))
            fs::create_directory(folder / name.substr(0, name.size() - 1));
        else
            testing::WriteFileText(folder / name, "x");
    }
}

Names EntriesOf(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

Names WeekFiles(int year, int firstWeek, int lastWeek) {
    Names names;
    for (int week = firstWeek; week <= lastWeek; ++week)
        names.push_back(std::to_string(year) + "-" + std::to_string(week) + ".dat");
    return names;
}

Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PruneCase {
    const char* name;
    Names weeks;
    Names months;
    std::int32_t weekLimit;
    std::int32_t yearLimit;
    Names weeksLeft;
    Names monthsLeft;
    DateValue now = Elsewhere;
};

class Retention : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }

    // A fresh data folder with the case's entries, pruned at its moment.
    void Prune(const PruneCase& c) {
        SCOPED_TRACE(c.name);
        fs::remove_all(temp / "Data");
        CreateDataFolders(data);
        CreateEntries(data / "Weeks", c.weeks);
        CreateEntries(data / "Months", c.months);
        PruneUsageFiles(data, c.now, c.weekLimit, c.yearLimit);
        EXPECT_EQ(EntriesOf(data / "Weeks"), Sorted(c.weeksLeft));
        EXPECT_EQ(EntriesOf(data / "Months"), Sorted(c.monthsLeft));
    }

    testing::TempFolder temp;
    const fs::path data = temp / "Data" / "";
};

TEST_F(Retention, DeletesTheOldestUsageFilesBeyondTheLimitsAndNothingElse) {
    const Names foreignWeeks = {"Thumbs.db",   "2011-09.dat", "2011-9.DAT",   "02011-9.dat",
                                "2011-54.dat", "2011-0.dat",  "1969-5.dat",   "2011-9.dat.bak",
                                "2011.dat",    "-2011-9.dat", "2011-9-1.dat", "2009-1.dat/",
                                "Alt/"};
    const Names foreignMonths = {"2011-9.dat", "11.dat",      "02011.dat",
                                 "2039.dat",   "desktop.ini", "2000.dat/"};
    const PruneCase cases[] = {
        {"five week files, limit 8", WeekFiles(2011, 1, 5), {}, 8, 4, WeekFiles(2011, 1, 5), {}},
        {"eight week files, limit 8", WeekFiles(2011, 1, 8), {}, 8, 4, WeekFiles(2011, 1, 8), {}},
        {"weeks 1 to 10, limit 8: week 10 is the newest",
         WeekFiles(2011, 1, 10),
         {},
         8,
         4,
         WeekFiles(2011, 3, 10),
         {}},
        {"across New Year, limit 4",
         WeekFiles(2010, 50, 52) + WeekFiles(2011, 1, 3),
         {},
         4,
         4,
         Names{"2010-52.dat"} + WeekFiles(2011, 1, 3),
         {}},
        {"years 2008 to 2012, limit 4",
         {},
         {"2008.dat", "2009.dat", "2010.dat", "2011.dat", "2012.dat"},
         8,
         4,
         {},
         {"2009.dat", "2010.dat", "2011.dat", "2012.dat"}},
        {"weeks 9 and 10 of two years, limit 3",
         {"2010-10.dat", "2010-9.dat", "2011-10.dat", "2011-9.dat"},
         {},
         3,
         4,
         {"2010-10.dat", "2011-10.dat", "2011-9.dat"},
         {}},
        {"foreign files and subfolders neither count nor go", foreignWeeks + WeekFiles(2011, 1, 9),
         foreignMonths + Names{"2010.dat", "2011.dat"}, 8, 1, foreignWeeks + WeekFiles(2011, 2, 9),
         foreignMonths + Names{"2011.dat"}},
        {"limit 0 deletes every usage file", foreignWeeks + WeekFiles(2011, 40, 42),
         foreignMonths + Names{"2011.dat"}, 0, 0, foreignWeeks, foreignMonths},
        {"a limit below 0 counts as 0",
         WeekFiles(2011, 40, 42),
         {"2011.dat"},
         -1,
         -2147483647 - 1,
         {},
         {}},
        {"a write cut off by a crash leaves a sibling that goes; other names stay",
         {"2011-42.dat", "2011-42.dat.new", "notes.new", "2011-42.new"},
         {"2011.dat.new", "2011.dat"},
         8,
         4,
         {"2011-42.dat", "2011-42.new", "notes.new"},
         {"2011.dat"}},
        {"folders that are empty", {}, {}, 8, 4, {}, {}},
    };
    for (const PruneCase& c : cases)
        Prune(c);
}

TEST_F(Retention, AMissingWeeksFolderStillPrunesTheYears) {
    fs::create_directories(data / "Months");
    CreateEntries(data / "Months", {"2010.dat", "2011.dat"});
    PruneUsageFiles(data, Elsewhere, 0, 1);
    EXPECT_EQ(EntriesOf(data / "Months"), (Names{"2011.dat"}));
    EXPECT_FALSE(fs::exists(data / "Weeks"));
}

TEST_F(Retention, AFileThatCannotBeDeletedStillCountsAsGone) {
    CreateDataFolders(data);
    CreateEntries(data / "Weeks", WeekFiles(2011, 1, 5));
    ASSERT_TRUE(headless::HoldFile(data / "Weeks" / "2011-1.dat", false));
    PruneUsageFiles(data, Elsewhere, 3, 4);
    headless::ReleaseHeldFiles();
    EXPECT_EQ(EntriesOf(data / "Weeks"), Sorted(Names{"2011-1.dat"} + WeekFiles(2011, 3, 5)))
        << "no newer week is deleted in its place";
}

// Checked against every day of every year a date value reaches whole: the
// newest day whose ISO week is the file's week.
TEST(WeekFileAge, IsTheNewestDayOfItsYearInItsWeek) {
    for (int year = 1970; year <= 2037; ++year) {
        int newest[54] = {};
        for (DateValue day = DateFromFields(year, 1, 1, 12, 0, 0); YearOfDate(day) == year;
             day += 86400)
            newest[WeekOfDate(day).week] = DayOfYearOfDate(day);
        for (int week = 1; week <= 53; ++week)
            ASSERT_EQ(NewestDayOfWeekFile(year, week), newest[week]) << year << "-" << week;
    }
}

// The files a run in the twelve weeks up to `now` leaves, newest first: the
// names of the days from `now` back, in the order each first appears.
Names FilesOfTwelveWeeksBefore(DateValue now) {
    Names names;
    for (DateValue day = now; day > now - 84 * 86400; day -= 86400) {
        const WeekOfYear week = WeekOfDate(day);
        const std::string name = WeekFileName(week.year, week.week);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// At every year's end, whether its last days lie in week 1 of the next year
// (2014-1.dat holds 29 to 31 December 2014) or in the year's last week, the
// files of the newest days stay and the current week's file is never deleted.
TEST_F(Retention, AtEveryYearsEndTheWeeksOfTheNewestDaysStay) {
    for (int year = 2014; year <= 2032; ++year) {
        for (const DateValue now :
             {DateFromFields(year, 12, 31, 20, 0, 0), DateFromFields(year + 1, 1, 2, 9, 0, 0)}) {
            SCOPED_TRACE(std::to_string(YearOfDate(now)) + "-" + std::to_string(MonthOfDate(now)) +
                         "-" + std::to_string(DayOfDate(now)));
            fs::remove_all(temp / "Data");
            CreateDataFolders(data);
            const Names files = FilesOfTwelveWeeksBefore(now);
            ASSERT_GT(files.size(), 8u);
            CreateEntries(data / "Weeks", files);
            PruneUsageFiles(data, now, 8, 4);
            EXPECT_EQ(EntriesOf(data / "Weeks"), Sorted(Names(files.begin(), files.begin() + 8)));
        }
    }
}

// The files being recorded into stay whatever the limit, even when the clock
// was set back behind newer files; the next oldest go in their place.
TEST_F(Retention, TheCurrentWeeksAndYearsFilesAreNeverDeleted) {
    const PruneCase cases[] = {
        {"limit 0", WeekFiles(2011, 40, 42), Names{"2010.dat", "2011.dat"}, 0, 0,
         Names{"2011-42.dat"}, Names{"2011.dat"}, DateFromFields(2011, 10, 19, 12, 0, 0)},
        {"the clock set back behind newer files", WeekFiles(2011, 9, 12),
         Names{"2011.dat", "2012.dat", "2013.dat"}, 2, 1, Names{"2011-10.dat", "2011-12.dat"},
         Names{"2011.dat"}, DateFromFields(2011, 3, 9, 12, 0, 0)},
        {"29 December 2014 in 2014-1.dat, limit 1",
         Names{"2014-1.dat", "2014-50.dat", "2014-51.dat", "2014-52.dat"}, Names{"2014.dat"}, 1, 1,
         Names{"2014-1.dat"}, Names{"2014.dat"}, DateFromFields(2014, 12, 29, 12, 0, 0)},
    };
    for (const PruneCase& c : cases)
        Prune(c);
}

} // namespace
} // namespace lumidor
