// WIDESQRT: the rounded-down square root of an unsigned 64-bit integer, the
// core of every square root and length of the library (internal, not
// exported).
//
// Contract. The largest R with R x R <= N, for every 64-bit N (R < 2^32).
// There is no rounding to nearest: N = k^2 - 1, k^2, k^2 + 2k give k - 1, k, k.
//
// Method (both forms): a restoring square root that decides one result bit
// per step, shifting the working copy V of N left one bit per step while the
// step unit U halves. The upper 32 bits of V, the remainder word W, are the
// partial remainder; T is the trial value, 2Q + 1 for the bits Q decided so
// far when the loop ends. One step: T -= U; if W >= T then W -= T and
// T += 2U (a 1 bit); shift V left; halve U, leaving after U = 1. The last bit
// compares W plus the next bit of N with T.
//
// Above N = 2^62 the remainder needs a 33rd bit. The bit that a shift moves
// out of W is kept beside W (`over`) and counts in both comparisons, so that
// LONGHYPOT, the one caller that goes beyond 2^62, gets the true length. At or
// below 2^62 that bit is always 0 and the steps are the plain ones.
//
// Leading zeros are skipped before the loop: each skipped step would decide a
// 0 bit, shifting V left one bit and halving U. The 16-bit form skips whole
// zero words (8 steps each); the 32-bit form skips one step for every two
// leading zero bits. Both skip only steps that decide 0, so they agree.
#pragma once

#include <bit>
#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace form32 {
inline std::uint32_t WIDESQRT(std::uint64_t n) {
    if (n == 0) return 0;
    // Two leading zero bits of N per skipped step; at least one step is left
    // so that the loop ends on U = 1 (2^30 is the unit of the first step).
    unsigned skip = static_cast<unsigned>(std::countl_zero(n)) >> 1;
    if (skip > 30) skip = 30;
    std::uint64_t v = n << skip;
    std::uint32_t u = (1u << 30) >> skip;
    std::uint32_t t = u << 1;
    std::uint32_t over = 0;
    for (;;) {
        t -= u;
        const auto w = static_cast<std::uint32_t>(v >> 32);
        // Branch-free: take = all ones when (over, W) >= T.
        const std::uint32_t take = 0u - (over | static_cast<std::uint32_t>(w >= t));
        v = (static_cast<std::uint64_t>(w - (t & take)) << 32) | static_cast<std::uint32_t>(v);
        t += (u << 1) & take;
        over = static_cast<std::uint32_t>(v >> 63);
        v <<= 1;
        if (u == 1) break;
        u >>= 1;
    }
    const auto w = static_cast<std::uint32_t>(v >> 32);
    const auto b = static_cast<std::uint32_t>(v >> 31) & 1u;
    // (over, W) + b >= T, with the sum taken in 64 bits.
    const std::uint64_t lhs = (static_cast<std::uint64_t>(over) << 32) + w + b;
    return lhs >= t ? t : t - 1;
}
}  // namespace form32

namespace detail {
// The 16-bit form on the four words of N, most significant first. V is four
// words v3..v0 (W = v3, v2), U and T are word pairs.
inline std::uint32_t WideSqrt16(m16::Word n3, m16::Word n2, m16::Word n1, m16::Word n0) {
    using namespace m16;
    Word v3 = n3, v2 = n2, v1 = n1, v0 = n0;
    Word uh = 0x4000, ul = 0;  // U = 2^30
    // Count the zero words at the top of N; all four zero means N = 0.
    int zeroWords = 0;
    if (n3 == 0) {
        zeroWords = 1;
        if (n2 == 0) {
            zeroWords = 2;
            if (n1 == 0) {
                if (n0 == 0) return 0;
                zeroWords = 3;
            }
        }
    }
    // Each zero word skips 8 steps: V left by 8 bits and U right by 8 bits,
    // each a byte move.
    for (int k = 0; k < zeroWords; ++k) {
        v3 = ByteUp(v3, v2);
        v2 = ByteUp(v2, v1);
        v1 = ByteUp(v1, v0);
        v0 = ByteUp(v0, 0);
        ul = ByteUp(uh, ul);
        uh = ByteUp(0, uh);
    }
    bool carry = false, borrow = false;
    Word th = 0, tl = 0;  // T = 2U
    tl = Add(ul, ul, carry);
    th = Adc(uh, uh, carry);
    bool over = false;
    for (;;) {
        tl = Sub(tl, ul, borrow);
        th = Sbb(th, uh, borrow);
        if (over || v3 > th || (v3 == th && v2 >= tl)) {
            v2 = Sub(v2, tl, borrow);
            v3 = Sbb(v3, th, borrow);
            tl = Add(tl, ul, carry);
            th = Adc(th, uh, carry);
            tl = Add(tl, ul, carry);
            th = Adc(th, uh, carry);
        }
        v0 = Shl(v0, carry);
        v1 = Rcl(v1, carry);
        v2 = Rcl(v2, carry);
        v3 = Rcl(v3, carry);
        over = carry;
        uh = Shr(uh, carry);
        ul = Rcr(ul, carry);
        if (carry) break;  // U was 1
    }
    // W + b, b the top bit of the lower half of V, as 33 bits (over, carry).
    Word sl = Add(v2, Negative(v1) ? Word{1} : Word{0}, carry);
    Word sh = Adc(v3, 0, carry);
    const bool atLeast = over || carry || sh > th || (sh == th && sl >= tl);
    if (!atLeast) {
        tl = Sub(tl, 1, borrow);
        th = Sbb(th, 0, borrow);
    }
    return Join(th, tl);
}
}  // namespace detail

namespace form16 {
// The argument enters as its four words.
inline std::uint32_t WIDESQRT(std::uint64_t n) {
    return detail::WideSqrt16(static_cast<m16::Word>(n >> 48), static_cast<m16::Word>(n >> 32),
                              static_cast<m16::Word>(n >> 16), static_cast<m16::Word>(n));
}
}  // namespace form16

}  // namespace fixmath
