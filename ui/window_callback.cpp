#include "ui/window_callback.h"

#include "session/recording_session.h"
#include "ui/close_question.h"
#include "ui/control_layout.h"
#include "ui/shutdown_sequence.h"
#include "ui/window_scale.h"

namespace lumidor {
namespace {

using platform::SystemAnswer;
using platform::SystemEventType;

} // namespace

SystemAnswer HandleSystemEvent(App& app, const platform::SystemEvent& event) {
    switch (event.type) {
    case SystemEventType::CloseAsked:
        // The toolkit then turns the close into the close event. Before the
        // start has finished, that event ends the run at once, and the end
        // steps shut it down.
        if (app.phase.started)
            RunShutdownSequence(app, SessionEnd::Closed);
        return SystemAnswer::AsUsual;
    case SystemEventType::EndOfSessionAsked:
        // No failure notice may hold up the end of the Windows session.
        app.notices.sessionEnds = true;
        // Only a question: the end comes with the next message, or not at
        // all. Windows may end the process once it has the answer, so the
        // record goes to disk first; during the start, what the start stored
        // as the running session comes back at the next start.
        if (app.phase.started)
            OnEndAsked(app.session, app.start, app.recorder);
        return SystemAnswer::AsUsual;
    case SystemEventType::EndOfSessionCancelled:
        // Nothing ends: failure notices may come again.
        app.notices.sessionEnds = false;
        OnEndCancelled(app.session);
        return SystemAnswer::AsUsual;
    case SystemEventType::EndOfSessionConfirmed:
        // Confirmed during the start: served as soon as the start has finished.
        if (!app.phase.started)
            app.phase.endOfSessionWaits = event.endKind;
        else
            EndWithWindowsSession(app, event.endKind);
        return SystemAnswer::AsUsual;
    case SystemEventType::Suspend:
        // A sleep during the start shows as a gap at the first tick.
        if (app.phase.started)
            OnSuspend(app.session, app.start);
        return SystemAnswer::AsUsual;
    case SystemEventType::Resume:
        if (app.phase.started)
            OnResume(app.session, app.start);
        return SystemAnswer::AsUsual;
    case SystemEventType::MinimizeCommand:
        if (!app.start.recordingMode)
            return SystemAnswer::AsUsual;
        // No taskbar button while recording: the notification icon brings it back.
        platform::HideMainWindow();
        return SystemAnswer::Refused;
    case SystemEventType::CloseCommand:
        // Yes lets the system ask the window to close, which ends the run.
        if (!app.start.recordingMode || AskToEndRecording(app.phase))
            return SystemAnswer::AsUsual;
        return SystemAnswer::Refused;
    case SystemEventType::DisplayScaleChanged:
        // The toolkit has taken the new scale; the controls follow it.
        if (platform::ControlExists(control::TabPanel))
            ui::LayOutForWindowDpi(app.charts, app.start.DataFolder);
        return SystemAnswer::AsUsual;
    }
    return SystemAnswer::AsUsual;
}

} // namespace lumidor
