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

#include <cstdint>

#include "fixmath/arith_ops.h"

// WIDESQRT with the dispatch: the square roots' one body reaches the
// processor choice here.
inline std::uint32_t DispatchedWideSqrt(std::uint64_t n) {
    return UseWordForm() ? fixmath::form16::WIDESQRT(n) : fixmath::form32::WIDESQRT(n);
}

// The FRAC operations of the trigonometric routines, each with the
// processor dispatch of the exported routine of the same name.
struct DispatchedOps {
    static std::int32_t FRACMUL(std::int32_t a, std::int32_t b) {
        return UseWordForm() ? fixmath::form16::FRACMUL(a, b) : fixmath::form32::FRACMUL(a, b);
    }
    static std::int32_t FRACDIV(std::int32_t a, std::int32_t b) {
        return UseWordForm() ? fixmath::form16::FRACDIV(a, b) : fixmath::form32::FRACDIV(a, b);
    }
    static std::int32_t FRACSQRT(std::int32_t x) { return fixmath::detail::FracSqrt<DispatchedWideSqrt>(x); }
};
