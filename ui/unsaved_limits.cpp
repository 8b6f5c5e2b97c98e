/*
 * Tells once per run, naming the settings file in the data folder, why changed limits stayed
 * unsaved.
 */
#include "ui/unsaved_limits.h"

#include "core/failure_notice.h"
#include "core/unwritable_folder_text.h"
#include "settings/settings.h"

namespace lumidor {

void TellUnsavedLimits(FailureNotices& notices, const std::filesystem::path& dataFolder,
                       platform::FileFailure why) {
    if (notices.limitsTold)
        return;
    const FolderFailure failure{dataFolder / SettingsFileName, why};
    // Marked told only when the notice showed.
    if (ShowFailureNotice(notices, LimitsNotSavedText(failure)))
        notices.limitsTold = true;
}

} // namespace lumidor
