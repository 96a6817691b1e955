// LONG2FIX: a LONG as a FIX.
//
// Contract. The low 16 bits of n become the integer part, the fraction is 0;
// the high 16 bits of n are ignored, so nothing saturates: 32768 gives
// 0x80000000 (-32768.0), -32769 gives 0x7FFF0000. One form.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

inline std::int32_t LONG2FIX(std::int32_t n) {
    return static_cast<std::int32_t>(m16::Join(m16::Low(static_cast<std::uint32_t>(n)), 0));
}

}  // namespace fixmath
