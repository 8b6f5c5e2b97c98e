// Autostart: the shortcut "Lumidor.lnk" in the user's Startup folder starts
// the program in recording mode at every logon. The file is the program's only
// record of the setting; Windows keeps a switch of its own for it.
#pragma once

#include <filesystem>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view ShortcutFileName = "Lumidor.lnk";

// The Startup folder with a trailing separator; empty when the shell cannot
// name it.
std::filesystem::path StartupFolderPath();

// The shortcut exists as a file of at least one byte, and Windows' own switch
// for it (the Startup apps of the settings, the Task Manager) is not off. Its
// content is not examined, so a shortcut that points elsewhere still counts.
bool IsAutostartEnabled();

// Enabling writes the shortcut to the program file with "/autorun" and turns
// Windows' switch for it on again; disabling deletes it, and a shortcut that is
// already gone counts as failure. Windows' switch is left as it is then.
bool SetAutostart(const std::filesystem::path& programFile, bool enable);

} // namespace lumidor
