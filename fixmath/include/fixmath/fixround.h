// FIXROUND: a FIX rounded to the nearest SHORT.
//
// Contract. A value halfway between two integers goes to the one farther from
// zero, so the rounding is symmetric about zero (0.5 gives 1, -0.5 gives -1),
// except at the top: every x from 32767.5 (0x7FFF8000) up gives 32767.
// -32768.0 gives -32768. One form.
#pragma once

#include <cstdint>

#include "fixmath/machine16.h"

namespace fixmath {

// x >= 0: the high word of x + 0x8000 (one half), unless the sum would leave
// the FIX range. x < 0: the high word of x + 0x7FFF (just below one half),
// which rounds -n.5 down to -(n+1) and anything above it up.
inline std::int16_t FIXROUND(std::int32_t x) {
    using namespace m16;
    Word high = High(static_cast<std::uint32_t>(x)), low = Low(static_cast<std::uint32_t>(x));
    const bool negative = Negative(high);
    bool carry = false;
    low = Add(low, negative ? Word{0x7FFF} : Word{0x8000}, carry);
    const Word sum = Adc(high, 0, carry);
    if (!negative && Negative(sum)) return INT16_MAX;
    return static_cast<std::int16_t>(sum);
}

}  // namespace fixmath
