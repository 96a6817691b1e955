// Armed faults, read by the kernel's memory and file calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kernel {

struct FaultState {
    bool failNextGlobalAlloc = false;
    bool failNextGlobalLock = false;
    bool writeLimitArmed = false;
    bool writeLimitPartial = false;
    DWORD writeBytesLeft = 0;
    bool failNextClose = false;
    bool failNextCreate = false;
    bool failNextOpen = false;
    bool failNextSync = false;
    bool failNextFolderSync = false;
    std::function<void()> folderSyncMeanwhile;  // run where the failing folder sync is
    bool failNextChmod = false;
    // Where MoveFileEx writes down its steps; null for nowhere.
    std::vector<std::string>* fileSteps = nullptr;
};

FaultState& Faults();

// Takes an armed one-shot fault: true when it was armed.
inline bool TakeFault(bool& armed) {
    bool was = armed;
    armed = false;
    return was;
}

}  // namespace kernel
