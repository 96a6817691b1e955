// Uses both forms of a few routines and checks what they give.
#include <cstdio>

#include "fixmath/fixmath.h"

// Checks a handful of known results in the default, 16-bit and 32-bit forms, then reports through
// the exit status.
int main() {
    // The product 2 x -32768 has truncated magnitude 2^32, where form32 gives 0x80000000 but
    // form16 gives 0.
    bool ok = fixmath::FIXMUL(0x00018000, 0x00020000) == 0x00030000 &&
              fixmath::form16::FIXMUL(0x00018000, 0x00020000) == 0x00030000 &&
              fixmath::form32::FIXMUL(0x00020000, static_cast<std::int32_t>(0x80000000)) ==
                  static_cast<std::int32_t>(0x80000000) &&
              fixmath::form16::FIXMUL(0x00020000, static_cast<std::int32_t>(0x80000000)) == 0 &&
              fixmath::FRACSQRT(0x40000000) == 0x40000000 &&
              fixmath::FIXATAN2(0x00010000, 0x00010000) == 0x0000C910;
    std::puts(ok ? "consumer: ok" : "consumer: wrong results");
    return ok ? 0 : 1;
}
