// FIX2LONG: the integer part of a FIX, rounded toward minus infinity.
//
// Contract. The high 16 bits of x, sign-extended: 1.5 gives 1, -0.5 gives -1,
// 0x80000000 gives -32768. One form.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

inline std::int32_t FIX2LONG(std::int32_t x) {
    const m16::Word high = m16::High(static_cast<std::uint32_t>(x));
    return static_cast<std::int32_t>(m16::Join(m16::SignWord(high), high));
}

}  // namespace fixmath
