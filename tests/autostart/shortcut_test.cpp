// The two conventions of shortcut creation.
#include "autostart/shortcut.h"

#include "platform/headless/headless.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// A blank working folder is replaced by the folder part of the target, here C:\Programme\Lumidor\,
// and the icon file "|" by the target itself, while the icon index passes through unchanged; a
// given working folder and icon file are stored as they are.
TEST(CreateShellShortcut, AnEmptyFolderAndTheBarStandForTheTarget) {
    headless::Reset();
    testing::TempFolder temp;
    const fs::path target = "C:\\Programme\\Lumidor\\Lumidor.exe";

    ASSERT_TRUE(CreateShellShortcut(target, temp / "a.lnk", "", "/x", 3, "d", 7, "|", 2));
    ASSERT_TRUE(CreateShellShortcut(target, temp / "b.lnk", "D:\\Arbeit\\", "", 1, "", 0,
                                    "C:\\icons.dll", 5));
    const auto& saved = headless::SavedShellLinks();
    ASSERT_EQ(saved.size(), 2u);
    const platform::ShellLink& a = saved.at(temp / "a.lnk");
    EXPECT_EQ(a.target, target);
    EXPECT_EQ(a.arguments, "/x");
    EXPECT_EQ(a.workingFolder.native(), fs::path("C:\\Programme\\Lumidor\\").native());
    EXPECT_EQ(a.description, "d");
    EXPECT_EQ(a.showCommand, 3);
    EXPECT_EQ(a.hotkey, 7);
    EXPECT_EQ(a.iconFile, target);
    EXPECT_EQ(a.iconIndex, 2);
    const platform::ShellLink& b = saved.at(temp / "b.lnk");
    EXPECT_EQ(b.workingFolder, fs::path("D:\\Arbeit\\"));
    EXPECT_EQ(b.iconFile, fs::path("C:\\icons.dll"));
    EXPECT_EQ(b.iconIndex, 5);

    // With saves refused by the headless platform the function must report failure; the Reset
    // afterwards restores saving and clears the stored links, so later tests start from an empty
    // state.
    headless::AllowShellLinkSaves(false);
    EXPECT_FALSE(CreateShellShortcut(target, temp / "c.lnk", "", "", 1, "", 0, "|", 0));
    headless::Reset();
}

} // namespace
} // namespace lumidor
