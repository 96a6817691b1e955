// The shortest decimal in a coordinate's rounding interval.
//
// PixelsToPathCoord takes t = pixels x 2^24 / size and rounds it to the
// nearest integer q, halves away from zero. For pixels >= 0 and q >= 1 the
// pixels that give q are exactly those of [L, U), where
//     L = (2q - 1) x size / 2^25,   U = (2q + 1) x size / 2^25,
// and for pixels < 0 the mirror image. A decimal with k digits after the
// point is m / 10^k; the candidates are the integers m with
//     (2q - 1) x size x 10^k  <=  m x 2^25  <  (2q + 1) x size x 10^k,
// all integers, so that every comparison is exact (in 128 bits: (2q + 1)
// x size is below 2^33 x 2^15 and 10^k at most 10^9 < 2^30).
//
// A reader does not see m / 10^k but the double nearest to it. L is itself
// a double (an integer below 2^48 over a power of two), so rounding cannot
// take a decimal at or above L below it. U is a double too, and a decimal
// less than half a unit in the last place below U would round up onto it:
// a candidate is kept only if its distance to U, in units of
// 1 / (10^k x 2^25), is at least (2q + 1) x size x 10^k / 2^52, which is
// at least U's unit in the last place (U x 2^-52) in those units.
//
// Most k have no candidate, which doubles tell before any of this (see
// the loop). The interval is size / 2^24 >= 2^-24 wide, so at k = 8 (steps of 10^-8,
// less than 2^-24 = 5.96 x 10^-8) there are always candidates, and at
// least one of them lies clear of U.
#include "host/document/path_coord_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "host/document/document_build.h"

namespace host {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int MAX_FRACTION_DIGITS = 9;
constexpr std::uint64_t POWERS_OF_TEN[MAX_FRACTION_DIGITS + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// The same powers as doubles (all exact), for the quick tests in doubles
// without a conversion from an unsigned integer each time.
constexpr double DOUBLE_POWERS_OF_TEN[MAX_FRACTION_DIGITS + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                  1e5, 1e6, 1e7, 1e8, 1e9};

// The two-digit pairs "00" to "99", for writing integers two digits a step.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Floor of a value from 0 to below 2^62, without a call.
std::int64_t Floor(double value) { return static_cast<std::int64_t>(value); }

// Puts the two digits of pair (below 100) just before at.
char* PutPair(std::uint64_t pair, char* at) {
    at -= 2;
    std::memcpy(at, DIGIT_PAIRS + pair * 2, 2);
    return at;
}

// Puts the decimal digits of value just before at, the last digit last.
char* PutDigits(std::uint64_t value, char* at) {
    while (value >= 100) {
        at = PutPair(value % 100, at);
        value /= 100;
    }
    if (value >= 10) return PutPair(value, at);
    *--at = static_cast<char>('0' + value);
    return at;
}

// How many decimal digits value has (1 for 0).
int DigitCount(std::uint64_t value) {
    int count = 1;
    for (; value >= 10000; value /= 10000) count += 4;
    return count + (value >= 10) + (value >= 100) + (value >= 1000);
}

// m / 10^k and the remainder, k from 0 to MAX_FRACTION_DIGITS, each
// divisor a constant (a multiplication, not a division).
std::uint64_t DivideByPowerOfTen(std::uint64_t m, int k, std::uint64_t* fraction) {
    std::uint64_t whole = m;
    switch (k) {
    case 1: whole = m / 10; break;
    case 2: whole = m / 100; break;
    case 3: whole = m / 1000; break;
    case 4: whole = m / 10000; break;
    case 5: whole = m / 100000; break;
    case 6: whole = m / 1000000; break;
    case 7: whole = m / 10000000; break;
    case 8: whole = m / 100000000; break;
    case 9: whole = m / 1000000000; break;
    default: break;
    }
    *fraction = m - whole * POWERS_OF_TEN[k];
    return whole;
}

// m / 10^k with exactly k digits after the point (none when k is 0),
// m below 2^53, written at out; returns its end. Its length is known
// first, so that each digit is stored once in its place, from the last.
char* WriteScaled(std::uint64_t m, int k, char* out) {
    std::uint64_t fraction = 0;
    const std::uint64_t whole = DivideByPowerOfTen(m, k, &fraction);
    char* const end = out + DigitCount(whole) + (k > 0 ? k + 1 : 0);
    char* at = end;
    if (k > 0) {
        int left = k;
        for (; left >= 2; left -= 2) {
            at = PutPair(fraction % 100, at);
            fraction /= 100;
        }
        if (left == 1) *--at = static_cast<char>('0' + fraction);
        *--at = '.';
    }
    PutDigits(whole, at);
    return end;
}

}  // namespace

char* WriteShortestDouble(double value, char* out) {
    if (!std::isfinite(value)) {
        *out = '0';
        return out + 1;
    }
    if (value == 0) {
        *out = '0';  // also for -0: the same record, the same resolution
        return out + 1;
    }
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
        return std::to_chars(out, out + NUMBER_TEXT_MAX, static_cast<long long>(value)).ptr;
    }
    return std::to_chars(out, out + NUMBER_TEXT_MAX, value).ptr;
}

PathCoordWriter::PathCoordWriter(std::int64_t size) : convert_(size) {}

char* WritePathCoordText(double pixels, std::int64_t size, char* out) { return PathCoordWriter(size).Write(pixels, out); }

char* PathCoordWriter::Write(double pixels, char* out) const {
    const std::int64_t size = convert_.Size();
    if (size < 1 || size > DOCUMENT_MAX_PIXELS) return WriteShortestDouble(pixels, out);
    std::optional<std::int32_t> coord = convert_(pixels);
    if (!coord) return WriteShortestDouble(pixels, out);
    if (*coord == 0) {
        *out = '0';
        return out + 1;
    }
    const bool negative = *coord < 0;
    const double magnitude = std::fabs(pixels);
    const auto q = static_cast<std::uint64_t>(negative ? -static_cast<std::int64_t>(*coord) : *coord);
    // Below 2^33 x 2^15: 64 bits hold them.
    const std::uint64_t low = (2 * q - 1) * static_cast<std::uint64_t>(size);
    const std::uint64_t high = (2 * q + 1) * static_cast<std::uint64_t>(size);
    // L and U in doubles, for telling quickly which k have no candidate.
    const double lowPixels = static_cast<double>(low) * 0x1p-25;
    const double highPixels = static_cast<double>(high) * 0x1p-25;
    for (int k = 0; k <= MAX_FRACTION_DIGITS; ++k) {
        // L x 10^k and U x 10^k carry one rounding each (a relative 2^-53):
        // widened by 2^-50 they hold the true products, and when no
        // integer lies between the widened ones there is no candidate.
        // Both are below 2^53 (U below 2^23 pixels, 10^k at most 10^9),
        // so the floor of the upper one converts back exactly.
        const double tenth = DOUBLE_POWERS_OF_TEN[k];
        const double lowest = lowPixels * tenth * (1 - 0x1p-50);
        if (static_cast<double>(Floor(highPixels * tenth * (1 + 0x1p-50))) < lowest) continue;
        const Wide power = POWERS_OF_TEN[k];
        const Wide lowScaled = Wide{low} * power;
        const Wide highScaled = Wide{high} * power;
        // The least m with m x 2^25 >= lowScaled, the greatest with
        // m x 2^25 < highScaled; both below 2^53.
        const auto first = static_cast<std::int64_t>((lowScaled + ((Wide{1} << 25) - 1)) >> 25);
        auto last = static_cast<std::int64_t>((highScaled - 1) >> 25);
        if (first > last) continue;
        // Clear of U by at least its unit in the last place.
        const Wide margin = (highScaled >> 52) + 1;
        while (last >= first && highScaled - (static_cast<Wide>(last) << 25) < margin) --last;
        if (first > last) continue;
        // The candidate nearest to the coordinate itself.
        const std::int64_t wanted = Floor(magnitude * tenth + 0.5);
        const std::int64_t m = wanted <= first ? first : wanted >= last ? last : wanted;
        if (negative) *out++ = '-';
        return WriteScaled(static_cast<std::uint64_t>(m), k, out);
    }
    return WriteShortestDouble(pixels, out);  // not reached: k = 8 always finds one
}

}  // namespace host
