// Nothing to restrict: the headless platform loads no DLL by name.
#include "platform/system_dlls.h"

namespace lumidor::platform {

void LoadDllsOnlyFromSystem() {}

} // namespace lumidor::platform
