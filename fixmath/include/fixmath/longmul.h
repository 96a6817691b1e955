// LONGMUL: the exact product of two LONG integers as a COMP.
//
// Contract. The signed 64-bit product a x b, exact for every argument,
// returned as the 8 bytes of a COMP (high 32-bit half first, see types.h).
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/types.h"

namespace fixmath {

namespace form32 {
// One signed 32 x 32 -> 64-bit multiplication.
inline Comp LONGMUL(std::int32_t a, std::int32_t b) {
    return CompFromValue(static_cast<std::int64_t>(a) * b);
}
}  // namespace form32

namespace form16 {
// The magnitudes' halves give four partial products, each added at its own
// weight (al*bl at 2^0, ah*bl and al*bh at 2^16, ah*bh at 2^32) into the four
// words r3..r0 with carries; a negative product is negated as 64 bits.
inline Comp LONGMUL(std::int32_t a, std::int32_t b) {
    using namespace m16;
    Word ah = High(static_cast<std::uint32_t>(a)), al = Low(static_cast<std::uint32_t>(a));
    Word bh = High(static_cast<std::uint32_t>(b)), bl = Low(static_cast<std::uint32_t>(b));
    const bool negative = Negative(ah) != Negative(bh);
    Magnitude2(ah, al);
    Magnitude2(bh, bl);
    Word ph = 0, pl = 0;
    bool carry = false;
    Mul(al, bl, ph, pl);
    Word r0 = pl, r1 = ph, r2 = 0, r3 = 0;
    Mul(ah, bl, ph, pl);
    r1 = Add(r1, pl, carry);
    r2 = Adc(r2, ph, carry);
    r3 = Adc(r3, 0, carry);
    Mul(al, bh, ph, pl);
    r1 = Add(r1, pl, carry);
    r2 = Adc(r2, ph, carry);
    r3 = Adc(r3, 0, carry);
    Mul(ah, bh, ph, pl);
    r2 = Add(r2, pl, carry);
    r3 = Adc(r3, ph, carry);
    if (negative) Negate4(r3, r2, r1, r0);
    Comp c{};
    StoreWord(c.bytes + 0, r2);
    StoreWord(c.bytes + 2, r3);
    StoreWord(c.bytes + 4, r0);
    StoreWord(c.bytes + 6, r1);
    return c;
}
}  // namespace form16

}  // namespace fixmath
