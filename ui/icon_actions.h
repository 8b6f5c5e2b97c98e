// What the notification icon's clicks, keys and menu do: the left button
// going down, or Enter or Space on the icon, shows or hides the window; the
// right button's release, or the keyboard's context menu, opens the menu.
#pragma once

#include "platform/events.h"
#include "ui/run_phase.h"

namespace lumidor {

// Serves one event of the notification icon. Its menu holds "Lumidor
// anzeigen" while the window is hidden or minimised, "Lumidor verbergen"
// while it is shown, as the default entry; a separator; and "Aufzeichnung
// beenden", which asks the close button's question and on Yes asks the window
// to close, so that the same shutdown runs. An event that comes once the
// shutdown has begun does nothing.
void OnNotificationIconEvent(RunPhase& phase, const platform::Event& event);

} // namespace lumidor
