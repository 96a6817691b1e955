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

namespace fixmath {

namespace form32 {
// As FIXMUL with n = 30: the bias is 2^30 - 1, and bits 30..60 of the biased
// product are result bits 0..30.
inline std::int32_t FRACMUL(std::int32_t a, std::int32_t b) {
    return detail::ProductBits32<30>(static_cast<std::int64_t>(a) * b);
}
}  // namespace form32

namespace form16 {
// floor(|a| x |b| / 2^16) is formed exactly in the three words (w3, w2, w1)
// from the four partial products, only the low word of al*bl dropped. Two
// one-bit shifts left of the 48-bit sum leave floor(|P| / 2^30) mod 2^32 in
// its upper two words.
inline std::int32_t FRACMUL(std::int32_t a, std::int32_t b) {
    using namespace m16;
    Word ah = High(static_cast<std::uint32_t>(a)), al = Low(static_cast<std::uint32_t>(a));
    Word bh = High(static_cast<std::uint32_t>(b)), bl = Low(static_cast<std::uint32_t>(b));
    const bool negative = Negative(ah) != Negative(bh);
    Magnitude2(ah, al);
    Magnitude2(bh, bl);
    Word ph = 0, pl = 0;
    bool carry = false;
    Mul(al, bl, ph, pl);
    Word w1 = ph, w2 = 0, w3 = 0;
    Mul(ah, bl, ph, pl);
    w1 = Add(w1, pl, carry);
    w2 = Adc(w2, ph, carry);
    w3 = Adc(w3, 0, carry);
    Mul(al, bh, ph, pl);
    w1 = Add(w1, pl, carry);
    w2 = Adc(w2, ph, carry);
    w3 = Adc(w3, 0, carry);
    Mul(ah, bh, ph, pl);
    w2 = Add(w2, pl, carry);
    w3 = Adc(w3, ph, carry);
    for (int i = 0; i < 2; ++i) {
        w1 = Shl(w1, carry);
        w2 = Rcl(w2, carry);
        w3 = Rcl(w3, carry);
    }
    return detail::SignProduct16(negative, w3, w2);
}
}  // namespace form16

}  // namespace fixmath
