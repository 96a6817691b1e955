// Slow, obviously correct definitions of the exact routines, from the
// mathematics rather than from the routines' steps: 128-bit integers for
// products, quotients and square roots, long double for the reals (every
// value involved is exact in its 64-bit significand).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fixmath/types.h"

namespace pq7test::oracle {

__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

inline i128 Magnitude(i128 v) { return v < 0 ? -v : v; }

// FIXMUL (n = 16) and FRACMUL (n = 30). sixteenBit applies the 16-bit form's
// one difference: a negative product whose truncated magnitude is a non-zero
// multiple of 2^32 gives 0.
inline std::int32_t Product(std::int32_t a, std::int32_t b, int n, bool sixteenBit) {
    const i128 p = static_cast<i128>(a) * b;
    const u128 t = static_cast<u128>(Magnitude(p)) >> n;
    if (t == 0) return 0;
    if (sixteenBit && p < 0 && (t % (static_cast<u128>(1) << 32)) == 0) return 0;
    const auto m = static_cast<std::uint32_t>(t % (static_cast<u128>(1) << 31));
    if (p > 0) return static_cast<std::int32_t>(m);
    return static_cast<std::int32_t>(m == 0 ? 0x80000000u : 0u - m);
}

// FIXDIV (n = 16) and FRACDIV (n = 30).
inline std::int32_t Quotient(std::int32_t a, std::int32_t b, int n) {
    if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;
    const bool negative = (a < 0) != (b < 0);
    const u128 q = (static_cast<u128>(Magnitude(a)) << n) / static_cast<u128>(Magnitude(b));
    if (q >= (static_cast<u128>(1) << 31)) return negative ? INT32_MIN : INT32_MAX;
    return static_cast<std::int32_t>(negative ? -static_cast<i128>(q) : static_cast<i128>(q));
}

inline std::int32_t Ratio(std::int16_t n, std::int16_t d) {
    if (d == 0) return n >= 0 ? INT32_MAX : INT32_MIN;
    const i128 q = static_cast<i128>(n) * 65536 / d;  // C++ division truncates toward zero
    if (q > INT32_MAX) return INT32_MAX;
    return static_cast<std::int32_t>(q);
}

// The largest r with r * r <= n, by bisection.
inline std::uint64_t Isqrt(u128 n) {
    std::uint64_t lo = 0, hi = 1ull << 32;  // answer in [lo, hi)
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (static_cast<u128>(mid) * mid <= n) lo = mid; else hi = mid;
    }
    return lo;
}

inline std::uint32_t Hypot(std::int32_t a, std::int32_t b) {
    const u128 sa = static_cast<u128>(Magnitude(a)) * static_cast<u128>(Magnitude(a));
    const u128 sb = static_cast<u128>(Magnitude(b)) * static_cast<u128>(Magnitude(b));
    return static_cast<std::uint32_t>(Isqrt(sa + sb));
}

inline double FromX(const fixmath::X& x) {
    double d;
    std::memcpy(&d, x.bytes, 8);
    return d;
}
inline fixmath::X ToXBytes(double d) {
    fixmath::X x;
    std::memcpy(x.bytes, &d, 8);
    return x;
}

// v x 2^-k as an X: exact in double for every 32-bit v.
inline fixmath::X IntToX(std::int32_t v, int k) { return ToXBytes(std::ldexp(static_cast<double>(v), -k)); }

// |x| x 2^k truncated, signed, saturated by the sign bit at 2^31.
inline std::int32_t XToInt(const fixmath::X& x, int k) {
    const double d = FromX(x);
    const bool negative = std::signbit(d);
    if (std::isnan(d)) return negative ? INT32_MIN : INT32_MAX;
    const long double scaled = std::ldexp(static_cast<long double>(std::fabs(d)), k);
    if (scaled >= 2147483648.0L) return negative ? INT32_MIN : INT32_MAX;
    const auto t = static_cast<std::int64_t>(std::trunc(scaled));
    return static_cast<std::int32_t>(negative ? -t : t);
}

inline std::int64_t XToComp(const fixmath::X& x) {
    const double d = FromX(x);
    const bool negative = std::signbit(d);
    if (std::isnan(d) || std::fabs(d) >= 9223372036854775808.0) return negative ? INT64_MIN : INT64_MAX;
    return static_cast<std::int64_t>(std::trunc(d));
}

}  // namespace pq7test::oracle
