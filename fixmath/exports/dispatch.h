// The processor dispatch at the start of every two-form routine.
#pragma once

#include "fixmath/exports/fixmath_exports.h"

// True when the 16-bit form is to run. After the first test this is one
// comparison of cpuClass; while it is 0 the test runs and the class is read
// again. The caller keeps whatever it worked out before asking.
inline bool UseWordForm() {
    for (;;) {
        const INT16 cls = cpuClass;
        if (cls > 0) [[likely]] return false;
        if (cls < 0) return true;
        DetectCpuClass();
    }
}
