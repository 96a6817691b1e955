// FRAC2X: a FRAC as an X. LONG2X's body with scale offset 30 (long2x.h):
// exact for every FRAC; 0 gives +0.0; 0x00000001 gives 2^-30.
#pragma once

#include <cstdint>

#include "fixmath/long2x.h"

namespace fixmath {
namespace form32 {
inline X FRAC2X(std::int32_t x) { return detail::ToX32(x, 30); }
}  // namespace form32
namespace form16 {
inline X FRAC2X(std::int32_t x) { return detail::ToX16(x, 30); }
}  // namespace form16
}  // namespace fixmath
