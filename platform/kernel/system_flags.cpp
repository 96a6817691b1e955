// GetWinFlags: the processor and mode the system reports.
#include <atomic>

#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {
// A 486 in enhanced mode: "a 386 or later".
constexpr DWORD DEFAULT_FLAGS = WF_PMODE | WF_CPU486 | WF_ENHANCED;
std::atomic<DWORD> reportedFlags{DEFAULT_FLAGS};
std::atomic<DWORD> callCount{0};
}  // namespace

DWORD GetWinFlags() {
    ++callCount;
    return reportedFlags.load();
}

void SetWinFlagsForTesting(DWORD flags) { reportedFlags = flags; }
void ResetWinFlags() { reportedFlags = DEFAULT_FLAGS; }
DWORD GetWinFlagsCallCount() { return callCount.load(); }
