// FRAC2FIX: a FRAC as a FIX, an arithmetic shift right by 14 bits.
//
// Contract. The 14 lowest fraction bits are dropped, rounding toward minus
// infinity (0xFFFFFFFF gives 0xFFFFFFFF, not 0). Every FRAC has a FIX result.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace form32 {
inline std::int32_t FRAC2FIX(std::int32_t x) { return x >> 14; }
}  // namespace form32

namespace form16 {
// x >> 14 is the upper 32 bits of the sign-extended 48 bits (sign, high, low)
// after two one-bit shifts left.
inline std::int32_t FRAC2FIX(std::int32_t x) {
    using namespace m16;
    Word w1 = High(static_cast<std::uint32_t>(x)), w0 = Low(static_cast<std::uint32_t>(x));
    Word w2 = SignWord(w1);
    bool carry = false;
    for (int i = 0; i < 2; ++i) {
        w0 = Shl(w0, carry);
        w1 = Rcl(w1, carry);
        w2 = Rcl(w2, carry);
    }
    return static_cast<std::int32_t>(Join(w2, w1));
}
}  // namespace form16

}  // namespace fixmath
