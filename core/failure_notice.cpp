/*
 * Decides when a failure notice may show and shows it; the open flag is set around the blocking
 * message box, so a tick or message handled meanwhile cannot open a second one.
 */
#include "core/failure_notice.h"

#include "core/message_title.h"
#include "platform/toolkit.h"

namespace lumidor {

bool FailureNoticeMayShow(const FailureNotices& notices) {
    return !notices.starting && !notices.sessionEnds && !notices.open;
}

bool ShowFailureNotice(FailureNotices& notices, std::string_view text) {
    if (!FailureNoticeMayShow(notices))
        return false;
    notices.open = true;
    platform::ShowMessage(MessageTitle, text, platform::MessageIcon::Error,
                          platform::MessageButtons::Ok);
    notices.open = false;
    return true;
}

} // namespace lumidor
