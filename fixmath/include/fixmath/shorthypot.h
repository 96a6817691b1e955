// SHORTHYPOT: the length of the vector (a, b) of two SHORT integers.
//
// Contract. floor(sqrt(a^2 + b^2)), 0 to 46340 (0xB504, for -32768, -32768);
// the magnitude of -32768 is 32768. One form: the squares of the 16-bit
// magnitudes (16 x 16 multiplications) summed in 32 bits, which never carries
// out (the sum is at most 2^31), then WIDESQRT.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/widesqrt.h"

namespace fixmath {

namespace detail {
template <std::uint32_t (*WideSqrt)(std::uint64_t)>
inline std::int32_t ShortHypot(std::int16_t a, std::int16_t b) {
    using namespace m16;
    Word ma = static_cast<Word>(a), mb = static_cast<Word>(b);
    bool borrow = false, carry = false;
    if (Negative(ma)) ma = Neg(ma, borrow);
    if (Negative(mb)) mb = Neg(mb, borrow);
    Word ah = 0, al = 0, bh = 0, bl = 0;
    Mul(ma, ma, ah, al);
    Mul(mb, mb, bh, bl);
    const Word sl = Add(al, bl, carry);
    const Word sh = Adc(ah, bh, carry);
    return static_cast<std::int32_t>(WideSqrt(Join(sh, sl)));
}
}  // namespace detail

namespace form32 {
inline std::int32_t SHORTHYPOT(std::int16_t a, std::int16_t b) { return detail::ShortHypot<form32::WIDESQRT>(a, b); }
}  // namespace form32
namespace form16 {
inline std::int32_t SHORTHYPOT(std::int16_t a, std::int16_t b) { return detail::ShortHypot<form16::WIDESQRT>(a, b); }
}  // namespace form16

}  // namespace fixmath
