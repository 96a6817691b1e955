// FRACMUL: the product of two FRAC numbers (30 fraction bits).
//
// Contract. As FIXMUL with 2^30 in place of 2^16: T = floor(|a x b| / 2^30);
// T = 0 gives 0; otherwise M = T mod 2^31 with the sign of the exact product
// (-M in two's complement, 0x80000000 when M = 0). Products that fit are
// truncated toward zero; larger ones wrap, keeping the sign. Both forms agree
// for every argument: T reaches 2^32 only for -2.0 x -2.0, a positive
// product, which gives 0 on both.
#pragma once

#include <cstdint>

#include "fixmath/fixmul.h"
#include "fixmath/machine16.h"
#include "fixmath/magnitude_product16.h"

namespace fixmath {

namespace form32 {
// As FIXMUL with n = 30: the bias is 2^30 - 1, and bits 30..60 of the biased
// product are result bits 0..30.
inline std::int32_t FRACMUL(std::int32_t a, std::int32_t b) {
    return detail::ProductBits32<30>(static_cast<std::int64_t>(a) * b);
}
}  // namespace form32

namespace form16 {
// floor(|a| x |b| / 2^16) is the upper three words (r3, r2, r1) of the
// exact magnitude product (its low word dropped). Two one-bit shifts left of
// that 48-bit value leave floor(|P| / 2^30) mod 2^32 in its upper two words.
inline std::int32_t FRACMUL(std::int32_t a, std::int32_t b) {
    using namespace m16;
    detail::MagnitudeProduct16 p = detail::MultiplyMagnitudes16(a, b);
    bool carry = false;
    for (int i = 0; i < 2; ++i) {
        p.r1 = Shl(p.r1, carry);
        p.r2 = Rcl(p.r2, carry);
        p.r3 = Rcl(p.r3, carry);
    }
    return detail::SignProduct16(p.negative, p.r3, p.r2);
}
}  // namespace form16

}  // namespace fixmath
