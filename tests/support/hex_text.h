// Numbers as the tests print them beside a failed comparison, exactly:
// integers in hex of at least eight digits, doubles in hex floating point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pq7test {

inline std::string Hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(v));
    return text;
}

inline std::string HexFloat(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

}  // namespace pq7test
