// The FRAC multiplication, division and square root through which the
// trigonometric routines reach a processor form. Each Ops type has static
// FRACMUL, FRACDIV and FRACSQRT; the exported routines pass one that runs the
// processor dispatch on every call.
#pragma once

#include <cstdint>

#include "fixmath/fracdiv.h"
#include "fixmath/fracmul.h"
#include "fixmath/fracsqrt.h"

namespace fixmath::detail {

struct Ops32 {
    static std::int32_t FRACMUL(std::int32_t a, std::int32_t b) { return form32::FRACMUL(a, b); }
    static std::int32_t FRACDIV(std::int32_t a, std::int32_t b) { return form32::FRACDIV(a, b); }
    static std::int32_t FRACSQRT(std::int32_t x) { return form32::FRACSQRT(x); }
};

struct Ops16 {
    static std::int32_t FRACMUL(std::int32_t a, std::int32_t b) { return form16::FRACMUL(a, b); }
    static std::int32_t FRACDIV(std::int32_t a, std::int32_t b) { return form16::FRACDIV(a, b); }
    static std::int32_t FRACSQRT(std::int32_t x) { return form16::FRACSQRT(x); }
};

}  // namespace fixmath::detail
