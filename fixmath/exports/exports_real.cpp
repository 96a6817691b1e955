// Exported conversions to and from reals: LONG2X, FIX2X, FRAC2X, X2LONG,
// X2FIX, X2FRAC, NUM2COMP. Each pair of the same direction shares one body
// that takes the scale offset on entry; the offset survives the processor
// test.
#include <cstring>

#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"
#include "platform/farptr.h"

namespace {

// Writes v x 2^-k as an X into the caller's stack segment at area and returns
// the area's far address. Nothing is written when the area does not lie in the
// stack segment.
FARPTR StoreAsX(LONG v, WORD area, unsigned k) {
    const fixmath::X x = UseWordForm() ? fixmath::detail::ToX16(v, k) : fixmath::detail::ToX32(v, k);
    const FARPTR where = MAKEFARPTR(GetStackSelector(), area);
    if (void* target = ResolveFar(where, sizeof x.bytes)) std::memcpy(target, x.bytes, sizeof x.bytes);
    return where;
}

fixmath::X Native(const X& x) {
    fixmath::X n;
    std::memcpy(n.bytes, x.bytes, sizeof n.bytes);
    return n;
}

LONG ReadX(const X& arg, unsigned k) {
    const fixmath::X x = Native(arg);
    return UseWordForm() ? fixmath::detail::FromX16(x, k) : fixmath::detail::FromX32(x, k);
}

}  // namespace

extern "C" {

FARPTR LONG2X(LONG n, WORD area) { return StoreAsX(n, area, 0); }

FARPTR FIX2X(LONG x, WORD area) { return StoreAsX(x, area, 16); }

FARPTR FRAC2X(LONG x, WORD area) { return StoreAsX(x, area, 30); }

LONG X2LONG(X x) { return ReadX(x, 0); }

LONG X2FIX(X x) { return ReadX(x, 16); }

LONG X2FRAC(X x) { return ReadX(x, 30); }

FARPTR NUM2COMP(X arg, FARPTR dest) {
    const fixmath::X x = Native(arg);
    const fixmath::Comp value = UseWordForm() ? fixmath::form16::NUM2COMP(x) : fixmath::form32::NUM2COMP(x);
    if (void* target = ResolveFar(dest, sizeof value.bytes)) std::memcpy(target, value.bytes, sizeof value.bytes);
    return dest;
}

}  // extern "C"
