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
// zero words (8 steps each).
//
// The 32-bit form reaches the same root by a faster integer route (table and
// Newton steps, see below); the tests hold the two forms and an exact root to
// the same result for every argument.
#pragma once

#include <bit>
#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace detail {

// The rounded-down square root of a 64-bit value, bit by bit: used only to
// build the table below at compile time.
constexpr std::uint64_t ExactRootForTable(std::uint64_t n) {
    std::uint64_t root = 0;
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1) {
        const std::uint64_t trial = root | bit;
        if (trial * trial <= n) root = trial;
    }
    return root;
}

// First estimates of sqrt(M) for a normalised M in [2^62, 2^64), by its top
// eight bits i (64 to 255): sqrt((i + 1/2) x 2^56) = sqrt((2i + 1) x 2^55),
// rounded down; within 0.4 % of the root of every M with those top bits.
struct RootEstimates {
    std::uint32_t value[256];
};
constexpr RootEstimates MakeRootEstimates() {
    RootEstimates t{};
    for (std::uint64_t i = 64; i < 256; ++i) {
        t.value[i] = static_cast<std::uint32_t>(ExactRootForTable((2 * i + 1) << 55));
    }
    return t;
}
inline constexpr RootEstimates kRootEstimates = MakeRootEstimates();

}  // namespace detail

namespace form32 {
// The 32-bit form gives the same result as the step-by-step root (which the
// 16-bit form below carries out) by another integer route, without one
// data-dependent branch per bit: N is normalised by an even shift 2s into
// M in [2^62, 2^64), a table gives sqrt(M) to about 8 bits, and two integer
// Newton steps y = (y + M / y) / 2 bring it to more than 32 bits. An integer
// Newton step never goes below the rounded-down root, so the result is that
// root or just above it; the last correction steps down while y^2 > M.
// floor(sqrt(N)) = floor(floor(sqrt(M)) / 2^s).
inline std::uint32_t WIDESQRT(std::uint64_t n) {
    if (n == 0) return 0;
    const unsigned shift = static_cast<unsigned>(std::countl_zero(n)) & ~1u;
    const std::uint64_t m = n << shift;
    std::uint64_t y = detail::kRootEstimates.value[m >> 56];
    y = (y + m / y) >> 1;
    y = (y + m / y) >> 1;
    if (y > 0xFFFFFFFFu) y = 0xFFFFFFFFu;  // the root of M is below 2^32
    while (y * y > m) --y;
    return static_cast<std::uint32_t>(y >> (shift >> 1));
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
