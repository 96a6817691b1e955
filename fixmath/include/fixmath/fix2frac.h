// FIX2FRAC: a FIX as a FRAC, a shift left by 14 bits that keeps the sign.
//
// Contract. Result bits 14..30 are bits 0..16 of x, bit 31 is bit 31 of x,
// bits 0..13 are 0. Every FIX from -2.0 (0xFFFE0000) to 0x0001FFFF converts
// exactly; outside, the integer bits that do not fit are dropped and the sign
// bit stays: 2.0 gives 0, 3.0 gives 1.0, -2.5 gives -0.5. Nothing saturates.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace form32 {
inline std::int32_t FIX2FRAC(std::int32_t x) {
    const auto u = static_cast<std::uint32_t>(x);
    return static_cast<std::int32_t>(((u << 14) & 0x7FFFFFFFu) | (u & 0x80000000u));
}
}  // namespace form32

namespace form16 {
// x << 14 is x << 16 (the low word moved up, a zero word below) shifted
// right by 2: the 48 bits (high, low, 0) go right two bits through the carry
// and their lower two words are the shifted value. Bit 31 is then x's sign.
inline std::int32_t FIX2FRAC(std::int32_t x) {
    using namespace m16;
    const Word high = High(static_cast<std::uint32_t>(x));
    Word w2 = high, w1 = Low(static_cast<std::uint32_t>(x)), w0 = 0;
    bool carry = false;
    for (int i = 0; i < 2; ++i) {
        w2 = Shr(w2, carry);
        w1 = Rcr(w1, carry);
        w0 = Rcr(w0, carry);
    }
    w1 = static_cast<Word>((w1 & 0x7FFFu) | (high & 0x8000u));
    return static_cast<std::int32_t>(Join(w1, w0));
}
}  // namespace form16

}  // namespace fixmath
