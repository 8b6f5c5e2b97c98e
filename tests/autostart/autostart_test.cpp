// The Startup-folder shortcut and the checkbox that places and removes it.
#include "autostart/autostart.h"
#include "autostart/autostart_checkbox.h"

#include "core/control_numbers.h"
#include "platform/headless/headless.h"
#include "platform/startup_approval.h"
#include "platform/toolkit.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using platform::MessageIcon;

// The message texts are compared character for character, including the CRLF between the two
// sentences of EnteredText.
constexpr std::string_view EnteredText = "Das Programm wurde in den Autostart eingetragen.\r\n"
                                         "Ab dem nächsten Windows-Start werden die PC-Laufzeiten "
                                         "aufgezeichnet.";
constexpr std::string_view NotEnteredText =
    "Das Programm konnte sich nicht in den Autostart eintragen.";
constexpr std::string_view RemovedText = "Das Programm wurde aus dem Autostart ausgetragen.";
constexpr std::string_view NotRemovedText =
    "Das Programm konnte sich nicht aus dem Autostart austragen.";

// Each test starts with an empty Startup folder registered with the headless platform, a program
// file in temp/Programme with no data folder at first, a main window with the autostart checkbox,
// and the limit controls.
class Autostart : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        fs::create_directory(startup);
        headless::SetStartupFolder(startup);
        start.programFile = temp / "Programme" / "Lumidor.exe";
        start.programFolder = temp / "Programme" / "";
        start.DataFolder = temp / "Programme" / "Data" / "";
        fs::create_directory(temp / "Programme");
        notices.starting = false;
        // The main window is created before the controls that are placed on it; a fatal failure
        // here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(platform::CreateMainWindow({}));
        ASSERT_TRUE(
            platform::CreateControl({control::AutostartCheckbox, platform::ControlKind::Checkbox, 3,
                                     0, 0, 300, 20, "Laufzeiten aufzeichnen"}));
        // Three of the limit controls are spin fields and the others labels; allEnabled and
        // allDisabled have six entries, so the comparisons expect LimitControls to hold six
        // numbers.
        for (int number : LimitControls) {
            const bool field = number == control::WeekLimitField ||
                               number == control::YearLimitField ||
                               number == control::HistoryLimitField;
            ASSERT_TRUE(platform::CreateControl(
                {number, field ? platform::ControlKind::SpinField : platform::ControlKind::Label, 3,
                 0, 0, 50, 20, ""}));
        }
    }
    void TearDown() override { headless::Reset(); }

    // As the user does it: the box toggles, then the handler runs.
    void ClickTheBox() {
        // Click changes the box first, so HandleAutostartCheckbox sees the state the user has just
        // made and decides from it whether to place or remove the shortcut.
        headless::Click(control::AutostartCheckbox);
        HandleAutostartCheckbox(start, notices);
    }
    // Any non-zero state counts as ticked.
    static bool Ticked() { return platform::ControlState(control::AutostartCheckbox) != 0; }
    // Results are in LimitControls order, to be compared with allEnabled or allDisabled.
    static std::vector<bool> LimitControlsEnabled() {
        std::vector<bool> enabled;
        for (int number : LimitControls)
            enabled.push_back(headless::FindControl(number)->enabled);
        return enabled;
    }
    // A failed size check leaves only this helper, not the test, so the later checks in the
    // calling test still run.
    static void ExpectOneMessage(std::string_view text, MessageIcon icon) {
        const auto& shown = headless::ShownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Lumidor");
        EXPECT_EQ(shown[0].text, text);
        EXPECT_EQ(shown[0].icon, icon);
        EXPECT_EQ(shown[0].buttons, platform::MessageButtons::Ok);
    }

    // Every file below the folder with its content, by its relative path.
    static std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
        // Keys are relative paths with forward slashes and values the whole content, so two
        // snapshots compare equal only if the same regular files hold the same bytes; folders
        // alone are not listed.
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(entry.path());
            files[fs::relative(entry.path(), folder).generic_string()] =
                std::string(bytes.begin(), bytes.end());
        }
        return files;
    }

    // temp is declared first, so it is constructed before the paths below that are built from it.
    testing::TempFolder temp;
    const fs::path startup = temp / "Startup";
    const fs::path data = temp / "Programme" / "Data";
    const fs::path shortcut = temp / "Startup" / "Lumidor.lnk";
    // The tests fill the program file and the program and data folders themselves in SetUp,
    // without PrepareApp.
    StartValues start;
    FailureNotices notices;
    const std::vector<bool> allEnabled = std::vector<bool>(6, true);
    const std::vector<bool> allDisabled = std::vector<bool>(6, false);
};

TEST_F(Autostart, TickingPlacesTheShortcutWithItsProperties) {
    // The limit controls start disabled, so the tick can be seen enabling them.
    for (int number : LimitControls)
        platform::EnableControl(number, false);
    // While the message is open the shortcut is there, the controls are
    // enabled and the box still shows the click.
    headless::WhileNextMessageOpen([&] {
        EXPECT_TRUE(fs::exists(shortcut));
        EXPECT_EQ(LimitControlsEnabled(), allEnabled);
        EXPECT_TRUE(Ticked());
        // Clearing the box here means that a ticked box afterwards can only come from the handler
        // itself, not from the click.
        platform::SetControlState(control::AutostartCheckbox, 0);
    });
    ClickTheBox();

    ExpectOneMessage(EnteredText, MessageIcon::Information);
    EXPECT_TRUE(Ticked()) << "set from the shortcut after the message";
    EXPECT_EQ(LimitControlsEnabled(), allEnabled);
    EXPECT_TRUE(IsAutostartEnabled());
    // SavedShellLinks maps each saved path to the properties written; the checks fix the target,
    // the /autorun argument, the working folder and the icon to the program file and its folder.
    const auto& saved = headless::SavedShellLinks();
    ASSERT_EQ(saved.count(shortcut), 1u);
    const platform::ShellLink& link = saved.at(shortcut);
    EXPECT_EQ(link.target, start.programFile);
    EXPECT_EQ(link.arguments, "/autorun");
    EXPECT_EQ(link.workingFolder, start.programFolder);
    EXPECT_EQ(link.description, "");
    EXPECT_EQ(link.showCommand, 1);
    EXPECT_EQ(link.hotkey, 0);
    EXPECT_EQ(link.iconFile, start.programFile);
    EXPECT_EQ(link.iconIndex, 0);
}

// A shortcut that cannot be saved, or only one that could never start the
// program from a folder too deep for it: the click is undone, and the
// message says why where it can.
TEST_F(Autostart, TickingWhenTheShortcutCannotBeSavedUndoesTheClick) {
    // Each case gives the failure the headless platform reports for the save, and the whole
    // expected text; only the path-too-long failure adds an explanation to the common first
    // sentence.
    const struct {
        const char* name;
        platform::ShellLinkFailure why;
        std::string message;
    } cases[] = {
        {"the save fails", platform::ShellLinkFailure::Other, std::string(NotEnteredText)},
        {"the program folder is too deep for a shortcut", platform::ShellLinkFailure::PathTooLong,
         std::string(NotEnteredText) +
             "\r\n\r\nDer Ordner von Lumidor.exe liegt zu tief für eine Verknüpfung, mit der "
             "Windows das Programm starten könnte. Legen Sie Lumidor.exe in einen Ordner mit "
             "kürzerem Pfad und tragen Sie es von dort aus in den Autostart ein."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown and SetUp run again, so each case begins with no shown messages, a clear box
        // and fresh controls; the refusal is then set for this case only.
        TearDown();
        SetUp();
        headless::AllowShellLinkSaves(false, c.why);
        for (int number : LimitControls)
            platform::EnableControl(number, false);
        ClickTheBox();
        ExpectOneMessage(c.message, MessageIcon::Error);
        EXPECT_FALSE(Ticked());
        // Unlike the refused tick for a data folder that cannot be written, a failed save still
        // leaves the limit controls enabled.
        EXPECT_EQ(LimitControlsEnabled(), allEnabled) << "until the next start";
        EXPECT_FALSE(fs::exists(shortcut));
    }
}

TEST_F(Autostart, ClearingRemovesTheShortcut) {
    // SetAutostart places the shortcut without the handler, and the box is set by hand to match,
    // so the click clears it and the handler takes the removing path.
    ASSERT_TRUE(SetAutostart(start.programFile, true));
    platform::SetControlState(control::AutostartCheckbox, 1);
    ClickTheBox();
    ExpectOneMessage(RemovedText, MessageIcon::Information);
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(LimitControlsEnabled(), allDisabled);
    EXPECT_FALSE(fs::exists(shortcut));
}

TEST_F(Autostart, ClearingAfterTheShortcutWasDeletedByHandReportsFailure) {
    ASSERT_TRUE(SetAutostart(start.programFile, true));
    platform::SetControlState(control::AutostartCheckbox, 1);
    // With the shortcut already gone the removal fails, yet the box ends clear and the limit
    // controls disabled, as after a removal that worked.
    fs::remove(shortcut);
    ClickTheBox();
    ExpectOneMessage(NotRemovedText, MessageIcon::Error);
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(LimitControlsEnabled(), allDisabled);
}

TEST_F(Autostart, OnlyAFileWithContentCountsAsOn) {
    EXPECT_FALSE(IsAutostartEnabled());
    // An empty file at the shortcut path does not count, while any non-empty content does,
    // whatever it points to.
    testing::WriteFileText(shortcut, "");
    EXPECT_FALSE(IsAutostartEnabled()) << "an empty file";
    testing::WriteFileText(shortcut, "a shortcut to somewhere else");
    EXPECT_TRUE(IsAutostartEnabled());
    fs::remove(shortcut);
    // A folder with the shortcut's name counts as off, and SetAutostart with false reports failure
    // and leaves the folder in place.
    fs::create_directory(shortcut);
    EXPECT_FALSE(IsAutostartEnabled()) << "a folder";
    EXPECT_FALSE(SetAutostart(start.programFile, false)) << "a folder is never deleted";
    EXPECT_TRUE(fs::is_directory(shortcut));
}

TEST_F(Autostart, WithoutAStartupFolderNothingWorks) {
    // An empty Startup folder makes StartupFolderPath empty; the query and both changes fail
    // without saving a link, and the click then reports that the entry was not made.
    headless::SetStartupFolder("");
    EXPECT_EQ(StartupFolderPath(), fs::path());
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_FALSE(SetAutostart(start.programFile, true));
    EXPECT_FALSE(SetAutostart(start.programFile, false));
    EXPECT_TRUE(headless::SavedShellLinks().empty());

    ClickTheBox();
    ExpectOneMessage(NotEnteredText, MessageIcon::Error);
    EXPECT_FALSE(Ticked());
}

// Whether the folder takes files is found by writing: the tick makes the data
// folders and leaves nothing else behind in them.
TEST_F(Autostart, TickingWithAWritableFolderLeavesOnlyTheDataFolders) {
    // The message shows the tick worked; the loop then checks that every entry in Data, Weeks and
    // Months is a folder, so the write that tested the folder left no file behind.
    ClickTheBox();
    ExpectOneMessage(EnteredText, MessageIcon::Information);
    for (const fs::path& folder : {data, data / "Weeks", data / "Months"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
}

// strike prepares the failure in the program folder given to it; folderNamed is joined to that
// folder to give the path the message must name, and reason is the expected reason text.
struct RefusedTickCase {
    const char* name;
    std::function<void(const fs::path& program)> strike;
    fs::path folderNamed; // below the program folder
    std::string_view reason;
};

// A shortcut to a program that cannot store what it records would record
// nothing at every logon: the tick places none, the box and the limit fields
// stay as they were, the message says which folder and why, and whatever lies
// in the folder stays as it was.
TEST_F(Autostart, TickingWhileTheDataFolderCannotBeWrittenPlacesNoShortcut) {
    const RefusedTickCase cases[] = {
        {"no right to create the data folder",
         [](const fs::path& program) {
             headless::RefuseWritesIn(program, platform::FileFailure::NoPermission);
         },
         "Data", testing::NoPermissionReason},
        {"a write-protected data folder",
         [](const fs::path& program) {
             fs::create_directories(program / "Data" / "Weeks");
             fs::create_directories(program / "Data" / "Months");
             testing::WriteFileText(program / "Data" / "Settings.ini", "YearLimit = 7\r\n");
             headless::RefuseWritesIn(program / "Data", platform::FileFailure::ReadOnly);
         },
         "Data", testing::ReadOnlyReason},
        {"a full disk",
         [](const fs::path& program) {
             fs::create_directories(program / "Data" / "Weeks");
             fs::create_directories(program / "Data" / "Months");
             headless::SetWriteBudget(0);
         },
         "Data", testing::DiskFullReason},
        {"a file named Months where the folder should be",
         [](const fs::path& program) {
             fs::create_directories(program / "Data");
             testing::WriteFileText(program / "Data" / "Months", "kein Ordner");
         },
         fs::path("Data") / "Months", testing::NoReason},
    };
    const fs::path program = start.programFolder;
    for (const RefusedTickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start of the program for each case.
        fs::remove_all(program / "Data");
        headless::Reset();
        SetUp();
        for (int number : LimitControls)
            platform::EnableControl(number, false);
        c.strike(program);
        // The state after the strike is recorded before the click, so the checks can show that the
        // click changed nothing: whether Data exists, and every file below the program folder with
        // its content.
        const bool dataThere = fs::exists(program / "Data");
        const std::map<std::string, std::string> before = FilesBelow(program);

        ClickTheBox();
        // The refusal and the write budget are undone straight after the click, so the checks that
        // follow and the later cases run without them.
        headless::RefuseWritesIn({}, platform::FileFailure::Other);
        headless::SetWriteBudget(-1);

        // The expected text is built from the shared notice with the full folder path and the
        // case's reason; the Months case passes NoReason.
        ExpectOneMessage(
            testing::NoticeText(testing::AutostartRefusedNotice, program / c.folderNamed, c.reason),
            MessageIcon::Error);
        EXPECT_FALSE(Ticked());
        EXPECT_EQ(LimitControlsEnabled(), allDisabled);
        EXPECT_FALSE(fs::exists(shortcut));
        EXPECT_TRUE(headless::SavedShellLinks().empty());
        EXPECT_EQ(fs::exists(program / "Data"), dataThere);
        EXPECT_EQ(FilesBelow(program), before);
    }
}

// Removing the shortcut writes nothing into the data folder, so it works as
// ever while that folder cannot be written.
TEST_F(Autostart, ClearingWorksWhileTheDataFolderCannotBeWritten) {
    ASSERT_TRUE(SetAutostart(start.programFile, true));
    platform::SetControlState(control::AutostartCheckbox, 1);
    // Writes in the program folder are refused, which takes in the data folder below it.
    headless::RefuseWritesIn(start.programFolder, platform::FileFailure::NoPermission);
    ClickTheBox();
    ExpectOneMessage(RemovedText, MessageIcon::Information);
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(LimitControlsEnabled(), allDisabled);
    EXPECT_FALSE(fs::exists(shortcut));
}

// Windows' switch for "Lumidor.lnk", as the Startup apps page and the Task
// Manager write it: four bytes of state, then when it was switched off.
using Approval = std::optional<std::vector<std::uint8_t>>;
const Approval NoValue;
const Approval SwitchedOn = std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Approval SwitchedOnToo = std::vector<std::uint8_t>{6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Approval SwitchedOff =
    std::vector<std::uint8_t>{3, 0, 0, 0, 0x17, 0x79, 0xBD, 0x01, 0x17, 0xD9, 0xD1, 0x01};
const Approval SwitchedOffToo =
    std::vector<std::uint8_t>{7, 0, 0, 0, 0x71, 0xC9, 0x33, 0xAE, 0x16, 0xD9, 0xD1, 0x01};
// EmptyValue is a value that exists with no bytes, unlike NoValue, where there is none; the table
// expects the empty one to leave the shortcut counting as on.
const Approval EmptyValue = std::vector<std::uint8_t>{};

// A shortcut file is needed in every row; the approval value can only turn a present shortcut off,
// and a switched-on value does not make a missing one count.
TEST_F(Autostart, WindowsOwnSwitchDecidesWhetherTheShortcutCounts) {
    struct Row {
        const char* what;
        bool shortcut;
        Approval approval;
        bool enabled;
    };
    const Row table[] = {
        {"no value", true, NoValue, true},
        {"switched on (2)", true, SwitchedOn, true},
        {"switched on (6)", true, SwitchedOnToo, true},
        {"switched off (3)", true, SwitchedOff, false},
        {"switched off (7)", true, SwitchedOffToo, false},
        {"an empty value", true, EmptyValue, true},
        {"switched on, but no shortcut", false, SwitchedOn, false},
        {"no value and no shortcut", false, NoValue, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // Each row removes and, where it asks, rewrites the shortcut and replaces the approval
        // value, so the rows do not depend on one another.
        fs::remove(shortcut);
        if (row.shortcut)
            testing::WriteFileText(shortcut, "a shortcut");
        headless::SetStartupApproval("Lumidor.lnk", row.approval);
        EXPECT_EQ(IsAutostartEnabled(), row.enabled);
    }
}

TEST_F(Autostart, TickingSwitchesWindowsSwitchOnAndWritesNothingElse) {
    struct Row {
        const char* what;
        Approval before;
        Approval after;
    };
    const Row table[] = {
        {"switched off (3): removed", SwitchedOff, NoValue},
        {"switched off (7): removed", SwitchedOffToo, NoValue},
        {"switched on: left as it is", SwitchedOnToo, SwitchedOnToo},
        {"no value: none written", NoValue, NoValue},
    };
    // Shown messages are not cleared between rows, so the count grows by one each row and only the
    // newest message is checked.
    std::size_t messages = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // The box is clear: the shortcut is missing, or Windows switched it off.
        platform::SetControlState(control::AutostartCheckbox, 0);
        headless::SetStartupApproval("Lumidor.lnk", row.before);
        ClickTheBox();
        ASSERT_EQ(headless::ShownMessages().size(), ++messages);
        EXPECT_EQ(headless::ShownMessages().back().text, EnteredText);
        EXPECT_EQ(headless::ShownMessages().back().icon, MessageIcon::Information);
        EXPECT_TRUE(Ticked());
        EXPECT_EQ(platform::StartupApprovalOf("Lumidor.lnk"), row.after);
        EXPECT_EQ(headless::SavedShellLinks().count(shortcut), 1u);
    }
}

// The box starts ticked with a shortcut present, so the click removes the file, while the approval
// value stays untouched.
TEST_F(Autostart, ClearingTheBoxLeavesWindowsSwitchAlone) {
    testing::WriteFileText(shortcut, "a shortcut");
    headless::SetStartupApproval("Lumidor.lnk", SwitchedOn);
    platform::SetControlState(control::AutostartCheckbox, 1);
    ClickTheBox();
    ExpectOneMessage(RemovedText, MessageIcon::Information);
    EXPECT_FALSE(fs::exists(shortcut));
    EXPECT_EQ(platform::StartupApprovalOf("Lumidor.lnk"), SwitchedOn);
}

TEST_F(Autostart, ASwitchThatCannotBeTurnedOnFailsTheTick) {
    testing::WriteFileText(shortcut, "a shortcut");
    headless::SetStartupApproval("Lumidor.lnk", SwitchedOff);
    // The approval value cannot be removed here, so the shortcut stays switched off; the tick
    // reports failure although the file exists.
    headless::AllowStartupApprovalRemoval(false);
    ClickTheBox();
    ExpectOneMessage(NotEnteredText, MessageIcon::Error);
    EXPECT_FALSE(Ticked()) << "Windows would not start it";
    EXPECT_EQ(platform::StartupApprovalOf("Lumidor.lnk"), SwitchedOff);
}

TEST_F(Autostart, TheStartupFolderPathEndsInASeparator) {
    // Appending an empty element gives the expected trailing separator, and joining
    // ShortcutFileName then gives the same path as shortcut.
    EXPECT_EQ(StartupFolderPath(), startup / "");
    EXPECT_EQ(StartupFolderPath() / ShortcutFileName, shortcut);
}

} // namespace
} // namespace lumidor
