// Limits the user changed in this run that the close could not save: told
// once, so that the user does not trust limits that the next start forgets. A
// copy whose limits did not change says nothing, so a read-only copy of
// someone's data may be viewed in peace.
#pragma once

#include "core/failure_notice.h"
#include "platform/files.h"

#include <filesystem>

namespace lumidor {

// After the save of a close that left limits changed in this run unsaved:
// tells once per run that they were not saved, and why.
void TellUnsavedLimits(FailureNotices& notices, const std::filesystem::path& dataFolder,
                       platform::FileFailure why);

} // namespace lumidor
