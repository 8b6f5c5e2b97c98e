// The window callback: the first to hear what the system tells the main
// window. It ends the run cleanly when the window closes or Windows ends the
// session, follows the computer into sleep and out of it, and in recording
// mode hides instead of minimising and asks before closing.
#pragma once

#include "platform/events.h"
#include "ui/app.h"

namespace lumidor {

// Turns a system event into the run's steps, and gives the answer. A close or
// a confirmed end of the Windows session that comes while the run is still
// starting is served once the start has finished.
platform::SystemAnswer HandleSystemEvent(App& app, const platform::SystemEvent& event);

} // namespace lumidor
