// Calls and live heap bytes of this test binary, counted by its own global
// operator new and delete: a test can see whether a path allocates at all, and
// whether repeated runs leave memory behind. Linked only into the binaries that
// watch their memory.
#pragma once

namespace lumidor::testing {

// Calls of operator new so far.
long long AllocationCount();
// Bytes handed out by operator new and not yet given back.
long long LiveAllocatedBytes();

} // namespace lumidor::testing
