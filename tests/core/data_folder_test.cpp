/*
 * Checks where the data folder lies and how its Weeks and Months subfolders are made.
 * DataFolderFor takes the folder part of the program path, up to its last slash or backslash, and
 * appends Data with a trailing separator. WeeksFolder and MonthsFolder build on that result.
 * CreateDataFolders makes Data, Weeks and Months but no parent folder. Both it and
 * ProbeDataFolders report the first folder that cannot take files as a FolderFailure, or nothing
 * when all succeed.
 */
#include "core/data_folder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, LiesBesideTheProgramFileWithATrailingSeparator) {
    testing::TempFolder temp;
    const fs::path program = temp / "Mit Leerzeichen" / "Lumidor.exe";
    const fs::path data = DataFolderFor(program);
    EXPECT_EQ(data, temp / "Mit Leerzeichen" / "Data" / "");
    // The trailing separator leaves the last path component empty.
    EXPECT_EQ(data.filename(), fs::path());
    EXPECT_EQ(FolderPartOf(program), temp / "Mit Leerzeichen" / "");
}

TEST(FolderPartOf, EndsAtTheLastBackslashOrSlash) {
    struct FolderCase {
        fs::path path;
        fs::path folder;
    };
    // Both separator kinds count on every platform, so a mixed path ends at whichever comes last.
    // A path already ending in a separator is returned whole, and a bare file name or an empty
    // path gives an empty folder.
    const FolderCase cases[] = {
        {"C:\\Programme\\Lumidor\\Lumidor.exe", "C:\\Programme\\Lumidor\\"},
        {"/opt/lumidor/Lumidor.exe", "/opt/lumidor/"},
        {"C:\\a/b\\c/Lumidor.exe", "C:\\a/b\\c/"},
        {"C:\\Lumidor\\", "C:\\Lumidor\\"},
        {"Lumidor.exe", ""},
        {"", ""},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(FolderPartOf(c.path).native(), c.folder.native()) << c.path;
    }
}

TEST(DataFolder, StripsTrailingSeparatorsAndSpacesBeforeCreating) {
    // Any run of slashes, backslashes and spaces at the end is removed, so "abc/ / " becomes
    // "abc". A space inside the name stays, and an empty path stays empty.
    EXPECT_EQ(StripTrailingSeparators(fs::path("abc/ / ")), fs::path("abc"));
    EXPECT_EQ(StripTrailingSeparators(fs::path("abc\\\\")), fs::path("abc"));
    EXPECT_EQ(StripTrailingSeparators(fs::path("a b")), fs::path("a b"));
    EXPECT_EQ(StripTrailingSeparators(fs::path("")), fs::path(""));
}

TEST(DataFolder, CreatesDataWeeksAndMonthsAndLeavesExistingOnesAlone) {
    testing::TempFolder temp;
    const fs::path data = DataFolderFor(temp / "Lumidor.exe");
    CreateDataFolders(data);
    EXPECT_TRUE(fs::is_directory(temp / "Data" / "Weeks"));
    EXPECT_TRUE(fs::is_directory(temp / "Data" / "Months"));

    // The four-byte file placed in Weeks must survive the second call, so existing folders are
    // neither cleared nor recreated.
    testing::WriteFileText(temp / "Data" / "Weeks" / "2011-42.dat", "kept");
    CreateDataFolders(data);
    EXPECT_EQ(testing::ReadFileBytes(temp / "Data" / "Weeks" / "2011-42.dat").size(), 4u);
}

TEST(DataFolder, CreatesNoParentFolders) {
    testing::TempFolder temp;
    // The parent folder "missing" does not exist, and the call must create nothing, unlike
    // create_directories.
    const fs::path data = DataFolderFor(temp / "missing" / "Lumidor.exe");
    CreateDataFolders(data);
    EXPECT_FALSE(fs::exists(temp / "missing"));
}

// Found by making the folders and writing into them: the first folder that
// is not there afterwards, or that refuses a file, and the reason the system
// gave. A probe leaves nothing behind.
TEST(DataFolder, TellsWhichFolderCannotTakeFilesAndWhy) {
    using platform::FileFailure;
    struct FolderCase {
        const char* name;
        fs::path programFolder; // below the temporary folder
        // A file standing where a folder should be, below the program folder.
        fs::path fileInTheWay;
        std::optional<FolderFailure> failure; // the folder below the temporary folder
    };
    const FolderCase cases[] = {
        {"all can be made", "ok", "", std::nullopt},
        {"no program folder", "missing", "",
         FolderFailure{fs::path("missing") / "Data", FileFailure::NotFound}},
        {"a file named Data", "file", "Data",
         FolderFailure{fs::path("file") / "Data", FileFailure::Other}},
        {"a file named Weeks", "weeks", fs::path("Data") / "Weeks",
         FolderFailure{fs::path("weeks") / "Data" / "Weeks", FileFailure::Other}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        const fs::path program = temp / c.programFolder;
        // The missing case leaves the program folder uncreated, which gives NotFound for Data. A
        // plain file standing in the way of Data or Weeks gives Other instead.
        if (c.programFolder != "missing")
            fs::create_directories(program);
        if (!c.fileInTheWay.empty()) {
            fs::create_directories((program / c.fileInTheWay).parent_path());
            testing::WriteFileText(program / c.fileInTheWay, "kein Ordner");
        }
        std::optional<FolderFailure> expected = c.failure;
        // Expected folders are written relative to each case's temporary folder and are made
        // absolute here.
        if (expected)
            expected->folder = temp / expected->folder;
        const fs::path data = DataFolderFor(program / "Lumidor.exe");
        // Both functions must report the same folder and reason for each case.
        for (auto find : {CreateDataFolders, ProbeDataFolders}) {
            const std::optional<FolderFailure> found = find(data);
            EXPECT_EQ(found.has_value(), expected.has_value());
            if (found && expected) {
                EXPECT_EQ(found->folder, expected->folder);
                EXPECT_EQ(found->why, expected->why);
            }
        }
        if (!expected) {
            // Only directories may remain after a successful create and probe, so any file a probe
            // wrote must be gone.
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
                EXPECT_TRUE(entry.is_directory()) << entry.path();
            EXPECT_TRUE(fs::is_directory(data / "Months"));
        }
    }
}

TEST(DataFolder, UsageFoldersAreInsideTheDataFolder) {
    const fs::path data = DataFolderFor(fs::path("prog") / "Lumidor.exe");
    EXPECT_EQ(WeeksFolder(data), fs::path("prog") / "Data" / "Weeks" / "");
    EXPECT_EQ(MonthsFolder(data), fs::path("prog") / "Data" / "Months" / "");
}

} // namespace
} // namespace lumidor
