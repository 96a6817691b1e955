// FIXMUL: the product of two FIX numbers (16 fraction bits).
//
// Contract. Let P be the exact product a x b and T = floor(|P| / 2^16), the
// magnitude of the product in FIX, truncated. T = 0 gives 0. Otherwise let
// M = T mod 2^31: a positive product gives M, a negative one -M as a 32-bit
// two's complement number (0x80000000 when M = 0). So a product that fits is
// the exact product truncated toward zero; one that does not fit keeps the low
// 31 bits of its magnitude and the sign of the exact product: nothing
// saturates.
//
// The forms differ in one case only: a negative product whose T is a non-zero
// multiple of 2^32. The 32-bit form gives 0x80000000 there and the 16-bit form
// 0; for example (2.0, -32768.0), that is (0x00020000, 0x80000000).
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace detail {
// The last step of the 16-bit FIXMUL and FRACMUL: (high, low) is T mod 2^32.
// 0 stays 0; otherwise bit 31 is cleared and, for a negative product, the
// value is negated and bit 31 set.
constexpr std::int32_t SignProduct16(bool negative, m16::Word high, m16::Word low) {
    if ((high | low) == 0) return 0;
    high = static_cast<m16::Word>(high & 0x7FFFu);
    if (negative) {
        m16::Negate2(high, low);
        high = static_cast<m16::Word>(high | 0x8000u);
    }
    return static_cast<std::int32_t>(m16::Join(high, low));
}
}  // namespace detail

namespace detail {
// The last steps of the 32-bit FIXMUL and FRACMUL on the signed 64-bit
// product p: a negative product gets 2^n - 1 added (the following shift, a
// floor, then truncates toward zero; a product above -2^n becomes 0 or more,
// so T = 0 gives 0); bits n to n + 30 of the sum become result bits 0 to 30
// and its sign bit becomes result bit 31.
//
// After the arithmetic shift by n, bits 0..30 are the field and bit 63 the
// sign. Rotating the 64-bit value left by one brings the sign to bit 0 and
// the field to bits 1..31; rotating its low 32 bits right by one puts the
// sign at bit 31 and the field back at bits 0..30. Two rotations, no masks.
template <unsigned n>
inline std::int32_t ProductBits32(std::int64_t p) {
    const std::int64_t biased = p < 0 ? p + ((std::int64_t{1} << n) - 1) : p;
    std::uint64_t shifted = static_cast<std::uint64_t>(biased >> n);
    shifted = (shifted << 1) | (shifted >> 63);
    auto bits = static_cast<std::uint32_t>(shifted);
    bits = (bits >> 1) | (bits << 31);
    return static_cast<std::int32_t>(bits);
}
}  // namespace detail

namespace form32 {
// One signed 32 x 32 -> 64 multiplication, then the bits of the truncated
// product with n = 16.
inline std::int32_t FIXMUL(std::int32_t a, std::int32_t b) {
    return detail::ProductBits32<16>(static_cast<std::int64_t>(a) * b);
}
}  // namespace form32

namespace form16 {
// Four 16 x 16 multiplications of the magnitudes' halves, summed modulo 2^32
// at weight 2^16: ah*bl + al*bh + high(al*bl) + low(ah*bh)*65536. The low
// word of al*bl lies below the result, the high word of ah*bh above it.
inline std::int32_t FIXMUL(std::int32_t a, std::int32_t b) {
    using namespace m16;
    Word ah = High(static_cast<std::uint32_t>(a)), al = Low(static_cast<std::uint32_t>(a));
    Word bh = High(static_cast<std::uint32_t>(b)), bl = Low(static_cast<std::uint32_t>(b));
    const bool negative = Negative(ah) != Negative(bh);
    Magnitude2(ah, al);
    Magnitude2(bh, bl);
    Word ph = 0, pl = 0;
    bool carry = false;
    Mul(al, bl, ph, pl);
    Word s0 = ph, s1 = 0;
    Mul(ah, bl, ph, pl);
    s0 = Add(s0, pl, carry);
    s1 = Adc(s1, ph, carry);
    Mul(al, bh, ph, pl);
    s0 = Add(s0, pl, carry);
    s1 = Adc(s1, ph, carry);
    Mul(ah, bh, ph, pl);
    s1 = Add(s1, pl, carry);
    return detail::SignProduct16(negative, s1, s0);
}
}  // namespace form16

}  // namespace fixmath
