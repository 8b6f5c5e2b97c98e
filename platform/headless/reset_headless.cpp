// Implemented: the reset of the whole headless platform, a fresh process for
// the next test. Lacking: nothing.
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

namespace lumidor::headless {

void Reset() {
    ResetJournal();
    ResetTextRecord();
    ResetToolkit();
    ResetClock();
    ResetShell();
    // The files held by a test's other process are closed through the files.
    ResetFaults();
    ResetFiles();
    ResetRecorderClaim();
}

} // namespace lumidor::headless
