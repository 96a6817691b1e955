// LONGHYPOT: the length of the vector (a, b) of two LONG integers.
//
// Contract. floor(sqrt(a^2 + b^2)) as an unsigned 32-bit integer, for every
// pair: magnitudes are unsigned (that of -2^31 is 2^31), the sum of squares is
// at most 2^63, and lengths above 2^31 (sums above 2^62) are the true length
// rounded down too. Symmetric in a and b.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"
#include "fixmath/widesqrt.h"

namespace fixmath {

namespace form32 {
// Each magnitude squared to 64 bits, the squares added in 64 bits.
inline std::uint32_t LONGHYPOT(std::int32_t a, std::int32_t b) {
    const std::uint64_t ua = a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
    const std::uint64_t ub = b < 0 ? 0u - static_cast<std::uint32_t>(b) : static_cast<std::uint32_t>(b);
    return WIDESQRT(ua * ua + ub * ub);
}
}  // namespace form32

namespace detail {
// Adds the square of the magnitude (h, l), h^2 x 2^32 + 2hl x 2^16 + l^2, into
// the four words s3..s0.
inline void AddSquare16(std::int32_t v, m16::Word& s3, m16::Word& s2, m16::Word& s1, m16::Word& s0) {
    using namespace m16;
    Word h = High(static_cast<std::uint32_t>(v)), l = Low(static_cast<std::uint32_t>(v));
    Magnitude2(h, l);
    Word ph = 0, pl = 0;
    bool carry = false;
    Mul(l, l, ph, pl);
    s0 = Add(s0, pl, carry);
    s1 = Adc(s1, ph, carry);
    s2 = Adc(s2, 0, carry);
    s3 = Adc(s3, 0, carry);
    Mul(h, l, ph, pl);
    for (int twice = 0; twice < 2; ++twice) {
        s1 = Add(s1, pl, carry);
        s2 = Adc(s2, ph, carry);
        s3 = Adc(s3, 0, carry);
    }
    Mul(h, h, ph, pl);
    s2 = Add(s2, pl, carry);
    s3 = Adc(s3, ph, carry);
}
}  // namespace detail

namespace form16 {
inline std::uint32_t LONGHYPOT(std::int32_t a, std::int32_t b) {
    m16::Word s3 = 0, s2 = 0, s1 = 0, s0 = 0;
    detail::AddSquare16(a, s3, s2, s1, s0);
    detail::AddSquare16(b, s3, s2, s1, s0);
    return detail::WideSqrt16(s3, s2, s1, s0);
}
}  // namespace form16

}  // namespace fixmath
