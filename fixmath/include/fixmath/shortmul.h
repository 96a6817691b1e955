// SHORTMUL: the exact product of two SHORT integers as a LONG.
//
// Contract. One signed 16 x 16 -> 32-bit multiplication; it cannot overflow
// (-32768 x -32768 gives 0x40000000). One form, the same on every processor.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

inline std::int32_t SHORTMUL(std::int16_t a, std::int16_t b) {
    m16::Word high = 0, low = 0;
    m16::Imul(static_cast<m16::Word>(a), static_cast<m16::Word>(b), high, low);
    return static_cast<std::int32_t>(m16::Join(high, low));
}

}  // namespace fixmath
