// The event loop: serves the controls and the notification icon until the
// window is closed.
#pragma once

#include "platform/events.h"
#include "ui/app.h"

namespace lumidor {

// Returns once the close event has come.
void RunEventLoop(App& app);

// One event of the loop; the close event does nothing here.
void HandleEvent(App& app, const platform::Event& event);

} // namespace lumidor
