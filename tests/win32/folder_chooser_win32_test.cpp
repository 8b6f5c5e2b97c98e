// The shell's folder browser as the export shows it, answered from a second
// thread the way a user answers it.
#include "platform/toolkit.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <thread>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

struct Search {
    HWND found = nullptr;
    std::wstring text;
};

BOOL CALLBACK FindChildWithText(HWND child, LPARAM search) {
    auto* wanted = reinterpret_cast<Search*>(search);
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    if (wanted->text == text) {
        wanted->found = child;
        return FALSE;
    }
    return TRUE;
}

struct SeenDialog {
    bool found = false;
    bool captionShown = false;
    bool editBox = false;
    HWND owner = nullptr;
    // Pressing the button waits until the tree shows this item selected; a
    // browser that never shows it is cancelled instead.
    std::wstring awaitedSelection;
    std::wstring selection;
};

// Waits for the browser, looks at it, then presses a button.
void AnswerBrowser(int button, SeenDialog& seen) {
    HWND dialog = testing::WaitForDialogOf(GetCurrentProcessId(), nullptr);
    if (dialog == nullptr)
        return;
    seen.found = true;
    Search caption{nullptr, L"Exportiere HTML-Datei"};
    EnumChildWindows(dialog, FindChildWithText, reinterpret_cast<LPARAM>(&caption));
    seen.captionShown = caption.found != nullptr;
    seen.editBox = FindWindowExW(dialog, nullptr, L"Edit", nullptr) != nullptr;
    seen.owner = GetWindow(dialog, GW_OWNER);
    if (!seen.awaitedSelection.empty()) {
        HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
        if (!testing::WaitUntil([&] {
                seen.selection = testing::SelectedTreeItemText(tree);
                return seen.selection == seen.awaitedSelection;
            }))
            button = IDCANCEL;
    }
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

fs::path ChooseAnswered(const fs::path& initial, int button, SeenDialog& seen) {
    std::thread answerer([&] { AnswerBrowser(button, seen); });
    fs::path chosen = platform::ChooseFolder("Exportiere HTML-Datei", initial);
    answerer.join();
    return chosen;
}

// Opens the browser on the folder and confirms it once the tree shows it
// selected. This Wine's browser now and then stops the initial selection at a
// folder on its way, the user's folder, and keeps it there for good (seen in a
// few of some fifty runs, each time in the first browser after a long test; the
// next browser took it). The user then cancels and opens the browser again.
fs::path ConfirmInitialSelection(const fs::path& folder, SeenDialog& seen) {
    fs::path chosen;
    int openings = 0;
    do {
        seen = SeenDialog{};
        seen.awaitedSelection = folder.filename().wstring();
        chosen = ChooseAnswered(folder, IDOK, seen);
        ++openings;
    } while (seen.found && seen.selection != seen.awaitedSelection && openings < 3);
    ::testing::Test::RecordProperty("browser_openings", openings);
    return chosen;
}

TEST(Win32FolderChooser, ConfirmedInitialSelectionComesBackWithABackslash) {
    testing::TempFolder temp;
    const fs::path folder = temp / L"Export Ümlaut";
    fs::create_directories(folder);
    SeenDialog seen;
    const fs::path chosen = ConfirmInitialSelection(folder, seen);
    ASSERT_TRUE(seen.found) << "no folder browser appeared";
    EXPECT_EQ(seen.selection, seen.awaitedSelection);
    EXPECT_TRUE(seen.captionShown);
    EXPECT_TRUE(seen.editBox);
    EXPECT_EQ(chosen.wstring().back(), L'\\');
    // A path with a trailing backslash does not name a folder for every call.
    EXPECT_TRUE(fs::equivalent(chosen.parent_path(), folder)) << chosen.string();
}

// The path is taken with room for paths beyond MAX_PATH, which Windows gives
// for deeper folders. This Wine's shell names no folder beyond MAX_PATH (its
// parsing of such paths fails), so the longest path it can name is checked.
TEST(Win32FolderChooser, AFolderOfTheLongestPathComesBackWhole) {
    testing::TempFolder temp;
    const std::size_t length = MAX_PATH - 1;
    fs::path folder = temp.path();
    while (folder.wstring().size() + 40 < length)
        folder /= L"Ein recht tief liegender Ordner";
    folder /= std::wstring(length - folder.wstring().size() - 1, L'x');
    ASSERT_EQ(folder.wstring().size(), length);
    // Made through the prefix that lifts the MAX_PATH limit on Windows.
    ASSERT_TRUE(fs::create_directories(L"\\\\?\\" + folder.wstring()));
    SeenDialog seen;
    const fs::path chosen = ConfirmInitialSelection(folder, seen);
    ASSERT_TRUE(seen.found) << "no folder browser appeared";
    EXPECT_EQ(seen.selection, seen.awaitedSelection);
    EXPECT_EQ(chosen.wstring(), folder.wstring() + L"\\");
}

TEST(Win32FolderChooser, CancelGivesTheEmptyPathAndTheActiveWindowOwnsTheBrowser) {
    HWND window = CreateWindowExW(0, L"STATIC", L"Lumidor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetActiveWindow(window);
    SeenDialog seen;
    const fs::path chosen = ChooseAnswered("Lumidor Export", IDCANCEL, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(seen.owner, window);
    DestroyWindow(window);
}

} // namespace
} // namespace lumidor
