// FRACSQRT: the square root of a FRAC read unsigned.
//
// Contract. x is read as an unsigned value r / 2^30 (0x80000000 is 2.0, the
// largest argument stands for just below 4.0). The result is sqrt(r / 2^30)
// rounded down to the FRAC grid, 0 to 0x7FFFFFFF (2.0 gives 0x5A827999 although
// 0x5A82799A is nearer). One form: WIDESQRT(x << 30).
#pragma once

#include <cstdint>

#include "fixmath/widesqrt.h"

namespace fixmath {

namespace detail {
template <std::uint32_t (*WideSqrt)(std::uint64_t)>
inline std::int32_t FracSqrt(std::int32_t x) {
    return static_cast<std::int32_t>(WideSqrt(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 30));
}
}  // namespace detail

namespace form32 {
inline std::int32_t FRACSQRT(std::int32_t x) { return detail::FracSqrt<form32::WIDESQRT>(x); }
}  // namespace form32
namespace form16 {
inline std::int32_t FRACSQRT(std::int32_t x) { return detail::FracSqrt<form16::WIDESQRT>(x); }
}  // namespace form16

}  // namespace fixmath
