// Value types of the arithmetic library.
//
// FIX, FRAC, LONG and SHORT travel as plain int32_t / int16_t raw numbers
// (FIX = r / 2^16, FRAC = r / 2^30). The two 8-byte formats travel as their
// bytes, exactly as they lie in memory:
//   X     an IEEE 754 binary64 real, least significant byte first;
//   Comp  a signed 64-bit integer stored as two little-endian 32-bit halves,
//         the HIGH half first (bytes 0..3 hold bits 32..63, bytes 4..7 hold
//         bits 0..31). The value 1 is 00 00 00 00 01 00 00 00.
#pragma once

#include <cstdint>

namespace fixmath {

struct X {
    std::uint8_t bytes[8];
};

struct Comp {
    std::uint8_t bytes[8];
};

static_assert(sizeof(X) == 8 && sizeof(Comp) == 8);

// The 64-bit pattern of an X (bit 63 is the sign) and back.
constexpr std::uint64_t XBits(const X& x) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | x.bytes[i];
    return v;
}
constexpr X XFromBits(std::uint64_t v) {
    X x{};
    for (int i = 0; i < 8; ++i) x.bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    return x;
}

// The integer a Comp holds, and the Comp of an integer.
constexpr std::int64_t CompValue(const Comp& c) {
    std::uint32_t high = 0, low = 0;
    for (int i = 3; i >= 0; --i) high = (high << 8) | c.bytes[i];
    for (int i = 7; i >= 4; --i) low = (low << 8) | c.bytes[i];
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}
constexpr Comp CompFromHalves(std::uint32_t high, std::uint32_t low) {
    Comp c{};
    for (int i = 0; i < 4; ++i) {
        c.bytes[i] = static_cast<std::uint8_t>(high >> (8 * i));
        c.bytes[4 + i] = static_cast<std::uint8_t>(low >> (8 * i));
    }
    return c;
}
constexpr Comp CompFromValue(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    return CompFromHalves(static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
}

}  // namespace fixmath
