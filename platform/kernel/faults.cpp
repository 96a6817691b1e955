// Fault injection for tests.
#include "platform/test_hooks.h"

#include "fault_state.h"

namespace kernel {
// The one state that the functions below write to, built on the first call and handed out by
// reference, so a change is seen by every later caller.
FaultState& Faults() {
    static FaultState state;
    return state;
}
}  // namespace kernel

void FailNextGlobalAlloc() { kernel::Faults().failNextGlobalAlloc = true; }
void FailNextGlobalLock() { kernel::Faults().failNextGlobalLock = true; }

// Arming again replaces the bytes left instead of adding to them.
void FailWritesAfter(DWORD bytes, bool partial) {
    kernel::FaultState& faults = kernel::Faults();
    faults.writeLimitArmed = true;
    faults.writeLimitPartial = partial;
    faults.writeBytesLeft = bytes;
}

void FailNextClose() { kernel::Faults().failNextClose = true; }
void FailNextCreate() { kernel::Faults().failNextCreate = true; }
void FailNextOpen() { kernel::Faults().failNextOpen = true; }
void FailNextSync() { kernel::Faults().failNextSync = true; }
void FailNextFolderSync(std::function<void()> meanwhile) {
    kernel::Faults().failNextFolderSync = true;
    kernel::Faults().folderSyncMeanwhile = std::move(meanwhile);
}
void FailNextChmod() { kernel::Faults().failNextChmod = true; }
// Only the pointer is kept: log must outlive the recording, until null is passed or ClearFaults
// runs.
void RecordFileSteps(std::vector<std::string>* log) { kernel::Faults().fileSteps = log; }
// Assigning a fresh state also drops the stored callback and stops the step recording.
void ClearFaults() { kernel::Faults() = kernel::FaultState{}; }
