/*
 * Handles a click on the autostart checkbox. A tick is first checked with a probe of the data
 * folder. Then the limit controls follow the box, the shortcut is written or deleted, and the
 * outcome is shown in a message box. Finally the box is set from the shortcut that is actually
 * present. The shared FailureNotices only carries the refusal notice.
 */
#include "autostart/autostart_checkbox.h"

#include "autostart/autostart.h"
#include "core/data_folder.h"
#include "core/message_title.h"
#include "core/unwritable_folder_text.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

#include <string>
#include <string_view>

namespace lumidor {
namespace {

constexpr std::string_view EnteredText = "Das Programm wurde in den Autostart eingetragen.\r\n"
                                         "Ab dem nächsten Windows-Start werden die "
                                         "PC-Laufzeiten aufgezeichnet.";
constexpr std::string_view NotEnteredText =
    "Das Programm konnte sich nicht in den Autostart eintragen.";
// Windows can make no shortcut that would start the program from its folder.
constexpr std::string_view TooDeepText =
    "\r\n\r\nDer Ordner von Lumidor.exe liegt zu tief für eine Verknüpfung, mit der Windows das "
    "Programm starten könnte. Legen Sie Lumidor.exe in einen Ordner mit kürzerem Pfad und tragen "
    "Sie es von dort aus in den Autostart ein.";
constexpr std::string_view RemovedText = "Das Programm wurde aus dem Autostart ausgetragen.";
constexpr std::string_view NotRemovedText =
    "Das Programm konnte sich nicht aus dem Autostart austragen.";

} // namespace

void HandleAutostartCheckbox(const StartValues& start, FailureNotices& notices) {
    const bool ticked = platform::ControlState(control::AutostartCheckbox) != 0;
    // A shortcut to a program that cannot store what it records would fail
    // at every logon without a word: the tick is refused, and the limit
    // fields stay as they were.
    if (ticked) {
        // A probe that reports a failure refuses the tick before any control or file changes. The
        // box is set back from the shortcut's real state rather than simply cleared, since
        // autostart may already be on.
        if (const std::optional<FolderFailure> failure = ProbeDataFolders(start.DataFolder)) {
            ShowFailureNotice(notices, AutostartRefusedText(*failure));
            platform::SetControlState(control::AutostartCheckbox, IsAutostartEnabled() ? 1 : 0);
            return;
        }
    }
    for (const int limitControl : LimitControls)
        platform::EnableControl(limitControl, ticked);

    const bool done = SetAutostart(start.programFile, ticked);
    std::string text(ticked ? (done ? EnteredText : NotEnteredText)
                            : (done ? RemovedText : NotRemovedText));
    // The hint about a too-deep folder is added only to a failed enable, and only when the shell
    // link's last failure names a path that is too long.
    if (ticked && !done &&
        platform::LastShellLinkFailure() == platform::ShellLinkFailure::PathTooLong)
        text += TooDeepText;
    platform::ShowMessage(MessageTitle, text,
                          done ? platform::MessageIcon::Information : platform::MessageIcon::Error,
                          platform::MessageButtons::Ok);

    // The box is read back rather than set to the tick, so a failed enable or disable leaves it
    // showing what is really there.
    platform::SetControlState(control::AutostartCheckbox, IsAutostartEnabled() ? 1 : 0);
}

} // namespace lumidor
