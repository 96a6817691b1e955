// FIXDIV: a / b for FIX numbers (16 fraction bits).
//
// Contract (see fixed_quotient.h, n = 16). b = 0 gives 0x7FFFFFFF for a >= 0
// and 0x80000000 for a < 0; otherwise Q = floor(|a| x 2^16 / |b|), saturated
// to 0x7FFFFFFF / 0x80000000 by the quotient's sign when Q >= 2^31, else the
// exact quotient truncated toward zero. Both forms agree for every argument.
#pragma once

#include <cstdint>

#include "fixmath/fixed_quotient.h"

namespace fixmath {

namespace form32 {
inline std::int32_t FIXDIV(std::int32_t a, std::int32_t b) { return detail::FixedQuotient32(a, b, 16); }
}  // namespace form32

namespace form16 {
// |a| x 2^16 is the digits (0, ah, al, 0).
inline std::int32_t FIXDIV(std::int32_t a, std::int32_t b) {
    if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;
    const detail::QuotientArgs16 s = detail::SplitQuotientArgs16(a, b);
    return detail::FixedQuotient16(0, s.ah, s.al, s.bh, s.bl, s.negative);
}
}  // namespace form16

}  // namespace fixmath
