// FIXATAN2: the angle of the vector (x, y), as a FIX in radians.
//
// Contract. x is the horizontal component and comes first: FIXATAN2(x, y) is
// the angle usually written atan2(y, x), from the positive x axis, positive
// toward positive y, in -0x00032440 .. 0x00032440 (the library's pi, 4D). Only
// the signs and the ratio of the components matter. The result is within 1.6
// units of 2^-16 of the true angle; (0, 0) gives 0x0000B3A6. A component of
// 0x80000000 (magnitude 2^31) gives the angle of the true ratio as well. One
// form: the processor choice is made by the FRACMUL, FRACDIV and FRACSQRT it
// calls.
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

template <class Ops>
inline std::int32_t FixAtan2(std::int32_t x, std::int32_t y) {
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
    std::int32_t z = Ops::FRACDIV(static_cast<std::int32_t>(small), static_cast<std::int32_t>(large));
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
    std::uint32_t result = (value << 2) >> 16;
    if ((caseWord & kSwappedNo) == 0) result = kFixHalfPi - result;
    if ((caseWord & kXNegativeNo) == 0) result = kFixPi - result;
    if ((caseWord & kYNegativeNo) == 0) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

}  // namespace detail

namespace form32 {
inline std::int32_t FIXATAN2(std::int32_t x, std::int32_t y) { return detail::FixAtan2<detail::Ops32>(x, y); }
}  // namespace form32
namespace form16 {
inline std::int32_t FIXATAN2(std::int32_t x, std::int32_t y) { return detail::FixAtan2<detail::Ops16>(x, y); }
}  // namespace form16

}  // namespace fixmath
