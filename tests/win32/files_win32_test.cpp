// The Win32 file layer: share modes, atomic replacement, listings.
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Two read opens of one file coexist, but while any handle is held a write open, an atomic
// replacement and a removal each fail; the three bytes of "abc" survive both phases.
TEST(Win32Files, ReadersShareAndExcludeWriters) {
    testing::TempFolder temp;
    const fs::path file = temp / "2011-42.dat";
    testing::WriteFileText(file, "abc");

    OpenFile* reader = OpenForReading(file);
    ASSERT_NE(reader, nullptr);
    OpenFile* secondReader = OpenForReading(file);
    EXPECT_NE(secondReader, nullptr);
    EXPECT_EQ(OpenForReadingAndWriting(file), nullptr) << "a write open must fail while read";
    // The replacement has to put new contents in place of a file that two readers hold, so it
    // fails and leaves "abc" as it was.
    EXPECT_FALSE(ReplaceFileAtomically(file, std::vector<std::uint8_t>{1}));
    CloseFile(secondReader);
    CloseFile(reader);

    OpenFile* writer = OpenForReadingAndWriting(file);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(OpenForReading(file), nullptr) << "a read open must fail while written";
    EXPECT_EQ(OpenForReadingAndWriting(file), nullptr);
    // Removal fails too while the writer holds the file; the length check after the close shows
    // that no failed call changed the file.
    EXPECT_FALSE(RemoveFile(file));
    CloseFile(writer);
    EXPECT_EQ(testing::ReadFileBytes(file).size(), 3u);
}

TEST(Win32Files, OpenForWritingKeepsContentsAndCreateAnewEmpties) {
    testing::TempFolder temp;
    const fs::path file = temp / "f.dat";
    // A read open never creates a missing file; the read-and-write open below does.
    EXPECT_EQ(OpenForReading(file), nullptr);

    OpenFile* created = OpenForReadingAndWriting(file);
    ASSERT_NE(created, nullptr);
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(WriteBytes(created, bytes, 5));
    EXPECT_TRUE(CloseFile(created));

    OpenFile* again = OpenForReadingAndWriting(file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(FileLength(again), std::optional<std::uint64_t>(5));
    // Worked bytes: after 1,2,3,4,5 are written, seeking to offset 1 and writing 1,2 overwrites
    // positions 1 and 2; the seek to the end then appends 1, giving 1,1,2,4,5,1.
    EXPECT_TRUE(SeekTo(again, 1));
    EXPECT_TRUE(WriteBytes(again, bytes, 2));
    EXPECT_TRUE(SeekToEnd(again));
    EXPECT_TRUE(WriteBytes(again, bytes, 1));
    CloseFile(again);
    EXPECT_EQ(testing::ReadFileBytes(file), (std::vector<std::uint8_t>{1, 1, 2, 4, 5, 1}));

    OpenFile* reader = OpenForReading(file);
    std::uint8_t buffer[10] = {};
    // The first read returns only the six bytes present, though the buffer holds ten; the second
    // read, at the end of the file, returns zero.
    EXPECT_EQ(ReadBytes(reader, buffer, sizeof buffer), 6u);
    EXPECT_EQ(ReadBytes(reader, buffer, sizeof buffer), 0u);
    CloseFile(reader);

    // Unlike the read-and-write open, which keeps contents, CreateAnew cuts an existing file to
    // length zero.
    OpenFile* emptied = CreateAnew(file);
    ASSERT_NE(emptied, nullptr);
    CloseFile(emptied);
    EXPECT_EQ(QueryPath(file).size, 0u);
}

// The reason Windows gives for a failure, in the terms a user can act on.
TEST(Win32Files, FailuresTellWhy) {
    testing::TempFolder temp;
    // A read-only file is left out: Wine maps it to permission bits, which
    // do not stop a test that runs as root.
    const fs::path existing = temp / "Settings.ini";
    testing::WriteFileText(existing, "alt");
    // Pairs an operation that must fail with the failure category LastFileFailure must report
    // straight after it.
    struct ReasonCase {
        const char* name;
        std::function<bool()> operation; // true when it succeeded
        FileFailure why;
    };
    const std::vector<std::uint8_t> bytes{1};
    const ReasonCase cases[] = {
        {"no such folder", [&] { return ReplaceFileAtomically(temp / "fehlt" / "f.dat", bytes); },
         FileFailure::NotFound},
        {"no parent folder", [&] { return MakeFolder(temp / "fehlt" / "Data"); },
         FileFailure::NotFound},
        {"a name that exists", [&] { return MakeFolder(existing); }, FileFailure::Other},
        // Windows denies the rename over a file held open, though the folder
        // took the sibling: no lack of rights.
        {"a file another program reads",
         [&] {
             // The ScopedFile holds the read handle only for this call, so the replacement meets a
             // held file and the handle is gone before the next case.
             const ScopedFile reader(OpenForReading(existing));
             return ReplaceFileAtomically(existing, bytes);
         },
         FileFailure::Other},
        {"a folder where a file should be", [&] { return CreateAnew(temp.path()) != nullptr; },
         FileFailure::NoPermission},
    };
    // LastFileFailure is read straight after each operation, before any other file call of the
    // loop.
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.operation());
        EXPECT_EQ(LastFileFailure(), c.why);
    }
    // None of the failed operations changed Settings.ini; its three bytes "alt" remain.
    EXPECT_EQ(testing::ReadFileBytes(existing).size(), 3u);
}

TEST(Win32Files, WrittenBytesAreFlushedToDisk) {
    testing::TempFolder temp;
    const fs::path file = temp / "History.dat";
    OpenFile* writer = OpenForReadingAndWriting(file);
    ASSERT_NE(writer, nullptr);
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(WriteBytes(writer, bytes, 8));
    EXPECT_TRUE(FlushFile(writer));
    EXPECT_TRUE(CloseFile(writer));
    EXPECT_EQ(testing::ReadFileBytes(file), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Flushing with no open file is reported as a failure.
    EXPECT_FALSE(FlushFile(nullptr));
}

TEST(Win32Files, AtomicReplacementLeavesNoSiblingBehind) {
    testing::TempFolder temp;
    const fs::path file = temp / L"Settings.ini";
    testing::WriteFileText(file, "old");
    EXPECT_TRUE(ReplaceFileAtomically(file, std::vector<std::uint8_t>{'n', 'e', 'w', '!'}));
    EXPECT_EQ(testing::ReadFileBytes(file), (std::vector<std::uint8_t>{'n', 'e', 'w', '!'}));
    // A successful replacement leaves no file under the sibling name checked here.
    EXPECT_FALSE(fs::exists(temp / L"Settings.ini.new"));
    EXPECT_FALSE(ReplaceFileAtomically(temp / L"missing" / L"x", std::vector<std::uint8_t>{1}));
}

TEST(Win32Files, ListsEveryEntryAndTellsFoldersApart) {
    testing::TempFolder temp;
    // A missing folder gives no listing at all, which is told apart from an empty one.
    EXPECT_FALSE(ListFolder(temp / "missing").has_value());
    ASSERT_TRUE(MakeFolder(temp / "Weeks"));
    // MakeFolder reports false when the folder already exists.
    EXPECT_FALSE(MakeFolder(temp / "Weeks"));
    testing::WriteFileText(temp / "Weeks" / "2011-9.dat", "x");
    testing::WriteFileText(temp / "Weeks" / "Thumbs.db", "x");
    ASSERT_TRUE(MakeFolder(temp / "Weeks" / "sub"));

    auto entries = ListFolder(temp / "Weeks");
    ASSERT_TRUE(entries.has_value());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *entries) {
        names.push_back(entry.name);
        // The listing keeps the "." and ".." entries and marks them as folders beside "sub"; each
        // other entry is a file.
        EXPECT_EQ(entry.isFolder, entry.name == "sub" || entry.name == "." || entry.name == "..");
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "2011-9.dat", "Thumbs.db", "sub"}));

    // RemoveFile fails on a folder, which stays in place, as QueryPath confirms below.
    EXPECT_FALSE(RemoveFile(temp / "Weeks" / "sub"));
    EXPECT_TRUE(RemoveFile(temp / "Weeks" / "Thumbs.db"));
    EXPECT_FALSE(QueryPath(temp / "Weeks" / "Thumbs.db").exists);
    EXPECT_TRUE(QueryPath(temp / "Weeks" / "sub").isFolder);
}

} // namespace
} // namespace lumidor
