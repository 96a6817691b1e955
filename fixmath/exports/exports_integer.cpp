// Exported conversions between FIX, FRAC and integers: FIX2FRAC, FRAC2FIX
// (two forms), FIX2LONG, LONG2FIX, FIXROUND (one form).
#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"

extern "C" {

LONG FIX2FRAC(LONG x) { return Dispatch<fixmath::form32::FIX2FRAC, fixmath::form16::FIX2FRAC>(x); }

LONG FRAC2FIX(LONG x) { return Dispatch<fixmath::form32::FRAC2FIX, fixmath::form16::FRAC2FIX>(x); }

LONG FIX2LONG(LONG x) { return fixmath::FIX2LONG(x); }

LONG LONG2FIX(LONG n) { return fixmath::LONG2FIX(n); }

INT16 FIXROUND(LONG x) { return fixmath::FIXROUND(x); }

}  // extern "C"
