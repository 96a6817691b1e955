// Exported sine, cosine and arctangent: one form each, reaching the processor
// choice through the dispatched FRACMUL, FRACDIV and FRACSQRT.
#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"

extern "C" {

LONG FRACSIN(LONG x) { return fixmath::detail::FracSin<DispatchedOps>(x); }

LONG FRACCOS(LONG x) { return fixmath::detail::FracCos<DispatchedOps>(x); }

LONG FIXATAN2(LONG x, LONG y) { return fixmath::detail::FixAtan2<DispatchedOps>(x, y); }

}  // extern "C"
