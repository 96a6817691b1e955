// FRACDIV: a / b for FRAC numbers (30 fraction bits).
//
// Contract (see fixed_quotient.h, n = 30). b = 0 gives 0x7FFFFFFF for a >= 0
// and 0x80000000 for a < 0; otherwise Q = floor(|a| x 2^30 / |b|), saturated
// by the quotient's sign when Q >= 2^31, else the exact quotient truncated
// toward zero. Both forms agree for every argument.
#pragma once

#include <cstdint>

#include "fixmath/fixed_quotient.h"

namespace fixmath {

namespace form32 {
inline std::int32_t FRACDIV(std::int32_t a, std::int32_t b) { return detail::FixedQuotient32(a, b, 30); }
}  // namespace form32

namespace form16 {
// |a| x 2^30 is (ah, al, 0, 0) shifted right by 2 bits across the four words;
// the lowest word stays 0.
inline std::int32_t FRACDIV(std::int32_t a, std::int32_t b) {
    using namespace m16;
    if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;
    const detail::QuotientArgs16 s = detail::SplitQuotientArgs16(a, b);
    Word d3 = s.ah, d2 = s.al, d1 = 0;
    bool carry = false;
    for (int i = 0; i < 2; ++i) {
        d3 = Shr(d3, carry);
        d2 = Rcr(d2, carry);
        d1 = Rcr(d1, carry);
    }
    return detail::FixedQuotient16(d3, d2, d1, s.bh, s.bl, s.negative);
}
}  // namespace form16

}  // namespace fixmath
