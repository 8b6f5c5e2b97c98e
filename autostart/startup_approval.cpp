#include "autostart/startup_approval.h"

#include "platform/startup_approval.h"

namespace lumidor {

bool ApprovalSwitchesOff(std::span<const std::uint8_t> approval) {
    return !approval.empty() && (approval[0] & 1) != 0;
}

bool IsStartupItemSwitchedOff(std::string_view itemName) {
    const auto approval = platform::StartupApprovalOf(itemName);
    return approval && ApprovalSwitchesOff(*approval);
}

bool SwitchStartupItemOn(std::string_view itemName) {
    // Without the value Windows starts the item, as it does every new one.
    return !IsStartupItemSwitchedOff(itemName) || platform::RemoveStartupApproval(itemName);
}

} // namespace lumidor
