#include "core/failure_notice.h"

#include "core/app.h"
#include "platform/toolkit.h"

namespace lumidor {

bool FailureNoticeMayShow(const App& app) {
    return app.started && !app.notices.sessionEnds && !app.notices.open;
}

bool ShowFailureNotice(App& app, std::string_view text) {
    if (!FailureNoticeMayShow(app))
        return false;
    app.notices.open = true;
    platform::ShowMessage(MessageTitle, text, platform::MessageIcon::Error,
                          platform::MessageButtons::Ok);
    app.notices.open = false;
    return true;
}

} // namespace lumidor
