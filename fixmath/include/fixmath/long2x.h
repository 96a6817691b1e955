// LONG2X: a LONG as an X (IEEE 754 binary64), built with integer operations.
//
// Contract. Every 32-bit value converts exactly. 0 gives +0.0 (eight zero
// bytes, never -0.0); otherwise the sign bit of n, the biased exponent
// p - k + 1023 where p is the position of the highest set bit of |n| (the
// magnitude of 0x80000000 is 2^31), and the p bits below that bit at the top of
// the fraction field. k is the scale offset: 0 here, 16 for FIX2X, 30 for
// FRAC2X, which share this body; a raw value r stands for r x 2^-k.
#pragma once

#include <bit>
#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/types.h"

namespace fixmath {

namespace detail {

// 32-bit form: normalise |v| so that its highest set bit leaves the top; the
// 32 bits left are the fraction, top-aligned. High word of the X:
// s x 2^31 + E x 2^20 + (fraction >> 12); low word: the fraction's low 12 bits
// at bits 20..31.
inline X ToX32(std::int32_t v, unsigned k) {
    if (v == 0) return XFromBits(0);
    const std::uint32_t sign = static_cast<std::uint32_t>(v) & 0x80000000u;
    const std::uint32_t m = sign ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    const auto lead = static_cast<unsigned>(std::countl_zero(m));
    const std::uint32_t fraction = (m << lead) << 1;
    const std::uint32_t exponent = 31u - lead - k + 1023u;
    const std::uint32_t high = sign | (exponent << 20) | (fraction >> 12);
    const std::uint32_t low = fraction << 20;
    return XFromBits((static_cast<std::uint64_t>(high) << 32) | low);
}

// 16-bit form: the same normalisation on two words, moving a whole word when
// the high word is 0 and a whole byte when the top byte is then 0 before the
// one-bit shifts; the fraction bits, a byte lower, then go right by 4 across
// three words,
// E x 16 is added to the top word, the sign is or-ed into its bit 15, and the
// lowest word of the X is 0.
inline X ToX16(std::int32_t v, unsigned k) {
    using namespace m16;
    Word mh = High(static_cast<std::uint32_t>(v)), ml = Low(static_cast<std::uint32_t>(v));
    const bool negative = Magnitude2(mh, ml);
    X x{};
    if ((mh | ml) == 0) return x;
    bool carry = false, borrow = false;
    Word p = 31;  // position of the highest set bit
    if (mh == 0) {
        mh = ml;
        ml = 0;
        p = 15;
    }
    if (TopByteZero(mh)) {
        mh = ByteUp(mh, ml);
        ml = ByteUp(ml, 0);
        p = Sub(p, 8, borrow);
    }
    for (;;) {
        ml = Shl(ml, carry);
        mh = Rcl(mh, carry);
        if (carry) break;  // the leading 1 has left
        p = Sub(p, 1, borrow);
    }
    // The 32 fraction bits, moved down a byte, lie at bits 24..55 of the X;
    // four one-bit shifts right bring them to bits 20..51, the fraction field.
    Word w3 = ByteUp(0, mh), w2 = ByteUp(mh, ml), w1 = ByteUp(ml, 0);
    for (int i = 0; i < 4; ++i) {
        w3 = Shr(w3, carry);
        w2 = Rcr(w2, carry);
        w1 = Rcr(w1, carry);
    }
    Word e = Add(p, 1023, carry);
    e = Sub(e, static_cast<Word>(k), borrow);
    for (int i = 0; i < 4; ++i) e = Shl(e, carry);
    w3 = Add(w3, e, carry);
    if (negative) w3 = static_cast<Word>(w3 | 0x8000u);
    StoreWord(x.bytes + 0, 0);
    StoreWord(x.bytes + 2, w1);
    StoreWord(x.bytes + 4, w2);
    StoreWord(x.bytes + 6, w3);
    return x;
}

}  // namespace detail

namespace form32 {
inline X LONG2X(std::int32_t n) { return detail::ToX32(n, 0); }
}  // namespace form32
namespace form16 {
inline X LONG2X(std::int32_t n) { return detail::ToX16(n, 0); }
}  // namespace form16

}  // namespace fixmath
