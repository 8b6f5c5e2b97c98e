// The shutdown sequence: the end of a run, when the window closes or Windows
// ends its session.
#pragma once

#include "core/session_end.h"
#include "ui/app.h"

namespace lumidor {

// Stops the timer, stores minutes still waiting in memory, removes the notification icon, deletes
// usage files beyond the limits, saves the settings, and in recording mode ends the run's session
// (session/recording_session.h). It may run twice (the end of the Windows session, then a close);
// the second run repeats every step, but a session is appended only once. A limit field that does
// not exist leaves its folder unpruned and the settings file as it is. A viewing copy whose limits
// changed in this run says once when they could not be saved.
// `end` tells how the open session ended: closed, or with the Windows session.
void RunShutdownSequence(App& app, SessionEnd end);

// The Windows session ends: the shutdown sequence, unless it ran already. When
// an installer or update asks running programs to close (Windows' Restart
// Manager), Windows does not end the process: the run ends itself then.
void EndWithWindowsSession(App& app, platform::SessionEndKind kind);

} // namespace lumidor
