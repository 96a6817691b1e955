// NUM2COMP: an X as a COMP (signed 64-bit integer), truncated toward zero.
//
// Contract. |x| < 1 gives 0; |x| >= 2^63 saturates by the sign bit
// (0x7FFFFFFFFFFFFFFF when clear, 0x8000000000000000 when set), infinities and
// NaNs included. Otherwise the 53-bit significand shifted by e - 52
// (e = E - 1023, 0 to 62), the bits shifted out dropped, negated for a set
// sign bit. The result is stored in the COMP layout (high half first).
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/types.h"
#include "fixmath/x2long.h"

namespace fixmath {

namespace detail {
inline constexpr std::uint32_t kExponent2To63 = 0x43E0;  // biased exponent 1086, x 16
}  // namespace detail

namespace form32 {
// The significand in 64 bits, shifted left by e - 52 or right by 52 - e.
inline Comp NUM2COMP(X x) {
    const std::uint64_t bits = XBits(x);
    const bool negative = (bits >> 63) != 0;
    const auto top = static_cast<std::uint32_t>(bits >> 48) & 0x7FF0u;
    if (top < detail::kExponentOne) return CompFromValue(0);
    if (top >= detail::kExponent2To63) return CompFromValue(negative ? INT64_MIN : INT64_MAX);
    const unsigned e = (top - detail::kExponentOne) >> 4;  // 0 to 62
    std::uint64_t m = (bits & 0x000FFFFFFFFFFFFFull) | 0x0010000000000000ull;
    m = e >= 52 ? m << (e - 52) : m >> (52 - e);
    return CompFromValue(static_cast<std::int64_t>(negative ? 0u - m : m));
}
}  // namespace form32

namespace form16 {
// The significand as four words; a left shift moves a byte when the count is
// 8 or more and then single bits; a right shift moves 32 bits, then 16, then
// a byte, then single bits, as far as the remaining count allows.
inline Comp NUM2COMP(X x) {
    using namespace m16;
    const Word w3 = LoadWord(x.bytes + 6);
    const bool negative = Negative(w3);
    const Word top = static_cast<Word>(w3 & 0x7FF0u);
    Word s3 = 0, s2 = 0, s1 = 0, s0 = 0;
    bool carry = false, borrow = false;
    if (top >= detail::kExponent2To63) {
        if (negative) {
            s3 = 0x8000;
        } else {
            s3 = 0x7FFF;
            s2 = s1 = s0 = 0xFFFF;
        }
    } else if (top >= detail::kExponentOne) {
        Word e = Sub(top, static_cast<Word>(detail::kExponentOne), borrow);
        for (int i = 0; i < 4; ++i) e = Shr(e, carry);
        s3 = static_cast<Word>((w3 & 0x000Fu) | 0x0010u);
        s2 = LoadWord(x.bytes + 4);
        s1 = LoadWord(x.bytes + 2);
        s0 = LoadWord(x.bytes + 0);
        if (e > 52) {
            Word count = Sub(e, 52, borrow);
            if (count >= 8) {
                s3 = ByteUp(s3, s2);
                s2 = ByteUp(s2, s1);
                s1 = ByteUp(s1, s0);
                s0 = ByteUp(s0, 0);
                count = Sub(count, 8, borrow);
            }
            for (; count != 0; count = Sub(count, 1, borrow)) {
                s0 = Shl(s0, carry);
                s1 = Rcl(s1, carry);
                s2 = Rcl(s2, carry);
                s3 = Rcl(s3, carry);
            }
        } else if (e < 52) {
            Word count = Sub(52, e, borrow);
            if (count >= 32) {
                s0 = s2;
                s1 = s3;
                s2 = s3 = 0;
                count = Sub(count, 32, borrow);
            }
            if (count >= 16) {
                s0 = s1;
                s1 = s2;
                s2 = s3;
                s3 = 0;
                count = Sub(count, 16, borrow);
            }
            if (count >= 8) {
                s0 = ByteUp(s1, s0);
                s1 = ByteUp(s2, s1);
                s2 = ByteUp(s3, s2);
                s3 = ByteUp(0, s3);
                count = Sub(count, 8, borrow);
            }
            for (; count != 0; count = Sub(count, 1, borrow)) {
                s3 = Shr(s3, carry);
                s2 = Rcr(s2, carry);
                s1 = Rcr(s1, carry);
                s0 = Rcr(s0, carry);
            }
        }
        if (negative) Negate4(s3, s2, s1, s0);
    }
    Comp c{};
    StoreWord(c.bytes + 0, s2);
    StoreWord(c.bytes + 2, s3);
    StoreWord(c.bytes + 4, s0);
    StoreWord(c.bytes + 6, s1);
    return c;
}
}  // namespace form16

}  // namespace fixmath
