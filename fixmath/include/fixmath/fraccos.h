// FRACCOS: the cosine of a FIX angle in radians, as a FRAC.
//
// Contract. Any FIX angle; result in -1.0 to 1.0; cos(x) = sin(|x| + pi/2),
// so the accuracy is that of FRACSIN (fracsin.h), and the cosine is exactly 0
// at 2D = 0x00019220 and exactly -1.0 at 4D = 0x00032440. One form.
#pragma once

#include <cstdint>

#include "fixmath/fracsin.h"

namespace fixmath {

namespace detail {
template <class Ops>
inline std::int32_t FracCos(std::int32_t x) {
    return OctantSine<Ops>(x, 2u);
}
}  // namespace detail

namespace form32 {
inline std::int32_t FRACCOS(std::int32_t x) { return detail::FracCos<detail::Ops32>(x); }
}  // namespace form32
namespace form16 {
inline std::int32_t FRACCOS(std::int32_t x) { return detail::FracCos<detail::Ops16>(x); }
}  // namespace form16

}  // namespace fixmath
