// Exported sine, cosine and arctangent: one form each, reaching the processor
// choice through the dispatched FRACMUL, FRACDIV and FRACSQRT.
#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"

extern "C" {

// cpuClass changes only from 0 to its final value, so once it is positive
// every FRACMUL, FRACDIV and FRACSQRT of the routine would run its 32-bit
// form: the routine tests it once and runs the 32-bit body. Otherwise each
// operation dispatches by itself (and the first one runs the processor test).
LONG FRACSIN(LONG x) {
    if (CpuClass() > 0) [[likely]] return fixmath::form32::FRACSIN(x);
    return fixmath::detail::FracSin<DispatchedOps>(x);
}

LONG FRACCOS(LONG x) {
    if (CpuClass() > 0) [[likely]] return fixmath::form32::FRACCOS(x);
    return fixmath::detail::FracCos<DispatchedOps>(x);
}

LONG FIXATAN2(LONG x, LONG y) {
    if (CpuClass() > 0) [[likely]] return fixmath::form32::FIXATAN2(x, y);
    return fixmath::detail::FixAtan2<DispatchedOps>(x, y);
}

}  // extern "C"
