// X2FIX: an X as a FIX, truncated toward zero. X2LONG's body with scale
// offset 16 (x2long.h): |x| < 2^-16 gives 0, |x| >= 32768.0 saturates by the
// sign bit.
#pragma once

#include <cstdint>

#include "fixmath/x2long.h"

namespace fixmath {
namespace form32 {
inline std::int32_t X2FIX(X x) { return detail::FromX32(x, 16); }
}  // namespace form32
namespace form16 {
inline std::int32_t X2FIX(X x) { return detail::FromX16(x, 16); }
}  // namespace form16
}  // namespace fixmath
