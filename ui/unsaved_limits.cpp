#include "ui/unsaved_limits.h"

#include "core/failure_notice.h"
#include "core/unwritable_folder_text.h"
#include "settings/settings.h"

namespace lumidor {

void TellUnsavedLimits(App& app, platform::FileFailure why) {
    if (app.notices.limitsTold)
        return;
    const FolderFailure failure{app.DataFolder / SettingsFileName, why};
    if (ShowFailureNotice(app, LimitsNotSavedText(failure)))
        app.notices.limitsTold = true;
}

} // namespace lumidor
