// Folders deeper than MAX_PATH: the file layer takes their paths as any other,
// and a recorder installed in one records into its 300-character data folder.
#include "app/lumidor.h"
#include "autostart/autostart.h"
#include "core/date.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "platform/win32/long_path_win32.h"
#include "recording/minute_accumulator.h"
#include "recording/usage_files.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// A folder path of at least this many characters below the base, in names of
// 40 characters (a name of a folder may have up to 255).
fs::path DeepFolderIn(const fs::path& base, std::size_t length) {
    fs::path folder = base;
    for (int level = 1; folder.native().size() < base.native().size() + length; ++level)
        folder /= L"Ein Ordner mit einem langen Namen Nr. " + std::to_wstring(level) + L"xx";
    return folder;
}

// The test's own way to the same files: the \\?\ form, written out here.
fs::path Extended(const fs::path& path) {
    return fs::path(L"\\\\?\\" + fs::absolute(path).wstring());
}

bool ExistsAt(const fs::path& path) {
    return GetFileAttributesW(Extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a deep folder, which the temporary folder's own removal cannot reach.
struct RemovedAtEnd {
    fs::path folder;
    ~RemovedAtEnd() {
        std::error_code ignored;
        fs::remove_all(Extended(folder), ignored);
    }
};

// Windows refuses the plain form of these at its file functions (Wine takes
// them either way, so only the form given to them shows the difference).
TEST(LongPaths, ALongPathGoesToTheFileFunctionsInItsExtendedForm) {
    std::wstring deep;
    for (int level = 0; level < 30; ++level)
        deep += L"Ordner " + std::to_wstring(level % 10) + L"\\";
    deep += L"History.dat";
    ASSERT_GT(deep.size(), std::size_t{MAX_PATH});
    std::wstring deepWithSlashes = deep;
    std::replace(deepWithSlashes.begin(), deepWithSlashes.end(), L'\\', L'/');
    const struct {
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        {L"", L""},
        {L"C:\\Lumidor\\Data\\History.dat", L"C:\\Lumidor\\Data\\History.dat"},
        {L"\\\\Server\\Freigabe\\Data\\", L"\\\\Server\\Freigabe\\Data\\"},
        {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
        // The extended form takes no slashes and no dots: the full path first.
        {L"C:/" + deepWithSlashes, L"\\\\?\\C:\\" + deep},
        {L"C:\\Lumidor\\.\\Umweg\\..\\" + deep, L"\\\\?\\C:\\Lumidor\\" + deep},
        {L"\\\\Server\\Freigabe\\" + deep, L"\\\\?\\UNC\\Server\\Freigabe\\" + deep},
        // Given in that form already (a program started by it): kept, with
        // its separators mended.
        {L"\\\\?\\C:\\Lumidor/Data/Weeks", L"\\\\?\\C:\\Lumidor\\Data\\Weeks"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(win32::FileSystemPath(fs::path(given)), expected) << fs::path(given).string();
}

TEST(LongPaths, EveryFileFunctionTakesAPathBeyondMaxPath) {
    testing::TempFolder temp;
    const RemovedAtEnd cleanup{temp / L"Tief"};
    const fs::path folder = DeepFolderIn(temp / L"Tief", 300);
    ASSERT_GT(folder.native().size(), std::size_t{MAX_PATH});

    // Every level made by the program itself, as it makes Data, Weeks and Months.
    fs::path made = temp.path();
    for (const fs::path& name : fs::relative(folder, temp.path())) {
        made /= name;
        ASSERT_TRUE(MakeFolder(made)) << made.native().size() << " characters";
    }
    EXPECT_TRUE(QueryPath(folder).isFolder);

    const fs::path file = folder / L"2011-42.dat";
    OpenFile* created = OpenForReadingAndWriting(file);
    ASSERT_NE(created, nullptr);
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_TRUE(WriteBytes(created, bytes, sizeof bytes));
    EXPECT_TRUE(CloseFile(created));
    EXPECT_TRUE(ExistsAt(file));
    EXPECT_EQ(QueryPath(file).size, 3u);

    EXPECT_TRUE(ReplaceFileAtomically(file, std::vector<std::uint8_t>{4, 5, 6, 7}));
    EXPECT_FALSE(ExistsAt(folder / L"2011-42.dat.new"));
    OpenFile* reader = OpenForReading(file);
    ASSERT_NE(reader, nullptr);
    std::uint8_t read[8] = {};
    EXPECT_EQ(ReadBytes(reader, read, sizeof read), 4u);
    EXPECT_EQ(read[3], 7);
    CloseFile(reader);
    OpenFile* emptied = CreateAnew(folder / L"History.dat");
    ASSERT_NE(emptied, nullptr);
    CloseFile(emptied);

    const std::optional<std::vector<FolderEntry>> entries = ListFolder(folder);
    ASSERT_TRUE(entries.has_value());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *entries)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "2011-42.dat", "History.dat"}));

    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(ExistsAt(file));
    EXPECT_FALSE(QueryPath(file).exists);
}

// A program folder deeper than a shortcut can hold: the Startup shortcut names
// the program, its folder and its icon by their short paths, which reach the
// same files, so Windows can start it from there.
TEST(LongPaths, TheStartupShortcutOfADeepProgramNamesItByItsShortPath) {
    testing::TempFolder temp;
    const RemovedAtEnd cleanup{temp / L"Tief"};
    const fs::path programFolder = DeepFolderIn(temp / L"Tief", 300);
    ASSERT_TRUE(fs::create_directories(Extended(programFolder)));
    const fs::path program = programFolder / L"Lumidor.exe";
    ASSERT_TRUE(CopyFileW(testing::LumidorExe().c_str(), Extended(program).c_str(), FALSE));
    const fs::path shortcut = StartupFolderPath() / L"Lumidor.lnk";
    struct ShortcutRemovedAtEnd {
        fs::path shortcut;
        ~ShortcutRemovedAtEnd() {
            std::error_code ignored;
            fs::remove(shortcut, ignored);
        }
    } removed{shortcut};

    ASSERT_TRUE(SetAutostart(program, true));
    const testing::ReadLink link = testing::ReadShellLink(shortcut);
    ASSERT_TRUE(link.loaded);
    EXPECT_LT(link.target.size(), std::size_t{MAX_PATH});
    EXPECT_TRUE(testing::SameFile(link.target, Extended(program))) << link.target;
    EXPECT_TRUE(testing::SameFile(link.workingFolder, Extended(programFolder)))
        << link.workingFolder;
    EXPECT_TRUE(testing::SameFile(link.iconFile, Extended(program))) << link.iconFile;
    EXPECT_EQ(link.arguments, L"/autorun");
    EXPECT_TRUE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostart(program, false));
}

// The whole recording run of the program's own code, in this process: Wine
// starts no program file as deep as this (its process start takes MAX_PATH
// characters at most), so the run goes on here with the deep path as its
// program file.
TEST(LongPaths, ARecorderInAFolderBeyondMaxPathRecordsIntoItsDataFolder) {
    testing::TempFolder temp;
    const RemovedAtEnd cleanup{temp / L"Tief"};
    const fs::path programFolder = DeepFolderIn(temp / L"Tief", 300);
    const fs::path data = programFolder / L"Data";
    ASSERT_GE(data.native().size(), 300u);
    fs::create_directories(Extended(programFolder));
    // The program file itself, whose icon the window and the notification area show.
    ASSERT_TRUE(CopyFileW(testing::LumidorExe().c_str(),
                          Extended(programFolder / L"Lumidor.exe").c_str(), FALSE));

    App app;
    PrepareApp(app, programFolder / L"Lumidor.exe", "\"Lumidor.exe\" /autorun");
    EXPECT_TRUE(ExistsAt(data / L"Weeks"));
    EXPECT_TRUE(ExistsAt(data / L"Months"));
    EXPECT_TRUE(ExistsAt(data / L"Recorder.lock"));
    EXPECT_TRUE(ExistsAt(data / L"Session.dat")) << "the running session was not written";
    const DateValue today = CurrentDate();
    for (int tick = 0; tick < TicksPerMinute; ++tick)
        OnTimerTick(app.start, app.recorder);

    // The window closes as soon as the run has built it.
    const DWORD runner = GetCurrentThreadId();
    bool windowIcon = false;
    bool notificationIcon = false;
    std::thread user([runner, &windowIcon, &notificationIcon] {
        HWND window = nullptr;
        testing::WaitUntil([&] {
            EnumThreadWindows(
                runner,
                [](HWND candidate, LPARAM found) {
                    wchar_t name[64] = {};
                    GetClassNameW(candidate, name, 64);
                    if (std::wstring_view(name) != L"LumidorMainWindow")
                        return TRUE;
                    *reinterpret_cast<HWND*>(found) = candidate;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&window));
            return window != nullptr;
        });
        // The window and the notification area show the program file's icon.
        windowIcon = GetClassLongPtrW(window, GCLP_HICON) != 0;
        notificationIcon =
            testing::WaitUntil([window] { return testing::HasNotificationIcon(window); });
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    RunStartedApp(app);
    user.join();
    EXPECT_TRUE(windowIcon);
    EXPECT_TRUE(notificationIcon);
    platform::ReleaseToolkit();

    const std::vector<std::uint8_t> week =
        testing::ReadFileBytes(Extended(WeekFilePath(app.start.DataFolder, today)));
    ASSERT_EQ(week.size(), WeekRecordSize);
    EXPECT_EQ(
        DecodeWeekRecord(std::span<const std::uint8_t, WeekRecordSize>(week.data(), WeekRecordSize))
            .Minutes[WeekdayCounter(WeekdayOfDate(today))],
        1);
    EXPECT_EQ(testing::ReadFileBytes(Extended(YearFilePath(app.start.DataFolder, today))).size(),
              YearRecordSize);
    EXPECT_EQ(testing::ReadHistoryFile(Extended(data / L"History.dat")).size(), 1u);
    EXPECT_TRUE(ExistsAt(data / L"Settings.ini"));
    EXPECT_FALSE(ExistsAt(data / L"Session.dat"));
}

} // namespace
} // namespace lumidor
