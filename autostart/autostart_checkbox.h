// The autostart checkbox (control 24) on "Einstellungen".
#pragma once

#include "core/control_numbers.h"
#include "core/failure_notice.h"
#include "core/start_values.h"

#include <array>

namespace lumidor {

// The limit captions and fields, in the order they are switched: usable only
// while autostart is on.
inline constexpr std::array<int, 6> LimitControls = {
    control::WeekLimitCaption, control::YearLimitField,      control::YearLimitCaption,
    control::WeekLimitField,   control::HistoryLimitCaption, control::HistoryLimitField,
};

// Any event of the checkbox: switches the limit controls to the box's state,
// places or removes the shortcut, reports the outcome in a message box, and
// then sets the box to what is really there, which undoes a failed click. A
// tick while the data folder cannot be written changes nothing but the box
// back, and says why.
void HandleAutostartCheckbox(const StartValues& start, FailureNotices& notices);

} // namespace lumidor
