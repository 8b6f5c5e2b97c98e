// Settings.ini and History.dat on Windows files: any character in the data
// folder's path, and a file held open by another process.
#include "history/history_file.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Opened as another program would, sharing reading only.
HANDLE HoldOpen(const fs::path& file) {
    // The share mode lets others only read, so while the handle is open any attempt to write,
    // replace or delete the file fails with a sharing violation; OPEN_EXISTING makes it fail if
    // the file is not there yet.
    return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(Win32Settings, SaveAndLoadInAFolderOfAnyNameAndKeepTheOldFileWhenHeld) {
    testing::TempFolder temp;
    // Appending an empty component leaves the folder path ending in a separator, and the name
    // mixes Cyrillic and Latin-1 letters that a narrow-character path could not carry.
    const fs::path data = temp / L"Daten \u0416 \u00FC" / L"";
    fs::create_directories(data);

    SaveSettings(data, Limits{});
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(data / L"Settings.ini");
    // Default limits come out in this fixed order, each line ended by CR LF and spaced around the
    // equals sign.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "CalendarWeeksLimit = 8\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n");
    SaveSettings(data, {12, 3, 45});
    EXPECT_EQ(ReadSettings(data), std::optional<Limits>(Limits{12, 3, 45}));

    // With the old file held, SaveSettings cannot put the new content in place; the old values
    // must still read back and no Settings.ini.new may be left behind.
    HANDLE held = HoldOpen(data / L"Settings.ini");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveSettings(data, Limits{});
    CloseHandle(held);
    EXPECT_EQ(ReadSettings(data), std::optional<Limits>(Limits{12, 3, 45}));
    EXPECT_FALSE(fs::exists(data / L"Settings.ini.new"));
}

TEST(Win32History, TailReplaceAndAlignedAppend) {
    testing::TempFolder temp;
    const fs::path file = temp / L"Verlauf \u0105" / L"History.dat";
    fs::create_directories(file.parent_path());
    std::vector<HistoryRecord> records;
    // Record i runs from 1000·i to 1000·i + 500, so records 0 to 49 are all distinct.
    for (int i = 0; i < 50; ++i)
        records.push_back({1000 * i, 1000 * i + 500});
    ASSERT_TRUE(ReplaceHistoryFile(file, records));
    std::vector<std::uint8_t> bytes = testing::ReadFileBytes(file);
    // 50 records of 8 bytes each give 400 bytes.
    ASSERT_EQ(bytes.size(), 400u);
    // Three stray bytes leave a piece shorter than a record at the end, as an interrupted append
    // would.
    bytes.insert(bytes.end(), {1, 2, 3});
    testing::WriteFileBytes(file, bytes);

    // The file is 403 bytes: 403 / 8 counts 50 whole records with 3 bytes over, and asking for 30
    // returns records 20 to 49.
    const std::optional<HistoryTail> tail = ReadHistoryTail(file, 30);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->recordCount, 50u);
    EXPECT_TRUE(tail->trailingPiece);
    EXPECT_TRUE(tail->readToEnd);
    EXPECT_EQ(tail->newest, std::vector<HistoryRecord>(records.begin() + 20, records.end()));

    ASSERT_EQ(AppendHistoryRecord(file, {77, 88}), AppendOutcome::Stored);
    // 408 bytes is 51 records of 8, so the new record went in at offset 400 in place of the 3-byte
    // piece rather than after it.
    EXPECT_EQ(fs::file_size(file), 408u);
    EXPECT_EQ(ReadHistoryTail(file, 1)->newest, (std::vector<HistoryRecord>{{77, 88}}));

    // While held, both replacing and appending must fail and leave the 408 bytes untouched.
    HANDLE held = HoldOpen(file);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(
        ReplaceHistoryFile(file, std::vector<HistoryRecord>(records.begin(), records.begin() + 1)));
    EXPECT_EQ(AppendHistoryRecord(file, {1, 2}), AppendOutcome::NotWritten);
    CloseHandle(held);
    EXPECT_EQ(fs::file_size(file), 408u);
}

} // namespace
} // namespace lumidor
