/*
 * Guards the end-of-recording question with the phase's open flag, so that only one message box
 * asks at a time.
 */
#include "ui/close_question.h"

#include "core/message_title.h"
#include "ui/control_layout.h"

namespace lumidor {

bool AskToEndRecording(RunPhase& phase) {
    if (phase.closeQuestionOpen)
        return false;
    phase.closeQuestionOpen = true;
    const platform::MessageAnswer answer =
        platform::ShowMessage(MessageTitle, ui::CloseQuestion, platform::MessageIcon::Warning,
                              platform::MessageButtons::YesNoDefaultNo);
    // Cleared before returning, so a later close asks anew.
    phase.closeQuestionOpen = false;
    return answer == platform::MessageAnswer::Yes;
}

} // namespace lumidor
