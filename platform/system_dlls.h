// Where the process may load DLLs from. A DLL planted beside the program (a
// Downloads folder, a shared folder) must never run inside it.
#pragma once

namespace lumidor::platform {

// Restricts every later load of a DLL by name to the system's own folder. Called
// first thing, before anything can load a DLL.
void LoadDllsOnlyFromSystem();

} // namespace lumidor::platform
