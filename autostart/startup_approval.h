// Windows' own switch for a Startup-folder item (platform/startup_approval.h):
// a shortcut that is there yet switched off there is never started at logon.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumidor {

// The value's first byte tells: its lowest bit set is off (3 and 7 are written
// for it), clear is on (2 and 6); the bytes after it tell when it was switched
// off. An empty value says nothing and leaves the item on.
bool ApprovalSwitchesOff(std::span<const std::uint8_t> approval);

// Windows has switched the Startup-folder item of this file name off.
bool IsStartupItemSwitchedOff(std::string_view itemName);

// Switches the item on again where Windows has switched it off, by removing
// that value; any other value is left as it is. True when the item is on.
bool SwitchStartupItemOn(std::string_view itemName);

} // namespace lumidor
