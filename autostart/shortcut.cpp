/*
 * Fills a platform ShellLink from the arguments and saves it at the shortcut path; the result is
 * the save's own result.
 */
#include "autostart/shortcut.h"

#include "core/data_folder.h"
#include "platform/shell.h"

#include <string>

namespace lumidor {

bool CreateShellShortcut(const std::filesystem::path& target, const std::filesystem::path& shortcut,
                         const std::filesystem::path& workingFolder, std::string_view arguments,
                         int showCommand, std::string_view description, int hotkey,
                         const std::filesystem::path& iconFile, int iconIndex) {
    platform::ShellLink link;
    link.target = target;
    link.arguments = arguments;
    link.workingFolder = workingFolder.empty() ? FolderPartOf(target) : workingFolder;
    link.description = description;
    link.showCommand = showCommand;
    link.hotkey = hotkey;
    // The "|" marker is compared as a path. Any other icon file, an empty one included, is passed
    // on as given.
    link.iconFile = iconFile == std::filesystem::path("|") ? target : iconFile;
    link.iconIndex = iconIndex;
    // An existing file at the shortcut path is replaced, so enabling twice leaves one shortcut.
    return platform::SaveShellLink(shortcut, link);
}

} // namespace lumidor
