// LONGMUL: the exact product of two LONG integers as a COMP.
//
// Contract. The signed 64-bit product a x b, exact for every argument,
// returned as the 8 bytes of a COMP (high 32-bit half first, see types.h).
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/magnitude_product16.h"
#include "fixmath/types.h"

namespace fixmath {

namespace form32 {
// One signed 32 x 32 -> 64-bit multiplication.
inline Comp LONGMUL(std::int32_t a, std::int32_t b) {
    return CompFromValue(static_cast<std::int64_t>(a) * b);
}
}  // namespace form32

namespace form16 {
// The exact magnitude product in four words; a negative product is negated
// as 64 bits.
inline Comp LONGMUL(std::int32_t a, std::int32_t b) {
    using namespace m16;
    detail::MagnitudeProduct16 p = detail::MultiplyMagnitudes16(a, b);
    if (p.negative) Negate4(p.r3, p.r2, p.r1, p.r0);
    Comp c{};
    StoreWord(c.bytes + 0, p.r2);
    StoreWord(c.bytes + 2, p.r3);
    StoreWord(c.bytes + 4, p.r0);
    StoreWord(c.bytes + 6, p.r1);
    return c;
}
}  // namespace form16

}  // namespace fixmath
