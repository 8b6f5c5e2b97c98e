// The headless file layer stands in for Windows: its share rules and faults
// must behave as the Win32 layer does, or the program tests prove nothing.
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// headless::Reset runs on both sides of each test, so holds and budgets never outlast it.
class HeadlessFiles : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
    testing::TempFolder temp;
};

TEST_F(HeadlessFiles, ShareRulesMatchTheWindowsOpens) {
    const fs::path file = temp / "2011-42.dat";
    testing::WriteFileText(file, "abc");

    // With false, the hold is shared. Other readers may open the file, but opening for writing,
    // creating anew, removing and replacing are all refused.
    ASSERT_TRUE(headless::HoldFile(file, false));
    OpenFile* reader = OpenForReading(file);
    EXPECT_NE(reader, nullptr) << "readers share";
    EXPECT_EQ(OpenForReadingAndWriting(file), nullptr);
    EXPECT_EQ(CreateAnew(file), nullptr);
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_FALSE(ReplaceFileAtomically(file, std::vector<std::uint8_t>{1}));
    CloseFile(reader);
    headless::ReleaseHeldFiles();

    // An exclusive hold also blocks readers, and a second exclusive hold on the same file fails.
    ASSERT_TRUE(headless::HoldFile(file, true));
    EXPECT_EQ(OpenForReading(file), nullptr);
    EXPECT_EQ(OpenForReadingAndWriting(file), nullptr);
    EXPECT_FALSE(headless::HoldFile(file, true));
    headless::ReleaseHeldFiles();

    // After the release, the file opens for writing, and opening it does not truncate it: the 3
    // bytes stay.
    OpenFile* writer = OpenForReadingAndWriting(file);
    ASSERT_NE(writer, nullptr);
    CloseFile(writer);
    EXPECT_EQ(testing::ReadFileBytes(file).size(), 3u);
}

// The budget counts bytes across writes.
TEST_F(HeadlessFiles, AWriteBudgetFailsWritesPartWay) {
    const fs::path file = temp / "f.dat";
    headless::SetWriteBudget(5);
    OpenFile* writer = CreateAnew(file);
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(WriteBytes(writer, bytes, 3));
    // Only 2 of the 5 budgeted bytes remain, so this write stores those 2 and reports failure. The
    // next write has none left, which gives the file 1, 2, 3, 1, 2.
    EXPECT_FALSE(WriteBytes(writer, bytes, 3));
    EXPECT_FALSE(WriteBytes(writer, bytes, 1));
    CloseFile(writer);
    EXPECT_EQ(testing::ReadFileBytes(file), (std::vector<std::uint8_t>{1, 2, 3, 1, 2}));

    testing::WriteFileText(temp / "g.dat", "old");
    headless::SetWriteBudget(2);
    // A budget of 2 cannot hold the 3 new bytes. The replacement fails, the old content stays
    // whole, and no .new file is left over.
    EXPECT_FALSE(ReplaceFileAtomically(temp / "g.dat", std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(testing::ReadFileBytes(temp / "g.dat"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(fs::exists(temp / "g.dat.new"));
    // A budget of -1 lifts the limit.
    headless::SetWriteBudget(-1);
    EXPECT_TRUE(ReplaceFileAtomically(temp / "g.dat", std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(testing::ReadFileBytes(temp / "g.dat"), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

// Each fault gives the reason Windows gives for its kind of failure, and a
// refused folder still reads.
TEST_F(HeadlessFiles, FailuresTellWhyAsWindowsDoes) {
    fs::create_directories(temp / "Data");
    testing::WriteFileText(temp / "Data" / "Settings.ini", "alt");
    const fs::path settings = temp / "Data" / "Settings.ini";
    const std::vector<std::uint8_t> bytes{1};
    // fault sets up the failure, operation attempts the call, and why is the reason
    // LastFileFailure must then report.
    struct ReasonCase {
        const char* name;
        std::function<void()> fault;
        std::function<bool()> operation; // true when it succeeded
        FileFailure why;
    };
    // Some reasons are not obvious. Making a folder that exists is Other, creating a file where a
    // folder stands is NoPermission, and a held file is Other. A write budget of 0 reports
    // DiskFull unless a reason is given as its second argument.
    const ReasonCase cases[] = {
        {"no such folder", [] {},
         [&] { return ReplaceFileAtomically(temp / "fehlt" / "f.dat", bytes); },
         FileFailure::NotFound},
        {"no parent folder", [] {}, [&] { return MakeFolder(temp / "fehlt" / "Data"); },
         FileFailure::NotFound},
        {"a folder of that name exists", [] {}, [&] { return MakeFolder(temp / "Data"); },
         FileFailure::Other},
        {"a folder where a file should be", [] {},
         [&] { return CreateAnew(temp / "Data") != nullptr; }, FileFailure::NoPermission},
        {"a file another program holds", [&] { headless::HoldFile(settings, false); },
         [&] { return ReplaceFileAtomically(settings, bytes); }, FileFailure::Other},
        {"a full disk", [] { headless::SetWriteBudget(0); },
         [&] { return ReplaceFileAtomically(settings, bytes); }, FileFailure::DiskFull},
        {"a budget that names a removed medium",
         [] { headless::SetWriteBudget(0, FileFailure::NotFound); },
         [&] { return ReplaceFileAtomically(settings, bytes); }, FileFailure::NotFound},
        {"no right to make a folder",
         [&] { headless::RefuseWritesIn(temp.path(), FileFailure::NoPermission); },
         [&] { return MakeFolder(temp / "Neu"); }, FileFailure::NoPermission},
        {"a write-protected file",
         [&] { headless::RefuseWritesIn(temp / "Data", FileFailure::ReadOnly); },
         [&] { return OpenForReadingAndWriting(settings) != nullptr; }, FileFailure::ReadOnly},
        {"a write-protected deletion",
         [&] { headless::RefuseWritesIn(temp / "Data", FileFailure::ReadOnly); },
         [&] { return RemoveFile(settings); }, FileFailure::ReadOnly},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean headless state, so only its own fault applies.
        headless::Reset();
        c.fault();
        EXPECT_FALSE(c.operation());
        EXPECT_EQ(LastFileFailure(), c.why);
        // Only a failure sets the reason, and a refused folder still reads.
        ScopedFile reader(OpenForReading(settings));
        EXPECT_NE(reader, nullptr);
        // The successful open does not clear the reason the failed call left, and a folder refused
        // for writes can still be read.
        EXPECT_EQ(LastFileFailure(), c.why);
    }
    headless::Reset();
    // None of the failed calls changed the settings file or made the refused folder.
    EXPECT_EQ(testing::ReadFileBytes(settings), (std::vector<std::uint8_t>{'a', 'l', 't'}));
    EXPECT_FALSE(fs::exists(temp / "Neu"));
}

// A refusal covers the folder and what lies below it, nothing beside it.
TEST_F(HeadlessFiles, ARefusedFolderEndsAtItsOwnName) {
    headless::RefuseWritesIn(temp / "Data", FileFailure::NoPermission);
    EXPECT_FALSE(MakeFolder(temp / "Data"));
    // Data2 shares the prefix of Data but does not lie below it, so the refusal does not reach it.
    EXPECT_TRUE(MakeFolder(temp / "Data2"));
    EXPECT_TRUE(ReplaceFileAtomically(temp / "Data2" / "f.dat", std::vector<std::uint8_t>{1}));
    // A refusal given an empty path lifts the refusal, after which Data can be made.
    headless::RefuseWritesIn({}, FileFailure::Other);
    EXPECT_TRUE(MakeFolder(temp / "Data"));
}

TEST_F(HeadlessFiles, AReadBudgetFailsReadsPartWay) {
    const fs::path file = temp / "h.dat";
    testing::WriteFileText(file, "abcdefgh");
    // The budget allows 5 bytes: the reads get 3, then the 2 left, then 0.
    headless::SetReadBudget(5);
    OpenFile* reader = OpenForReading(file);
    std::uint8_t bytes[8] = {};
    EXPECT_EQ(ReadBytes(reader, bytes, 3), 3u);
    EXPECT_EQ(ReadBytes(reader, bytes, 3), 2u);
    EXPECT_EQ(ReadBytes(reader, bytes, 1), 0u) << "a failed read looks like the end";
    headless::SetReadBudget(-1);
    // With the budget lifted, the read continues after the 5 bytes already read ("abcde"), so the
    // rest is "fgh".
    EXPECT_EQ(ReadBytes(reader, bytes, 8), 3u);
    EXPECT_EQ(std::string(bytes, bytes + 3), "fgh");
    CloseFile(reader);
}

TEST_F(HeadlessFiles, ListingYieldsEveryEntryLikeFindFirstFile) {
    // A missing folder gives no listing at all, which is not the same as an empty one.
    EXPECT_FALSE(ListFolder(temp / "missing").has_value());
    testing::WriteFileText(temp / "2011-9.dat", "x");
    ASSERT_TRUE(MakeFolder(temp / "sub"));
    EXPECT_FALSE(MakeFolder(temp / "sub"));
    EXPECT_FALSE(MakeFolder(temp / "no" / "parents"));
    auto entries = ListFolder(temp.path());
    ASSERT_TRUE(entries.has_value());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *entries) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.isFolder, entry.name != "2011-9.dat");
    }
    std::sort(names.begin(), names.end());
    // As with FindFirstFile, the listing includes "." and "..", both marked as folders. The order
    // is not fixed, hence the sort.
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "2011-9.dat", "sub"}));
    // Neither a file removal nor a read-open accepts a folder.
    EXPECT_FALSE(RemoveFile(temp / "sub"));
    EXPECT_EQ(OpenForReading(temp / "sub"), nullptr);
    EXPECT_TRUE(QueryPath(temp / "sub").isFolder);
    EXPECT_EQ(QueryPath(temp / "2011-9.dat").size, 1u);
}

} // namespace
} // namespace lumidor
