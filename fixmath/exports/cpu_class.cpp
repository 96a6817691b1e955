// The processor class and its test.
#include "fixmath/exports/fixmath_exports.h"
#include "platform/kernel.h"

extern "C" {

constinit std::atomic<INT16> cpuClass{0};

// Only the 286 flag is examined: every processor the system does not report
// as a 286 counts as a 386 or later.
void DetectCpuClass() {
    cpuClass.store((GetWinFlags() & WF_CPU286) ? INT16{-1} : INT16{1}, std::memory_order_relaxed);
}

}  // extern "C"
