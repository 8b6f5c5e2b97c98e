// A recording run that ended without its shutdown (a power cut, a crash, a
// process ended from outside) left its running session on disk. The next start
// puts it into History.dat, with the moment of its last counted minute as its
// switch-off, so at most the last minute of a session is lost.
#pragma once

#include <filesystem>

namespace lumidor {

// At start, in either mode, while no recorder of the data folder runs and
// before the history is loaded. A damaged running session is dropped, never
// appended; one whose switch-on already ends History.dat (the end came between
// its append and the removal of its file) is not appended twice; while
// History.dat cannot be read or written, the running session stays for a later
// start. True when no ended session waits any more; false while one stays on
// disk, which must then not be written over.
bool RecoverEndedSession(const std::filesystem::path& dataFolder);

} // namespace lumidor
