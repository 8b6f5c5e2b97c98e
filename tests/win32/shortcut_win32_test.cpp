// The autostart shortcut in the real Startup folder, read back through the
// shell's own IShellLinkW.
#include "autostart/autostart.h"
#include "core/start_values.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// SetUp finds the user's real Startup folder and removes any Lumidor.lnk already there, so every
// test starts without the shortcut.
class StartupShortcut : public ::testing::Test {
  protected:
    void SetUp() override {
        startup = StartupFolderPath();
        ASSERT_FALSE(startup.empty());
        shortcut = startup / L"Lumidor.lnk";
        RemoveShortcut();
    }
    // The real Startup folder is left as it was found.
    void TearDown() override { RemoveShortcut(); }
    void RemoveShortcut() const {
        std::error_code error;
        // The error_code form throws nothing when the shortcut is missing, and remove_all also
        // clears a folder of that name, which one test creates.
        fs::remove_all(shortcut, error);
    }

    fs::path startup;
    fs::path shortcut;
};

TEST_F(StartupShortcut, TheStartupFolderIsTheShellsAndEndsInABackslash) {
    const std::wstring text = startup.native();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), L'\\');
    EXPECT_TRUE(fs::is_directory(startup));
    // The path ends in a backslash, so parent_path only strips that separator: for
    // "…\Programs\Startup\" it gives "…\Programs\Startup", whose last name is Startup.
    EXPECT_EQ(_wcsicmp(startup.parent_path().filename().c_str(), L"Startup"), 0) << startup;
}

TEST_F(StartupShortcut, EnablingWritesTheShortcutToTheProgramWithAnyCharacterInItsPath) {
    struct FolderCase {
        const wchar_t* name;
        // The plain path that GetPath gives comes from the link's location
        // block, which Wine keeps in the ANSI code page only; the item list,
        // the target the shell resolves, holds every character.
        bool plainPathIsExact;
    };
    // The first name uses only Latin-1 letters, so the plain path is expected to be exact too; the
    // second has Cyrillic and Polish letters, so only the item-list target is compared.
    const FolderCase cases[] = {
        {L"Programme Gr\u00F6\u00DFe \u00C4\u00E4\u00FC", true},
        {L"Programme \u0416 \u0105 \u00FC", false},
    };
    for (const FolderCase& c : cases) {
        testing::TempFolder temp;
        const fs::path folder = temp / c.name;
        StartValues start;
        start.programFile = testing::InstallLumidorIn(folder);
        // The working folder is expected with a trailing backslash, which appending an empty name
        // gives.
        start.programFolder = folder / L"";
        SCOPED_TRACE(start.programFile);

        ASSERT_TRUE(SetAutostart(start.programFile, true));
        EXPECT_TRUE(IsAutostartEnabled());
        const testing::ReadLink link = testing::ReadShellLink(shortcut);
        ASSERT_TRUE(link.loaded);
        EXPECT_EQ(link.itemsTarget, start.programFile.native());
        if (c.plainPathIsExact) {
            EXPECT_EQ(link.target, start.programFile.native());
        }
        EXPECT_EQ(link.arguments, L"/autorun");
        EXPECT_EQ(link.workingFolder, start.programFolder.native());
        EXPECT_EQ(link.description, L"");
        EXPECT_EQ(link.showCommand, SW_SHOWNORMAL);
        EXPECT_EQ(link.hotkey, 0);
        EXPECT_EQ(link.iconFile, start.programFile.native());
        EXPECT_EQ(link.iconIndex, 0);

        // Enabling again overwrites the shortcut.
        ASSERT_TRUE(SetAutostart(start.programFile, true));
        EXPECT_TRUE(testing::ReadShellLink(shortcut).loaded);

        ASSERT_TRUE(SetAutostart(start.programFile, false));
        EXPECT_FALSE(fs::exists(shortcut));
        EXPECT_FALSE(IsAutostartEnabled());
        // Disabling twice is expected to fail the second time, since there is no shortcut left to
        // delete.
        EXPECT_FALSE(SetAutostart(start.programFile, false))
            << "a shortcut already gone counts as failure";
    }
}

TEST_F(StartupShortcut, AnEmptyFileOrAFolderOfThatNameCountsAsOff) {
    // An empty file counts as off, while a single byte is enough to count as on.
    testing::WriteFileText(shortcut, "");
    EXPECT_FALSE(IsAutostartEnabled());
    testing::WriteFileText(shortcut, "x");
    EXPECT_TRUE(IsAutostartEnabled()) << "the content is not examined";
    fs::remove(shortcut);

    // A folder named Lumidor.lnk is not taken as a shortcut, and disabling with default
    // StartValues fails without removing that folder.
    fs::create_directory(shortcut);
    EXPECT_FALSE(IsAutostartEnabled());
    StartValues start;
    EXPECT_FALSE(SetAutostart(start.programFile, false));
    EXPECT_TRUE(fs::is_directory(shortcut));
}

// Windows' own switch for the Startup folder's items, where the Startup apps
// page of the settings and the Task Manager keep it.
constexpr wchar_t StartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\StartupFolder";

using Approval = std::optional<std::vector<BYTE>>;

// A failed ASSERT_EQ here returns only from this helper; the calling test goes on.
void WriteApproval(const wchar_t* name, const std::vector<BYTE>& bytes) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, StartupApprovedKey, name, REG_BINARY, bytes.data(),
                              static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
}

// RRF_RT_REG_BINARY refuses values of any other type, and a value longer than the 64-byte buffer
// fails too; both cases, like a missing value, read as nullopt. On success, size holds the byte
// count, so resize trims the buffer to it.
Approval ReadApproval(const wchar_t* name) {
    std::vector<BYTE> bytes(64);
    DWORD size = static_cast<DWORD>(bytes.size());
    if (RegGetValueW(HKEY_CURRENT_USER, StartupApprovedKey, name, RRF_RT_REG_BINARY, nullptr,
                     bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

void RemoveApproval(const wchar_t* name) {
    // The result is ignored, so removing a value that is absent does nothing.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, StartupApprovedKey, name);
}

// TearDown clears both registry values before the base class removes the shortcut, so the user's
// registry is also left as it was found.
class StartupSwitch : public StartupShortcut {
  protected:
    void TearDown() override {
        RemoveApproval(L"Lumidor.lnk");
        RemoveApproval(L"Anderes.lnk");
        StartupShortcut::TearDown();
    }
};

TEST_F(StartupSwitch, WindowsSwitchIsReadFromTheRegistryAndTurnedOnByTicking) {
    testing::TempFolder temp;
    StartValues start;
    start.programFile = testing::InstallLumidorIn(temp / L"Programm");
    ASSERT_TRUE(SetAutostart(start.programFile, true));
    const std::vector<BYTE> off = {3, 0, 0, 0, 0x17, 0x79, 0xBD, 0x01, 0x17, 0xD9, 0xD1, 0x01};
    struct Row {
        std::vector<BYTE> bytes;
        bool enabled;
    };
    for (const Row& row :
         {Row{{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
          Row{{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true}, Row{off, false},
          Row{{7, 0, 0, 0, 0x71, 0xC9, 0x33, 0xAE, 0x16, 0xD9, 0xD1, 0x01}, false}}) {
        // Tags each failure with the row's first byte, so a failing row can be told apart.
        SCOPED_TRACE(static_cast<int>(row.bytes[0]));
        WriteApproval(L"Lumidor.lnk", row.bytes);
        // The test expects rows whose first byte is 2 or 6 to count as on and rows starting with 3
        // or 7 to count as off, whatever the bytes that follow.
        EXPECT_EQ(IsAutostartEnabled(), row.enabled);
    }
    RemoveApproval(L"Lumidor.lnk");
    EXPECT_TRUE(IsAutostartEnabled()) << "no value: Windows starts the shortcut";

    // Ticking removes the switch-off and nothing else; another item keeps its own.
    WriteApproval(L"Lumidor.lnk", off);
    // Anderes.lnk is a second item under the same key, to show that ticking touches only
    // Lumidor.lnk's value.
    WriteApproval(L"Anderes.lnk", off);
    ASSERT_FALSE(IsAutostartEnabled());
    ASSERT_TRUE(SetAutostart(start.programFile, true));
    EXPECT_EQ(ReadApproval(L"Lumidor.lnk"), std::nullopt);
    EXPECT_EQ(ReadApproval(L"Anderes.lnk"), Approval(off));
    EXPECT_TRUE(IsAutostartEnabled());

    // Clearing the box leaves Windows' switch as it is.
    const std::vector<BYTE> on = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A value that already says on is written first, so that turning the box off can be seen to
    // leave it unchanged.
    WriteApproval(L"Lumidor.lnk", on);
    ASSERT_TRUE(SetAutostart(start.programFile, false));
    EXPECT_EQ(ReadApproval(L"Lumidor.lnk"), Approval(on));
}

} // namespace
} // namespace lumidor
