// Limits the user changed in this run that the close could not save: told
// once, so that the user does not trust limits that the next start forgets. A
// copy whose limits did not change says nothing, so a read-only copy of
// someone's data may be viewed in peace.
#pragma once

#include "core/app.h"
#include "platform/files.h"
#include "settings/settings.h"

#include <optional>

namespace lumidor {

// Keeps the limit fields' values once the loaded limits are in them.
void NoteLimitsAtStart(App& app);

// The fields hold limits other than at the start, and the save failed.
bool ChangedLimitsLost(const App& app, const Limits& inFields, bool saved);

// After the save of a close: tells once per run that limits changed in this
// run were not saved, and why.
void TellUnsavedLimits(App& app, const Limits& inFields,
                       const std::optional<platform::FileFailure>& saveFailure);

} // namespace lumidor
