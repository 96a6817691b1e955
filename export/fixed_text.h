// The text of a FIX, built in place: the steps of FormatFixed (see
// number_format.h for the format), inline so that the line emitter's calls,
// whose decimal count and trimming are constants, compile to their own
// short forms. The build keeps every product rounded where it stands (IEEE
// double and float, round to nearest even, no fused or wider intermediate
// forms: SSE2 arithmetic, -ffp-contract=off, no fast-math), so the steps
// below give the same bits as the format's definition.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "entry/module_types.h"

// Decimal counts FormatFixed takes; below 0 counts as 0, above 4 as 4.
constexpr INT16 FIXED_MAX_DECIMALS = 4;

namespace fixedtext {

// 2^-16: bits 0x3EF0000000000000.
inline constexpr double TWO_TO_MINUS_16 = 1.0 / 65536.0;
static_assert(std::bit_cast<std::uint64_t>(TWO_TO_MINUS_16) == 0x3EF0000000000000u);

// t div 10^k, each divisor written out so that the division is done by
// multiplication.
inline DWORD DivideByPowerOfTen(DWORD t, int k) {
    switch (k) {
    case 0: return t;
    case 1: return t / 10;
    case 2: return t / 100;
    case 3: return t / 1000;
    default: return t / 10000;
    }
}

// 10^k for the decimal counts FormatFixed takes.
inline constexpr DWORD POWERS_OF_TEN[FIXED_MAX_DECIMALS + 1] = {1, 10, 100, 1000, 10000};

// 10^k / 65536 for each decimal count: 1 / 65536 = 2^-16 and, since
// 10^k = 5^k x 2^k, 5^k x 2^(k-16) for the others (0.15258..., for k = 4,
// is 625 / 4096). Each is exact in double precision.
inline constexpr double DECIMAL_SCALES[FIXED_MAX_DECIMALS + 1] = {
    TWO_TO_MINUS_16, 10.0 / 65536.0, 100.0 / 65536.0, 1000.0 / 65536.0, 10000.0 / 65536.0};
static_assert(DECIMAL_SCALES[4] == 625.0 / 4096.0);

// |value| x 10^k / 65536 rounded to single precision and truncated. The
// format scales by 2^-16 and then k times by 10.0; every one of those
// products is exact (at most 32 + 14 significant bits), so the one exact
// product by 10^k / 65536 is the same double. The float conversion is the
// rounding that matters.
inline LONG ScaledMagnitude(DWORD magnitude, int k) {
    const double x = static_cast<double>(magnitude) * DECIMAL_SCALES[k];
    const float single = static_cast<float>(x);
    // The largest t, 32768 x 10^4, lies well inside the signed 32-bit range.
    return static_cast<LONG>(single);
}

// The digits of every number from 0 to 99 as two characters in a 16-bit
// word, the first in its low byte (the order the bytes are stored in).
struct DigitPairs {
    std::uint16_t pair[100];
    constexpr DigitPairs() : pair() {
        for (int n = 0; n < 100; ++n) {
            pair[n] = static_cast<std::uint16_t>(('0' + n / 10) | ('0' + n % 10) << 8);
        }
    }
};
inline constexpr DigitPairs DIGIT_PAIRS;

// The trailing zeros of every four-digit group 0000 to 9999 (4 for 0000).
struct TrailingZeros {
    BYTE count[10000];
    constexpr TrailingZeros() : count() {
        for (int n = 0; n < 10000; ++n) {
            int zeros = 0;
            for (int m = n; zeros < 4 && m % 10 == 0; m /= 10) ++zeros;
            count[n] = static_cast<BYTE>(zeros);
        }
    }
};
inline constexpr TrailingZeros TRAILING_ZEROS;

// The four digits of a group 0 to 9999 as a 32-bit word, first digit low.
inline std::uint32_t FourDigits(DWORD group) {
    return DIGIT_PAIRS.pair[group / 100] | static_cast<std::uint32_t>(DIGIT_PAIRS.pair[group % 100]) << 16;
}

// The integer part (0 to 32768) without leading zeros ("0" for 0) at text,
// as one 8-byte store of its five digits shifted past the leading zeros;
// returns how many digits. No branch depends on the digits.
inline int PutIntegerPart(DWORD value, BYTE* text) {
    const int count = 1 + int(value >= 10) + int(value >= 100) + int(value >= 1000) + int(value >= 10000);
    const std::uint64_t digits =
        static_cast<std::uint64_t>('0' + value / 10000) | static_cast<std::uint64_t>(FourDigits(value % 10000)) << 8;
    const std::uint64_t shown = digits >> (8 * (5 - count));
    std::memcpy(text, &shown, sizeof shown);
    return count;
}

}  // namespace fixedtext

// The text FormatFixed gives, without the length byte or the NUL, at text
// (room for 11 characters and one more); returns its length. What lies
// behind the text, up to 11 bytes from text, may be overwritten.
[[gnu::always_inline]] inline int PutFixedText(FIX value, INT16 decimals, bool trim, BYTE* text) {
    using namespace fixedtext;
    int k = decimals;
    if (k < 0) k = 0;
    if (k > FIXED_MAX_DECIMALS) k = FIXED_MAX_DECIMALS;

    const bool negative = value < 0;
    const DWORD magnitude =
        negative ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
    const LONG t = ScaledMagnitude(magnitude, k);

    // The integer part and the fraction. Scaling t down by k tenths in
    // double precision, truncating, and taking what that integer part scaled
    // back up leaves of t gives exactly t div 10^k and t mod 10^k for every t
    // the scaling above can produce (0 to 32768 x 10^4), so the two are
    // taken by integer division.
    const DWORD integerPart = DivideByPowerOfTen(static_cast<DWORD>(t), k);
    const DWORD fraction = static_cast<DWORD>(t) - integerPart * POWERS_OF_TEN[k];

    // The sign follows the value, not the digits, so a negative value whose
    // text is zero reads "-0"; then the integer part.
    text[0] = '-';
    int n = negative ? 1 : 0;
    n += PutIntegerPart(integerPart, text + n);
    if (k == 0) return n;
    // The fraction is a k-digit number, leading zeros included: written as
    // the four digits of fraction x 10^(4 - k), of which the first k are
    // its own. Trimming drops its trailing zeros, and the point with them
    // when no digit is left; the point stops the removal, so the integer
    // part stays whole.
    const DWORD padded = fraction * POWERS_OF_TEN[FIXED_MAX_DECIMALS - k];
    const int kept = trim ? k - (TRAILING_ZEROS.count[padded] - (FIXED_MAX_DECIMALS - k)) : k;
    text[n] = '.';
    const std::uint32_t digits = FourDigits(padded);
    std::memcpy(text + n + 1, &digits, sizeof digits);
    return kept == 0 ? n : n + 1 + kept;
}


