// The processor dispatch at the start of every two-form routine.
#pragma once

#include "fixmath/exports/fixmath_exports.h"

// True when the 16-bit form is to run. After the first test this is one
// comparison of cpuClass; while it is 0 the test runs and the class is read
// again. The caller keeps whatever it worked out before asking.
// The slow path (a 286, or the test still to run) is out of line, so that
// the 386 path is the one comparison and no register saving.
[[gnu::noinline]] inline bool UseWordFormAfterTest() {
    for (;;) {
        const INT16 cls = CpuClass();
        if (cls > 0) return false;
        if (cls < 0) return true;
        DetectCpuClass();
    }
}
inline bool UseWordForm() {
    if (CpuClass() > 0) [[likely]] return false;
    return UseWordFormAfterTest();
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

// A two-form routine's whole dispatch: the 32-bit form inline behind the one
// comparison (a tail of the exported function, no register saving), all else
// out of line.
template <auto Form32, auto Form16, class... Args>
[[gnu::noinline]] auto DispatchAfterTest(Args... args) {
    return UseWordFormAfterTest() ? Form16(args...) : Form32(args...);
}
template <auto Form32, auto Form16, class... Args>
inline auto Dispatch(Args... args) {
    if (CpuClass() > 0) [[likely]] return Form32(args...);
    return DispatchAfterTest<Form32, Form16>(args...);
}
