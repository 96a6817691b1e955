// Exported square roots and lengths: LONGSQRT, FIXSQRT, FRACSQRT, SHORTHYPOT
// (one form, the choice made in WIDESQRT) and LONGHYPOT (two forms).
#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"

extern "C" {

LONG LONGSQRT(DWORD n) { return fixmath::detail::LongSqrt<DispatchedWideSqrt>(n); }

LONG FIXSQRT(LONG x) { return fixmath::detail::FixSqrt<DispatchedWideSqrt>(x); }

LONG FRACSQRT(LONG x) { return fixmath::detail::FracSqrt<DispatchedWideSqrt>(x); }

LONG SHORTHYPOT(INT16 a, INT16 b) { return fixmath::detail::ShortHypot<DispatchedWideSqrt>(a, b); }

DWORD LONGHYPOT(LONG a, LONG b) {
    return Dispatch<fixmath::form32::LONGHYPOT, fixmath::form16::LONGHYPOT>(a, b);
}

}  // extern "C"
