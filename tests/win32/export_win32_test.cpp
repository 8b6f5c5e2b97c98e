// The export as a user makes it on Windows: the real window and lists, the
// shell's folder browser with a path typed into its edit box, and the real
// message box at the end. The page and its charts are kept as test artifacts.
#include "app/lumidor.h"
#include "core/control_numbers.h"
#include "core/date.h"
#include "core/history_record.h"
#include "platform/toolkit.h"
#include "recording/usage_files.h"
#include "reports/html_export.h"
#include "reports/period_list.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"
#include "ui/main_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// What the user saw and did, from a second thread.
struct UserAtTheExport {
    // Counted by a timer of the program's thread.
    std::atomic<int> ticks = 0;
    int ticksWhileBrowserOpen = 0;
    bool browserShown = false;
    bool picked = false;
    bool typed = false;
    std::wstring message;
};

void AnswerTheExport(const fs::path& folder, UserAtTheExport& user) {
    HWND browser = testing::WaitForDialogOf(GetCurrentProcessId(), nullptr);
    if (browser == nullptr)
        return;
    user.browserShown = true;
    const int ticksAtOpen = user.ticks;
    // Picked in the tree, and typed into the edit box: this Wine takes only
    // the tree's selection, Windows also the typed path. The tree fills while
    // the browser opens; until then the folder is not found. A selection
    // changes the edit box, so the path is typed after it.
    HWND tree = FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
    user.picked = testing::WaitUntil([&] {
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        return testing::SelectedTreeItemText(tree) == folder.filename().wstring();
    });
    if (HWND edit = FindWindowExW(browser, nullptr, L"Edit", nullptr)) {
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        user.typed = true;
    }
    testing::WaitUntil([&] { return user.ticks > ticksAtOpen; });
    user.ticksWhileBrowserOpen = user.ticks - ticksAtOpen;
    SendMessageW(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);

    // The browser goes, the message box comes, titled "Lumidor".
    testing::WaitUntil([&] { return !IsWindow(browser); });
    HWND box = testing::WaitForDialogOf(GetCurrentProcessId(), L"Lumidor");
    if (box == nullptr)
        return;
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    user.message = text;
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

void Tick(int list, int item) {
    HWND window = testing::ChildWithId(testing::OwnTopLevelWindow(L"LumidorMainWindow"), list);
    ASSERT_NE(window, nullptr);
    LVITEMW state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(2);
    SendMessageW(window, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
}

std::vector<std::uint8_t> Prefix(const fs::path& file, std::size_t length) {
    std::vector<std::uint8_t> bytes = testing::ReadFileBytes(file);
    bytes.resize(std::min(bytes.size(), length));
    return bytes;
}

TEST(Win32Export, ThroughTheFolderBrowserAndTheMessageBox) {
    testing::TempFolder temp;
    App app;
    PrepareApp(app, testing::InstallLumidorIn(temp / L"Lumidor"), "Lumidor.exe");
    const fs::path data = app.start.DataFolder;
    WeekRecord week{42, 2011, {60, 120, 185, 0, 30, 600, 1440}};
    const WeekRecordBytes weekBytes = EncodeWeekRecord(week);
    testing::WriteFileBytes(data / "Weeks" / "2011-42.dat", {weekBytes.begin(), weekBytes.end()});
    testing::WriteFileBytes(data / "Weeks" / "2011-41.dat", std::vector<std::uint8_t>(31, 0));
    // A name outside every ANSI code page goes through the list and the files in UTF-16.
    testing::WriteFileBytes(data / "Weeks" / L"\u03A9-1.dat", {weekBytes.begin(), weekBytes.end()});
    YearRecord year{2011, {600, 1200, 0, 3000, 6000, 9000, 12000, 20000, 100, 5000, 7000, 44640}};
    const YearRecordBytes yearBytes = EncodeYearRecord(year);
    testing::WriteFileBytes(data / "Months" / "2011.dat", {yearBytes.begin(), yearBytes.end()});
    const auto session = EncodeHistoryRecord(
        {DateFromFields(2011, 10, 19, 8, 15, 0), DateFromFields(2011, 10, 19, 17, 40, 5)});
    testing::WriteFileBytes(data / "History.dat", {session.begin(), session.end()});

    ASSERT_TRUE(BuildMainWindow(app));
    platform::SetControlState(control::TabPanel, 4);
    FillPeriodList(app.start.DataFolder, WeekView, control::WeekExportList);
    FillPeriodList(app.start.DataFolder, YearView, control::YearExportList);
    ASSERT_EQ(platform::ItemCount(control::WeekExportList), 3);
    EXPECT_EQ(platform::CellText(control::WeekExportList, 2, 0), "\xCE\xA9-1");
    Tick(control::WeekExportList, 1);
    Tick(control::WeekExportList, 2);
    Tick(control::YearExportList, 0);
    platform::SetControlState(control::IncludeHistoryCheckbox, 1);
    // No screenshot here: the tab is switched without its notification and the
    // test program has no manifest, so the window would look as the program's
    // never does. The program's own tab screenshots come from Lumidor.exe.

    const fs::path exportFolder = temp / L"Bericht Ä";
    fs::create_directories(exportFolder);
    UserAtTheExport user;
    const platform::TimerId timer = platform::StartTimer(20, [&user] { ++user.ticks; });
    std::thread answerer([&] { AnswerTheExport(exportFolder, user); });
    ExportHtml(app.charts, app.start.DataFolder);
    answerer.join();
    platform::StopTimer(timer);
    platform::ReleaseToolkit();

    EXPECT_TRUE(user.browserShown);
    EXPECT_TRUE(user.picked);
    EXPECT_TRUE(user.typed);
    EXPECT_GT(user.ticksWhileBrowserOpen, 0) << "the timer runs while the browser is open";
    EXPECT_EQ(user.message, L"Daten wurden exportiert!");
    const fs::path page = exportFolder / L"Lumidor Export.html";
    ASSERT_TRUE(fs::exists(page));
    const std::vector<std::uint8_t> html = testing::ReadFileBytes(page);
    const std::string text(html.begin(), html.end());
    EXPECT_NE(text.find("Images/2011-42.png"), std::string::npos) << text;
    EXPECT_NE(text.find("Images/2011.png"), std::string::npos);
    EXPECT_EQ(text.find("2011-41"), std::string::npos);
    EXPECT_NE(text.find("<img src=\"Images/&#937;-1.png\""), std::string::npos);
    EXPECT_NE(text.find("19.10.2011 - 17:40:05"), std::string::npos);
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const wchar_t* image : {L"2011-42.png", L"2011.png", L"\u03A9-1.png"})
        EXPECT_EQ(Prefix(exportFolder / L"Images" / image, 8), signature) << image;
    EXPECT_FALSE(fs::exists(exportFolder / L"Images" / L"2011-41.png"));

    // The tables beside the page, as the usage files and History.dat hold
    // them: the week of 2011-42 (a period of no name the program gives a week
    // file has no row), the year 2011, the one session with no end known.
    const auto csv = [&](const wchar_t* name) {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(exportFolder / name);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(csv(L"Lumidor Wochen.csv"),
              "\xEF\xBB\xBFJahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;"
              "Summe\r\n2011;42;60;120;185;0;30;600;1440;2435\r\n");
    EXPECT_EQ(csv(L"Lumidor Jahre.csv"),
              "\xEF\xBB\xBFJahr;Januar;Februar;M\xC3\xA4rz;April;Mai;Juni;Juli;August;September;"
              "Oktober;November;Dezember;Summe\r\n"
              "2011;600;1200;0;3000;6000;9000;12000;20000;100;5000;7000;44640;108540\r\n");
    EXPECT_EQ(csv(L"Lumidor Verlauf.csv"), "\xEF\xBB\xBF"
                                           "Eingeschaltet;Ausgeschaltet;Minuten;Ende\r\n"
                                           "19.10.2011 08:15:00;19.10.2011 17:40:05;565;\r\n");

    // Kept for a look at the page and its charts.
    const fs::path kept = testing::ArtifactsFolder() / L"export";
    fs::remove_all(kept);
    fs::create_directories(kept);
    fs::copy(exportFolder, kept, fs::copy_options::recursive);
}

} // namespace
} // namespace lumidor
