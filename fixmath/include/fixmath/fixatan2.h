// FIXATAN2: the angle of the vector (x, y), as a FIX in radians.
//
// Contract. x is the horizontal component and comes first: FIXATAN2(x, y) is
// the angle usually written atan2(y, x), from the positive x axis, positive
// toward positive y, in -0x00032440 .. 0x00032440 (the library's pi, 4D). Only
// the signs and the ratio of the components matter. The result is within 1.6
// units of 2^-16 of the true angle; (0, 0) gives 0x0000B3A6. A component of
// 0x80000000 (magnitude 2^31) gives the angle of the true ratio as well. One
// form: the processor choice is made by the FRACMUL, FRACDIV and FRACSQRT it
// calls. form16::FIXATAN2 runs the steps on the 16-bit operations;
// form32::FIXATAN2 takes a shorter 32-bit route to the same result for every
// argument (ArctanOfRatio32 below).
//
// Method: fold the vector into the first octant (ratio z = small / large in
// 0..1.0), halve the angle once when z > tan(pi/8), sum five terms of the
// series of atan z, and unfold. A case word records the four decisions: each
// ANDs in one of two masks, exactly one bit survives for each of the 16
// combinations, and a decision reads back as "yes" when the case word AND the
// decision's "no" mask is 0.
#pragma once

#include <cstdint>

#include "fixmath/arith_ops.h"
#include "fixmath/fixed_quotient.h"

namespace fixmath {

namespace detail {

//                                            no      yes
inline constexpr std::uint16_t kYNegativeNo = 0x00FF, kYNegativeYes = 0xFF00;
inline constexpr std::uint16_t kXNegativeNo = 0x0FF0, kXNegativeYes = 0xF00F;
inline constexpr std::uint16_t kSwappedNo = 0xC3C3, kSwappedYes = 0x3C3C;
inline constexpr std::uint16_t kHalvedNo = 0x9999, kHalvedYes = 0x6666;

// Series of atan z in FRAC, highest power (z^9) first: 1/9, -1/7, 1/5, -1/3, 1.
inline constexpr std::int32_t kArctanTable[5] = {
    0x071C71C7,                             // 1/9  = 0.1111111110
    static_cast<std::int32_t>(0xF6DB6DB7u),  // -1/7 = -0.1428571427
    0x0CCCCCCD,                             // 1/5  = 0.2000000002
    static_cast<std::int32_t>(0xEAAAAAABu),  // -1/3 = -0.3333333330
    0x40000000,                             // 1
};
// tan(pi/8) = sqrt(2) - 1 = 0.4142135624 in FRAC: above it the half-angle
// step tan(phi/2) = (sqrt(1 + z^2) - 1) / z brings z below it.
inline constexpr std::uint32_t kHalfAngleThreshold = 0x1A82799A;
// Final scale 1.0000028359, correcting the truncated series.
inline constexpr std::int32_t kArctanScale = 0x40000BE5;
inline constexpr std::int32_t kFracOne = 0x40000000;
// 2D and 4D in FIX: the library's pi/2 and pi.
inline constexpr std::uint32_t kFixHalfPi = 0x00019220;
inline constexpr std::uint32_t kFixPi = 0x00032440;

// Steps 5 to 8 on the ratio z = S / L (0 to 1.0, or 0x7FFFFFFF when both
// components are 0): the half-angle step when z > tan(pi/8), five series terms,
// the doubling after a half-angle step, and the truncation to FIX. The result
// is the first-octant angle, 0 to D.
template <class Ops>
inline std::uint32_t ArctanOfRatio(std::int32_t z, std::uint16_t& caseWord) {
    if (static_cast<std::uint32_t>(z) > kHalfAngleThreshold) {
        std::int32_t w = Ops::FRACMUL(z, z);
        w = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) + kFracOne);
        w = Ops::FRACSQRT(w);  // read unsigned: up to 2.0
        w = static_cast<std::int32_t>(static_cast<std::uint32_t>(w) - kFracOne);
        z = Ops::FRACDIV(w, z);
        caseWord &= kHalvedYes;
    } else {
        caseWord &= kHalvedNo;
    }
    const std::int32_t z2 = Ops::FRACMUL(z, z);
    std::uint32_t value = static_cast<std::uint32_t>(kArctanTable[0]);
    for (int i = 1; i < 5; ++i) {
        value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), z2)) +
                static_cast<std::uint32_t>(kArctanTable[i]);
    }
    value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), z));
    value = static_cast<std::uint32_t>(Ops::FRACMUL(static_cast<std::int32_t>(value), kArctanScale));
    if ((caseWord & kHalvedNo) == 0) value <<= 1;
    // FRAC to FIX by truncation: the upper 16 bits of value << 2 (value >= 0).
    return (value << 2) >> 16;
}

// The folding of steps 1 to 4 and the unfolding of steps 9 to 11 around the
// first-octant angle. Ratio(small, large) gives the FRAC quotient z, and
// Angle(z, caseWord) the first-octant angle of that ratio, recording the
// half-angle decision in the case word.
template <std::int32_t (*Ratio)(std::int32_t, std::int32_t),
          std::uint32_t (*Angle)(std::int32_t, std::uint16_t&)>
inline std::int32_t FoldedAtan2(std::int32_t x, std::int32_t y) {
    std::uint16_t caseWord = kYNegativeNo;
    auto uy = static_cast<std::uint32_t>(y);
    if (y < 0) {
        caseWord = kYNegativeYes;
        uy = 0u - uy;
    }
    auto ux = static_cast<std::uint32_t>(x);
    if (x < 0) {
        caseWord &= kXNegativeYes;
        ux = 0u - ux;
    } else {
        caseWord &= kXNegativeNo;
    }
    std::uint32_t small = uy, large = ux;
    if (uy > ux) {
        caseWord &= kSwappedYes;
        small = ux;
        large = uy;
    } else {
        caseWord &= kSwappedNo;
    }
    // A magnitude of 2^31 does not fit FRACDIV's signed divisor. Halving both
    // keeps the quotient: floor((S / 2) x 2^30 / 2^30) = floor(S x 2^30 / 2^31).
    if (large == 0x80000000u) {
        small >>= 1;
        large >>= 1;
    }
    std::uint32_t result =
        Angle(Ratio(static_cast<std::int32_t>(small), static_cast<std::int32_t>(large)), caseWord);
    if ((caseWord & kSwappedNo) == 0) result = kFixHalfPi - result;
    if ((caseWord & kXNegativeNo) == 0) result = kFixPi - result;
    if ((caseWord & kYNegativeNo) == 0) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

// FIXATAN2 on any set of FRAC operations: the steps exactly as written, one
// FRACMUL, FRACDIV or FRACSQRT per step.
template <class Ops>
inline std::int32_t FixAtan2(std::int32_t x, std::int32_t y) {
    return FoldedAtan2<Ops::FRACDIV, ArctanOfRatio<Ops>>(x, y);
}

// The 32-bit form's own route through steps 4 to 8, with the same result for
// every argument as the steps above on the 32-bit FRACMUL, FRACDIV and
// FRACSQRT (the tests compare the two for every ratio z). It drops the work
// that the arguments here make idle:
//   - the ratio divides S by L with 0 <= S <= L < 2^31: no signs, and the
//     quotient (at most 1.0) never saturates; L = 0 gives 0x7FFFFFFF as
//     FRACDIV(0, 0) does;
//   - every product stays far inside the FRAC range, so FRACMUL's wrap never
//     applies and its truncation toward zero is a floor for a product that
//     is not negative, and a floor after adding 2^30 - 1 for one that is not
//     positive. The signs are fixed: z, z^2 and the scale are not negative,
//     and the Horner values after the entries -1/7 and -1/3 are negative
//     (a term times z^2 <= 0.172 never outweighs them), the others positive;
//   - the entry added after a product is folded into the same 64-bit sum
//     (an integer number of units of 2^30 does not change the floor).
inline std::int32_t RatioOfMagnitudes32(std::int32_t small, std::int32_t large) {
    if (large == 0) return INT32_MAX;
    return static_cast<std::int32_t>(
        Divide64By32(static_cast<std::uint64_t>(static_cast<std::uint32_t>(small)) << 30,
                     static_cast<std::uint32_t>(large)));
}

inline constexpr std::int64_t kFracRoundUp = (std::int64_t{1} << 30) - 1;
// value x t / 2^30 + entry, for a product value x t that is not negative.
inline std::int64_t HornerStepUp(std::int64_t value, std::int64_t t, std::int32_t entry) {
    return (value * t + static_cast<std::int64_t>(entry) * (std::int64_t{1} << 30)) >> 30;
}
// The same for a product that is not positive: truncation toward zero.
inline std::int64_t HornerStepDown(std::int64_t value, std::int64_t t, std::int32_t entry) {
    return (value * t + kFracRoundUp + static_cast<std::int64_t>(entry) * (std::int64_t{1} << 30)) >> 30;
}

inline std::uint32_t ArctanOfRatio32(std::int32_t z, std::uint16_t& caseWord) {
    auto uz = static_cast<std::uint32_t>(z);
    if (uz > kHalfAngleThreshold) {
        // FRACMUL(z, z) of a positive z: bits 0 to 30 of floor(z^2 / 2^30).
        // Only z = 0x7FFFFFFF, the ratio of (0, 0), reaches bit 31 here.
        const std::uint32_t square =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(uz) * uz) >> 30) & 0x7FFFFFFFu;
        const std::uint32_t w = square + static_cast<std::uint32_t>(kFracOne);
        const auto root = static_cast<std::uint32_t>(form32::FRACSQRT(static_cast<std::int32_t>(w)));
        // sqrt(1 + z^2) - 1 lies in [0, z): the quotient is below 1.0.
        uz = Divide64By32(static_cast<std::uint64_t>(root - static_cast<std::uint32_t>(kFracOne)) << 30, uz);
        caseWord &= kHalvedYes;
    } else {
        caseWord &= kHalvedNo;
    }
    const std::int64_t t = static_cast<std::int64_t>(uz);
    const std::int64_t t2 = (t * t) >> 30;
    std::int64_t value = kArctanTable[0];
    value = HornerStepUp(value, t2, kArctanTable[1]);    // negative after -1/7
    value = HornerStepDown(value, t2, kArctanTable[2]);  // positive after 1/5
    value = HornerStepUp(value, t2, kArctanTable[3]);    // negative after -1/3
    value = HornerStepDown(value, t2, kArctanTable[4]);  // positive after 1.0
    value = (value * t) >> 30;
    auto angle = static_cast<std::uint32_t>((value * kArctanScale) >> 30);
    if ((caseWord & kHalvedNo) == 0) angle <<= 1;
    return (angle << 2) >> 16;
}

}  // namespace detail

namespace form32 {
inline std::int32_t FIXATAN2(std::int32_t x, std::int32_t y) {
    return detail::FoldedAtan2<detail::RatioOfMagnitudes32, detail::ArctanOfRatio32>(x, y);
}
}  // namespace form32
namespace form16 {
inline std::int32_t FIXATAN2(std::int32_t x, std::int32_t y) { return detail::FixAtan2<detail::Ops16>(x, y); }
}  // namespace form16

}  // namespace fixmath
