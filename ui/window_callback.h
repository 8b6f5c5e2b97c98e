// The window callback: the first to see every message of the main window. It
// ends the run cleanly when the window closes or Windows ends the session, and
// in recording mode hides instead of minimising and asks before closing.
#pragma once

#include "core/app.h"
#include "recording/recorder.h"

#include <cstdint>
#include <optional>

namespace lumidor {

// Turns the window's messages into the run's events. A result ends the
// message; nullopt lets the toolkit handle it as usual. A close or a confirmed
// end of the Windows session that comes while the run is still starting is
// served once the start has finished.
std::optional<std::intptr_t> HandleWindowMessage(App& app, Recorder& recorder, unsigned message,
                                                 std::uintptr_t first, std::intptr_t second);

// Stops the timer, stores minutes still waiting in memory, removes the notification icon, deletes
// usage files beyond the limits, saves the settings, and in recording mode ends the run's session
// (session/recording_session.h). It may run twice (the end of the Windows session, then a close);
// the second run repeats every step, but a session is appended only once. A limit field that does
// not exist leaves its folder unpruned and the settings file as it is. A viewing copy whose limits
// changed in this run says once when they could not be saved.
void RunShutdownSequence(App& app, Recorder& recorder);

} // namespace lumidor
