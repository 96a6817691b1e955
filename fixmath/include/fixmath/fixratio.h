// FIXRATIO: the ratio of two SHORT integers as a FIX.
//
// Contract. A zero denominator gives 0x7FFFFFFF for a numerator >= 0 and
// 0x80000000 for a negative one. Otherwise numerator x 65536 / denominator,
// truncated toward zero; every such quotient fits a FIX except
// -32768 / -1 (+32768.0), which saturates to 0x7FFFFFFF.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

namespace form32 {
// The signed 64-bit dividend numerator x 2^16 divided by the sign-extended
// denominator in one signed division, truncating toward zero.
inline std::int32_t FIXRATIO(std::int16_t numerator, std::int16_t denominator) {
    if (denominator == 0) return numerator >= 0 ? INT32_MAX : INT32_MIN;
    if (numerator == INT16_MIN && denominator == -1) return INT32_MAX;
    const std::int64_t dividend = static_cast<std::int64_t>(numerator) * 65536;
    return static_cast<std::int32_t>(dividend / denominator);
}
}  // namespace form32

namespace form16 {
// With the 16-bit magnitudes N and D: N / D gives the high word and a
// remainder r < D, and (r, 0) / D the low word, so both quotients fit 16 bits.
// The only quotient with bit 31 set and a positive sign is 32768 / 1.
inline std::int32_t FIXRATIO(std::int16_t numerator, std::int16_t denominator) {
    using namespace m16;
    Word n = static_cast<Word>(numerator), d = static_cast<Word>(denominator);
    const bool numeratorNegative = Negative(n);
    if (d == 0) return numeratorNegative ? INT32_MIN : INT32_MAX;
    const bool negative = numeratorNegative != Negative(d);
    bool borrow = false;
    if (numeratorNegative) n = Neg(n, borrow);
    if (Negative(d)) d = Neg(d, borrow);
    Word high = 0, low = 0, rest = 0;
    Div(0, n, d, high, rest);
    Div(rest, 0, d, low, rest);
    if (negative) {
        Negate2(high, low);
    } else if (Negative(high)) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(Join(high, low));
}
}  // namespace form16

}  // namespace fixmath
