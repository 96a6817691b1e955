// FRACSIN: the sine of a FIX angle in radians, as a FRAC.
//
// Contract. Any FIX angle, 0x80000000 included; the result lies in -1.0 to
// 1.0. The library's quarter of pi is D = 0xC910 (51472 = round(pi/4 x 65536),
// 0.785400390625), so the sine is exactly 0 at 4D = 0x00032440 and exactly 1.0
// at 2D = 0x00019220. Within the first octant (|x| < D) the result is within
// 1.6e-6 of the true sine; each octant adds a phase error of about 2.2e-6
// radians (D exceeds pi/4 x 65536 by 0.146), below 1.8e-5 over |x| <= 2 pi.
// One form: the processor choice is made by the FRACMUL it calls.
//
// Method, shared with FRACCOS: sin(x) = sin(|x| + s x pi/4) with start octant
// s = 0 (4 for negative x; FRACCOS takes 2). |x| / D gives the octant q and
// remainder r; in an odd octant r is reflected to D - r. t = r x 2^13 is half
// the reduced angle as a FRAC (at most pi/8), and a polynomial in t^2 gives
// sin 2t or cos 2t, chosen and signed by the octant.
#pragma once

#include <cstdint>

#include "fixmath/arith_ops.h"

namespace fixmath {

namespace detail {

// D: pi/4 x 65536 = 51471.854, rounded to the nearest integer.
inline constexpr std::uint32_t kOctantWidth = 0xC910;

// Near the series of sin 2t (2, -4/3, 4/15, -8/315, 4/2835) but tuned: the
// table values are the ones used. Highest power (t^9) first.
inline constexpr std::int32_t kSineTable[5] = {
    0x00171DBD,                             // t^9:  0.0014108988
    static_cast<std::int32_t>(0xFE5FE81Cu),  // t^7: -0.0253963210
    0x11110135,                             // t^5:  0.2666628854
    static_cast<std::int32_t>(0xAAAADA3Eu),  // t^3: -1.3333219905
    0x7FFFE836,                             // t:    1.9999943283
};
// Near the series of cos 2t (1, -2, 2/3, -4/45, 2/315, -4/14175). Highest
// power (t^10) first.
inline constexpr std::int32_t kCosineTable[6] = {
    static_cast<std::int32_t>(0xFFFB6075u),  // t^10: -0.0002821786
    0x006805E6,                             // t^8:   0.0063490625
    static_cast<std::int32_t>(0xFA4FAB52u),  // t^6:  -0.0888873767
    0x2AAA8AF3,                             // t^4:   0.6666591046
    static_cast<std::int32_t>(0x80002F94u),  // t^2:  -1.9999886565
    0x40000000,                             // 1:     1.0
};
// Bit 7 - n of kUseCosine says octant n uses the cosine polynomial
// (octants 1, 2, 5, 6); bit 7 - n of kNegate says its result is negated
// (octants 4 to 7).
inline constexpr unsigned kUseCosine = 0x66;
inline constexpr unsigned kNegate = 0x0F;

template <class Ops>
inline std::int32_t OctantSine(std::int32_t x, unsigned startOctant) {
    const std::uint32_t m = x < 0 ? 0u - static_cast<std::uint32_t>(x) : static_cast<std::uint32_t>(x);
    const std::uint32_t q = m / kOctantWidth;  // at most 41721: a 32 / 16 division
    std::uint32_t r = m % kOctantWidth;
    const unsigned n = (q + startOctant) & 7u;
    if (n & 1u) r = kOctantWidth - r;
    const auto t = static_cast<std::int32_t>(r << 13);
    const std::int32_t t2 = Ops::FRACMUL(t, t);
    const unsigned bit = 7u - n;
    std::uint32_t value;
    if ((kUseCosine >> bit) & 1u) {
        value = static_cast<std::uint32_t>(kCosineTable[0]);
        for (int i = 1; i < 6; ++i) {
            value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), t2)) +
                    static_cast<std::uint32_t>(kCosineTable[i]);
        }
    } else {
        value = static_cast<std::uint32_t>(kSineTable[0]);
        for (int i = 1; i < 5; ++i) {
            value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), t2)) +
                    static_cast<std::uint32_t>(kSineTable[i]);
        }
        value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), t));
    }
    if ((kNegate >> bit) & 1u) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

template <class Ops>
inline std::int32_t FracSin(std::int32_t x) {
    return OctantSine<Ops>(x, x < 0 ? 4u : 0u);
}

}  // namespace detail

namespace form32 {
inline std::int32_t FRACSIN(std::int32_t x) { return detail::FracSin<detail::Ops32>(x); }
}  // namespace form32
namespace form16 {
inline std::int32_t FRACSIN(std::int32_t x) { return detail::FracSin<detail::Ops16>(x); }
}  // namespace form16

}  // namespace fixmath
