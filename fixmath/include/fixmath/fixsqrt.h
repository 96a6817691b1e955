// FIXSQRT: the square root of a FIX read unsigned.
//
// Contract. x is read as an unsigned value r / 2^16 (a FIX with bit 31 set
// stands for 32768.0 up to just below 65536.0; -1.0 is 65535.0). The result is
// sqrt(r / 2^16) rounded down to the FIX grid, 0 to 0x00FFFFFF: the root of
// r x 2^16 is sqrt(r / 2^16) x 2^16. One form: WIDESQRT(x << 16).
#pragma once

#include <cstdint>

#include "fixmath/widesqrt.h"

namespace fixmath {

namespace detail {
template <std::uint32_t (*WideSqrt)(std::uint64_t)>
inline std::int32_t FixSqrt(std::int32_t x) {
    return static_cast<std::int32_t>(WideSqrt(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 16));
}
}  // namespace detail

namespace form32 {
inline std::int32_t FIXSQRT(std::int32_t x) { return detail::FixSqrt<form32::WIDESQRT>(x); }
}  // namespace form32
namespace form16 {
inline std::int32_t FIXSQRT(std::int32_t x) { return detail::FixSqrt<form16::WIDESQRT>(x); }
}  // namespace form16

}  // namespace fixmath
