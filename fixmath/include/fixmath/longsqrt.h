// LONGSQRT: the rounded-down square root of a 32-bit integer read unsigned.
//
// Contract. The largest R with R x R <= n, n read as unsigned: 0 to 65535
// (0xFFFFFFFF gives 0xFFFF, not 65536). One form: WIDESQRT(n) of either form.
#pragma once

#include <cstdint>

#include "fixmath/widesqrt.h"

namespace fixmath {

namespace detail {
template <std::uint32_t (*WideSqrt)(std::uint64_t)>
inline std::int32_t LongSqrt(std::uint32_t n) {
    return static_cast<std::int32_t>(WideSqrt(n));
}
}  // namespace detail

namespace form32 {
inline std::int32_t LONGSQRT(std::uint32_t n) { return detail::LongSqrt<form32::WIDESQRT>(n); }
}  // namespace form32
namespace form16 {
inline std::int32_t LONGSQRT(std::uint32_t n) { return detail::LongSqrt<form16::WIDESQRT>(n); }
}  // namespace form16

}  // namespace fixmath
