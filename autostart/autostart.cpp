/*
 * Finds the autostart shortcut in the Startup folder, tells whether it is in force, and writes or
 * deletes it. StartupFolderPath adds a trailing separator, and ShortcutPath joins the file name to
 * that. Both the query and the setter stop with false when the shell names no folder. Windows' own
 * switch is read, and turned on again, through the startup-approval functions.
 */
#include "autostart/autostart.h"

#include "autostart/shortcut.h"
#include "autostart/startup_approval.h"
#include "core/command_line.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace lumidor {
namespace {

constexpr int ShowNormal = 1;

// Empty when there is no Startup folder.
std::filesystem::path ShortcutPath() {
    const std::filesystem::path folder = StartupFolderPath();
    // An empty folder is passed on as it is so that callers can test for it. Joining the name to
    // it would give a bare relative name instead.
    return folder.empty() ? folder : folder / ShortcutFileName;
}

} // namespace

std::filesystem::path StartupFolderPath() {
    const std::filesystem::path folder = platform::StartupFolder();
    // Appending an empty element adds only the trailing separator.
    return folder.empty() ? folder : folder / "";
}

bool IsAutostartEnabled() {
    const std::filesystem::path shortcut = ShortcutPath();
    if (shortcut.empty())
        return false;
    const platform::PathInfo info = platform::QueryPath(shortcut);
    return info.exists && !info.isFolder && info.size > 0 &&
           !IsStartupItemSwitchedOff(ShortcutFileName);
}

bool SetAutostart(const std::filesystem::path& programFile, bool enable) {
    const std::filesystem::path shortcut = ShortcutPath();
    if (shortcut.empty())
        return false;
    if (!enable)
        return platform::RemoveFile(shortcut);
    // A shortcut that Windows keeps switched off would never start recording.
    return CreateShellShortcut(programFile, shortcut, {}, AutorunArgument, ShowNormal, "", 0, "|",
                               0) &&
           SwitchStartupItemOn(ShortcutFileName);
}

} // namespace lumidor
