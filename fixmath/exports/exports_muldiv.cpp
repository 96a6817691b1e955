// Exported multiplication and division: SHORTMUL, LONGMUL, FIXMUL, FRACMUL,
// FIXRATIO, FIXDIV, FRACDIV.
#include "fixmath/fixmath.h"
#include "fixmath/exports/dispatch.h"
#include "fixmath/exports/fixmath_exports.h"
#include "platform/farptr.h"

#include <cstring>

extern "C" {

// Has one form, so this wrapper calls it directly without consulting cpuClass.
LONG SHORTMUL(INT16 a, INT16 b) { return fixmath::SHORTMUL(a, b); }

void LONGMUL(LONG a, LONG b, FARPTR dest) {
    const fixmath::Comp product =
        Dispatch<fixmath::form32::LONGMUL, fixmath::form16::LONGMUL>(a, b);
    // The return type is void, so a caller gets no sign that dest did not resolve and the product
    // was dropped.
    if (void* target = ResolveFar(dest, sizeof product.bytes)) {
        std::memcpy(target, product.bytes, sizeof product.bytes);
    }
}

LONG FIXMUL(LONG a, LONG b) {
    return Dispatch<fixmath::form32::FIXMUL, fixmath::form16::FIXMUL>(a, b);
}

LONG FRACMUL(LONG a, LONG b) {
    return Dispatch<fixmath::form32::FRACMUL, fixmath::form16::FRACMUL>(a, b);
}

LONG FIXRATIO(INT16 numerator, INT16 denominator) {
    return Dispatch<fixmath::form32::FIXRATIO, fixmath::form16::FIXRATIO>(numerator, denominator);
}

// Both forms saturate and accept b = 0: 3.0 / 2.0 (0x00030000, 0x00020000) gives 0x00018000.
LONG FIXDIV(LONG a, LONG b) {
    return Dispatch<fixmath::form32::FIXDIV, fixmath::form16::FIXDIV>(a, b);
}

// Quotients from 2.0 up saturate: 0x40000000 / 0x20000000 makes 2^31, so 0x7FFFFFFF is returned.
LONG FRACDIV(LONG a, LONG b) {
    return Dispatch<fixmath::form32::FRACDIV, fixmath::form16::FRACDIV>(a, b);
}

}  // extern "C"
