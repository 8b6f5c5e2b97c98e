// The program's entry: the start sequence, the event loop, the end steps.
#pragma once

#include "ui/app.h"

#include <filesystem>
#include <string_view>

namespace lumidor {

// Drawing resources, data folders and run mode, in that order. In recording
// mode the data folder is claimed, the sessions an earlier recorder left
// brought back, and the session's switch-on taken and stored as the running
// session, before any window exists; when a recorder of the folder runs and
// answers the request to show itself, nothing of that happens and the result
// is false. A claim held by something that does not answer leaves the run
// recording in memory until it takes the claim. In viewing mode the ended
// sessions are brought back while no recorder runs. No folder is created when the
// program file's path names no folder. A recording start that cannot create
// the folders or store its session notes why, to be told once the start has
// finished. True when the run goes on.
bool PrepareApp(App& app, const std::filesystem::path& programFile, std::string_view commandLine);

// The rest of the start on a prepared app: the window and its controls, the
// settings, the timer and the history; then the event loop until the window
// closes, and the shutdown sequence if the loop ended without it. The app must
// outlive the window. Returns at once when the window cannot be created.
void RunStartedApp(App& app);

// The whole run of the program, end steps included: a second recorder of a
// data folder only asks the running one to show its window. Always 0.
int RunLumidor();

} // namespace lumidor
