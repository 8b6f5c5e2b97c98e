#include "ui/unsaved_limits.h"

#include "core/control_numbers.h"
#include "core/failure_notice.h"
#include "core/unwritable_folder_text.h"
#include "platform/toolkit.h"

#include <array>

namespace lumidor {
namespace {

std::array<std::int32_t, 3> Values(const Limits& limits) {
    return {limits.calendarWeeks, limits.years, limits.historyItems};
}

} // namespace

void NoteLimitsAtStart(App& app) {
    app.notices.limitsAtStart = {platform::ControlState(control::WeekLimitField),
                                 platform::ControlState(control::YearLimitField),
                                 platform::ControlState(control::HistoryLimitField)};
}

bool ChangedLimitsLost(const App& app, const Limits& inFields, bool saved) {
    return !saved && Values(inFields) != app.notices.limitsAtStart;
}

void TellUnsavedLimits(App& app, const Limits& inFields,
                       const std::optional<platform::FileFailure>& saveFailure) {
    if (app.notices.limitsTold || !ChangedLimitsLost(app, inFields, !saveFailure))
        return;
    const FolderFailure failure{app.DataFolder / SettingsFileName, *saveFailure};
    if (ShowFailureNotice(app, LimitsNotSavedText(failure)))
        app.notices.limitsTold = true;
}

} // namespace lumidor
