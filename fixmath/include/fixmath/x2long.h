// X2LONG: an X as a LONG, truncated toward zero, with integer operations.
//
// Contract. With scale offset k (0 here, 16 for X2FIX, 30 for X2FRAC, which
// share this body) the result is |x| x 2^k truncated, with the sign of x:
// - |x| x 2^k < 1 gives 0: +-0.0, every subnormal number, and anything closer
//   to 0 than one unit of the result;
// - |x| x 2^k >= 2^31 saturates by the sign bit: 0x7FFFFFFF when clear,
//   0x80000000 when set; infinities and NaNs land here, a NaN by its sign bit.
// The test is on the top word of x: (word AND 0x7FF0) + 16k, compared without
// sign against 0x3FF0 (exponent 0) and 0x41E0 (exponent 31).
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/types.h"

namespace fixmath {

namespace detail {

inline constexpr std::uint32_t kExponentOne = 0x3FF0;    // biased exponent 1023, x 16
inline constexpr std::uint32_t kExponent2To31 = 0x41E0;  // biased exponent 1054, x 16

// 32-bit form: the top 32 bits of the fraction by a double shift of the two
// halves by 20; starting from 1, a double shift left by e brings in the top e
// of them.
inline std::int32_t FromX32(const X& x, unsigned k) {
    const std::uint64_t bits = XBits(x);
    const auto high = static_cast<std::uint32_t>(bits >> 32);
    const auto low = static_cast<std::uint32_t>(bits);
    const bool negative = (high & 0x80000000u) != 0;
    const std::uint32_t scaled = ((high >> 16) & 0x7FF0u) + 16u * k;
    if (scaled < kExponentOne) return 0;
    if (scaled >= kExponent2To31) return negative ? INT32_MIN : INT32_MAX;
    const unsigned e = (scaled - kExponentOne) >> 4;  // 0 to 30
    const std::uint32_t fraction = (high << 12) | (low >> 20);
    const std::uint32_t magnitude = e == 0 ? 1u : (1u << e) | (fraction >> (32 - e));
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// 16-bit form: the top three words shifted right by 4 leave the top 32
// fraction bits in two words (fh, fl). The 48-bit window (0, 1, fh) is shifted
// left by e: a whole word when e >= 16 (fl entering at the bottom), a whole
// byte when what remains is >= 8, then single bits. Bits entering at the
// bottom after that never reach the upper 32 bits, which are the magnitude.
inline std::int32_t FromX16(const X& x, unsigned k) {
    using namespace m16;
    const Word w3 = LoadWord(x.bytes + 6), w2 = LoadWord(x.bytes + 4), w1 = LoadWord(x.bytes + 2);
    const bool negative = Negative(w3);
    bool carry = false, borrow = false;
    const Word scaled = Add(static_cast<Word>(w3 & 0x7FF0u), static_cast<Word>(16u * k), carry);
    if (scaled < kExponentOne) return 0;
    if (scaled >= kExponent2To31) return negative ? INT32_MIN : INT32_MAX;
    Word e = Sub(scaled, static_cast<Word>(kExponentOne), borrow);
    for (int i = 0; i < 4; ++i) e = Shr(e, carry);
    Word top = w3, fh = w2, fl = w1;
    for (int i = 0; i < 4; ++i) {
        top = Shr(top, carry);
        fh = Rcr(fh, carry);
        fl = Rcr(fl, carry);
    }
    Word a2 = 0, a1 = 1, a0 = fh;
    if (e >= 16) {
        a2 = a1;
        a1 = a0;
        a0 = fl;
        e = Sub(e, 16, borrow);
    }
    if (e >= 8) {
        a2 = ByteUp(a2, a1);
        a1 = ByteUp(a1, a0);
        a0 = ByteUp(a0, 0);
        e = Sub(e, 8, borrow);
    }
    while (e != 0) {
        a0 = Shl(a0, carry);
        a1 = Rcl(a1, carry);
        a2 = Rcl(a2, carry);
        e = Sub(e, 1, borrow);
    }
    if (negative) Negate2(a2, a1);
    return static_cast<std::int32_t>(Join(a2, a1));
}

}  // namespace detail

namespace form32 {
inline std::int32_t X2LONG(X x) { return detail::FromX32(x, 0); }
}  // namespace form32
namespace form16 {
inline std::int32_t X2LONG(X x) { return detail::FromX16(x, 0); }
}  // namespace form16

}  // namespace fixmath
