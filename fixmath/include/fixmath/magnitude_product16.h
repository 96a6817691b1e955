// The 16-bit forms' exact product of two 32-bit magnitudes, shared by
// LONGMUL and FRACMUL: the halves ah, al, bh, bl of |a| and |b| give four
// partial products, each added at its own weight (al*bl at 2^0, ah*bl and
// al*bh at 2^16, ah*bh at 2^32) into the words r3..r0 with carries.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath::detail {

struct MagnitudeProduct16 {
    bool negative;  // exactly one argument is negative
    m16::Word r3, r2, r1, r0;
};

inline MagnitudeProduct16 MultiplyMagnitudes16(std::int32_t a, std::int32_t b) {
    using namespace m16;
    Word ah = High(static_cast<std::uint32_t>(a)), al = Low(static_cast<std::uint32_t>(a));
    Word bh = High(static_cast<std::uint32_t>(b)), bl = Low(static_cast<std::uint32_t>(b));
    MagnitudeProduct16 p{Negative(ah) != Negative(bh), 0, 0, 0, 0};
    Magnitude2(ah, al);
    Magnitude2(bh, bl);
    Word ph = 0, pl = 0;
    bool carry = false;
    Mul(al, bl, ph, pl);
    p.r0 = pl;
    p.r1 = ph;
    Mul(ah, bl, ph, pl);
    p.r1 = Add(p.r1, pl, carry);
    p.r2 = Adc(p.r2, ph, carry);
    p.r3 = Adc(p.r3, 0, carry);
    Mul(al, bh, ph, pl);
    p.r1 = Add(p.r1, pl, carry);
    p.r2 = Adc(p.r2, ph, carry);
    p.r3 = Adc(p.r3, 0, carry);
    Mul(ah, bh, ph, pl);
    p.r2 = Add(p.r2, pl, carry);
    p.r3 = Adc(p.r3, ph, carry);
    return p;
}

}  // namespace fixmath::detail
