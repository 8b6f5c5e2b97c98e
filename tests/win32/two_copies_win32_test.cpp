// Two copies of Lumidor.exe on one data folder, as a user has them: the
// recorder started at logon runs all day, and a copy started by hand changes a
// limit and is closed. The recorder's end keeps that limit and goes by it.
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

constexpr int WeekLimitField = 26;

// The arrows that set a spin field: the up-down control on the same page
// whose buddy the field is.
HWND ArrowsOf(HWND field) {
    HWND page = GetParent(field);
    for (HWND arrows = FindWindowExW(page, nullptr, UPDOWN_CLASSW, nullptr); arrows != nullptr;
         arrows = FindWindowExW(page, arrows, UPDOWN_CLASSW, nullptr)) {
        DWORD_PTR buddy = 0;
        if (SendMessageTimeoutW(arrows, UDM_GETBUDDY, 0, 0, SMTO_NORMAL, testing::StateDeadline,
                                &buddy) &&
            reinterpret_cast<HWND>(buddy) == field)
            return arrows;
    }
    return nullptr;
}

std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string TextIn(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

TEST(TwoCopies, TheRecordersEndKeepsTheLimitAViewingCopySavedAndPrunesByIt) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Zwei Kopien");
    const fs::path data = temp / L"Zwei Kopien" / L"Data";
    fs::create_directories(data / L"Weeks");
    fs::create_directories(data / L"Months");
    // Thirty weeks long gone.
    for (int week = 1; week <= 30; ++week)
        testing::WriteFileBytes(data / L"Weeks" / WeekFileName(2011, week),
                                std::vector<std::uint8_t>(WeekRecordSize, 0));
    testing::WriteFileText(data / L"Settings.ini",
                           "CalendarWeeksLimit = 8\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n");

    testing::StartedProcess recorder = testing::StartProgram(program, L"/autorun", temp.path());
    HWND recorderWindow = testing::WaitForMainWindow(recorder);
    ASSERT_NE(recorderWindow, nullptr);

    // The user opens a viewing copy, sets 20 weeks there and closes it.
    testing::StartedProcess viewer = testing::StartProgram(program, L"", temp.path());
    HWND viewerWindow = testing::WaitForMainWindow(viewer);
    ASSERT_NE(viewerWindow, nullptr);
    HWND arrows = ArrowsOf(testing::ChildWithId(viewerWindow, WeekLimitField));
    ASSERT_NE(arrows, nullptr);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(arrows, UDM_SETPOS32, 0, 20, SMTO_NORMAL,
                                    testing::StateDeadline, &answer));
    PostMessageW(viewerWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(viewer), std::optional<DWORD>(0));
    const std::string viewersSettings =
        "CalendarWeeksLimit = 20\r\nYearLimit = 4\r\nHistoryItemsLimit = 30\r\n";
    EXPECT_EQ(TextIn(data / L"Settings.ini"), viewersSettings);
    EXPECT_FALSE(fs::exists(data / L"Weeks" / L"2011-10.dat")) << "the viewing copy prunes to 20";

    // The recorder, which read 8 weeks at its start, ends: the viewer's limit
    // stays in the file, and twenty week files stay, among them this week's
    // once a minute has been counted into it.
    PostMessageW(recorderWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(recorder), std::optional<DWORD>(0));
    EXPECT_EQ(TextIn(data / L"Settings.ini"), viewersSettings);
    EXPECT_EQ(EntriesIn(data / L"Weeks"), 20u);
    EXPECT_TRUE(fs::exists(data / L"Weeks" / L"2011-30.dat"));
    EXPECT_EQ(testing::ReadHistoryFile(data / L"History.dat").size(), 1u);
}

} // namespace
} // namespace lumidor
