// X2FRAC: an X as a FRAC, truncated toward zero. X2LONG's body with scale
// offset 30 (x2long.h): |x| < 2^-30 gives 0, |x| >= 2.0 saturates by the sign
// bit.
#pragma once

#include <cstdint>

#include "fixmath/x2long.h"

namespace fixmath {
namespace form32 {
inline std::int32_t X2FRAC(X x) { return detail::FromX32(x, 30); }
}  // namespace form32
namespace form16 {
inline std::int32_t X2FRAC(X x) { return detail::FromX16(x, 30); }
}  // namespace form16
}  // namespace fixmath
