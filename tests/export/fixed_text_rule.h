// The text of a FIX by the short statement of the number format, computed
// apart from the module's code: exact integer arithmetic for
// |value| x 10^k / 65536 and a rounding to single precision (24 significant
// bits, ties to even) done by hand on the integer, so that it shares no
// step with the double and float arithmetic it checks.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pq7test {

// t: the truncation toward zero of the single-precision rounding of
// |value| x 10^k / 65536.
inline std::uint64_t ScaledByRule(std::int32_t value, int k) {
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(
                                                                static_cast<std::int64_t>(value))
                                        : static_cast<std::uint64_t>(value);
    for (int j = 0; j < k; ++j) magnitude *= 10;
    // magnitude counts units of 2^-16. A float keeps 24 significant bits.
    if (magnitude >> 24 != 0) {
        const int top = 63 - std::countl_zero(magnitude);
        const int dropped = top - 23;
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        const std::uint64_t rest = magnitude & ((std::uint64_t{1} << dropped) - 1);
        std::uint64_t kept = magnitude >> dropped;
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        magnitude = kept << dropped;
    }
    return magnitude >> 16;
}

// The whole text into out (at least 16 bytes), NUL-terminated; returns its
// length.
inline int FixedTextByRule(std::int32_t value, int k, bool trim, char* out) {
    static constexpr std::uint64_t POWERS[] = {1, 10, 100, 1000, 10000};
    const std::uint64_t t = ScaledByRule(value, k);
    char digits[24];
    int n = 0;
    if (value < 0) out[n++] = '-';
    std::uint64_t whole = t / POWERS[k];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count > 0) out[n++] = digits[--count];
    if (k > 0) {
        std::uint64_t fraction = t % POWERS[k];
        out[n++] = '.';
        for (int j = k - 1; j >= 0; --j) out[n++] = static_cast<char>('0' + fraction / POWERS[j] % 10);
        if (trim) {
            while (out[n - 1] == '0') --n;
            if (out[n - 1] == '.') --n;
        }
    }
    out[n] = '\0';
    return n;
}

}  // namespace pq7test
