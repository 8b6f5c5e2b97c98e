#include "app/lumidor.h"
#include "platform/system_dlls.h"
#include "platform/toolkit.h"

int main() {
    // Before anything loads a DLL by name.
    lumidor::platform::LoadDllsOnlyFromSystem();
    // The exit code is 0 in every case, also when memory runs out.
    try {
        return lumidor::RunLumidor();
    } catch (...) {
        // The notification icon must not outlive the process.
        lumidor::platform::ReleaseToolkit();
        return 0;
    }
}
