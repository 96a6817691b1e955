// FIX2X: a FIX as an X. LONG2X's body with scale offset 16 (long2x.h):
// exact for every FIX; 0 gives +0.0; 0x00000001 gives 2^-16.
#pragma once

#include <cstdint>

#include "fixmath/long2x.h"

namespace fixmath {
namespace form32 {
inline X FIX2X(std::int32_t x) { return detail::ToX32(x, 16); }
}  // namespace form32
namespace form16 {
inline X FIX2X(std::int32_t x) { return detail::ToX16(x, 16); }
}  // namespace form16
}  // namespace fixmath
