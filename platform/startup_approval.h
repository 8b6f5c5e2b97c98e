// Windows' own switch for the items of the user's Startup folder. The Startup
// apps page of the settings and the Task Manager turn an item off with a
// binary value named after its file, under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\StartupFolder,
// and leave the file where it is; Windows then does not start it at logon.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lumidor::platform {

// The bytes of the value named after this Startup-folder item (a file name
// such as "Lumidor.lnk"); nullopt when there is no binary value of that name.
std::optional<std::vector<std::uint8_t>> StartupApprovalOf(std::string_view itemName);

// Removes that value, so that Windows starts the item again; true when none is
// left, also when there was none.
bool RemoveStartupApproval(std::string_view itemName);

} // namespace lumidor::platform
