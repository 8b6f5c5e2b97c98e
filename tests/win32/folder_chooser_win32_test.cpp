// The shell's folder browser as the export shows it, answered from a second
// thread the way a user answers it.
#include "platform/toolkit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <atomic>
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

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct SeenDialog {
    bool found = false;
    bool captionShown = false;
    bool editBox = false;
    HWND owner = nullptr;
    // Pressing the button waits until the tree shows this item selected.
    std::wstring awaitedSelection;
    std::wstring selection;
};

// The text of the item selected in the browser's tree, once it is the wanted
// one or after some seconds: the tree fills while the browser opens.
std::wstring AwaitSelection(HWND dialog, const std::wstring& wanted) {
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    wchar_t name[MAX_PATH] = {};
    for (int attempt = 0; tree != nullptr && attempt < 50; ++attempt) {
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = TreeView_GetSelection(tree);
        item.pszText = name;
        item.cchTextMax = MAX_PATH;
        if (item.hItem != nullptr && TreeView_GetItem(tree, &item) && wanted == name)
            break;
        Sleep(100);
    }
    return name;
}

// Waits for the browser on the given thread, looks at it, then presses a button.
void AnswerBrowser(DWORD thread, int button, SeenDialog& seen) {
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 400 && dialog == nullptr; ++attempt) {
        EnumThreadWindows(thread, FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog == nullptr)
            Sleep(50);
    }
    if (dialog == nullptr)
        return;
    seen.found = true;
    Sleep(300); // let it fill its tree and apply the initial selection
    Search caption{nullptr, L"Exportiere HTML-Datei"};
    EnumChildWindows(dialog, FindChildWithText, reinterpret_cast<LPARAM>(&caption));
    seen.captionShown = caption.found != nullptr;
    seen.editBox = FindWindowExW(dialog, nullptr, L"Edit", nullptr) != nullptr;
    seen.owner = GetWindow(dialog, GW_OWNER);
    if (!seen.awaitedSelection.empty())
        seen.selection = AwaitSelection(dialog, seen.awaitedSelection);
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

fs::path ChooseAnswered(const fs::path& initial, int button, SeenDialog& seen) {
    const DWORD thread = GetCurrentThreadId();
    std::thread answerer([&] { AnswerBrowser(thread, button, seen); });
    fs::path chosen = platform::ChooseFolder("Exportiere HTML-Datei", initial);
    answerer.join();
    return chosen;
}

TEST(Win32FolderChooser, ConfirmedInitialSelectionComesBackWithABackslash) {
    testing::TempFolder temp;
    const fs::path folder = temp / L"Export Ümlaut";
    fs::create_directories(folder);
    SeenDialog seen;
    const fs::path chosen = ChooseAnswered(folder, IDOK, seen);
    ASSERT_TRUE(seen.found) << "no folder browser appeared";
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
    seen.awaitedSelection = folder.filename().wstring();
    const fs::path chosen = ChooseAnswered(folder, IDOK, seen);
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
