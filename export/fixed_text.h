// The text of a FIX, built in place: the steps of FormatFixed (see
// number_format.h for the format), inline so that the line emitter's calls,
// whose decimal count and trimming are constants, compile to their own
// short forms. The build keeps every product rounded where it stands (IEEE
// double and float, round to nearest even, no fused or wider intermediate
// forms: SSE2 arithmetic, -ffp-contract=off, no fast-math), so the scaling
// below gives the same bits as the format's definition.
//
// No digit is made one at a time: t, the scaled magnitude, is split into its
// integer part and its fraction, and the text of each is looked up with its
// length and stored as one word.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "entry/module_types.h"

// Decimal counts FormatFixed takes; below 0 counts as 0, above 4 as 4.
constexpr INT16 FIXED_MAX_DECIMALS = 4;

namespace fixedtext {

// The text is stored a 64-bit word at a time in the byte order of memory.
static_assert(std::endian::native == std::endian::little);

// 2^-16: bits 0x3EF0000000000000.
inline constexpr double TWO_TO_MINUS_16 = 1.0 / 65536.0;
static_assert(std::bit_cast<std::uint64_t>(TWO_TO_MINUS_16) == 0x3EF0000000000000u);

// 10^k for the decimal counts FormatFixed takes.
inline constexpr DWORD POWERS_OF_TEN[FIXED_MAX_DECIMALS + 1] = {1, 10, 100, 1000, 10000};

// 10^k / 65536 for each decimal count: 1 / 65536 = 2^-16 and, since
// 10^k = 5^k x 2^k, 5^k x 2^(k-16) for the others (0.15258..., for k = 4,
// is 625 / 4096). Each is exact in double precision.
inline constexpr double DECIMAL_SCALES[FIXED_MAX_DECIMALS + 1] = {
    TWO_TO_MINUS_16, 10.0 / 65536.0, 100.0 / 65536.0, 1000.0 / 65536.0, 10000.0 / 65536.0};
static_assert(DECIMAL_SCALES[4] == 625.0 / 4096.0);

// |value| x 10^k / 65536 rounded to single precision and truncated. The
// format scales the magnitude (an unsigned 32-bit number, so that the most
// negative FIX has one) by 2^-16 and then k times by 10.0; every one of
// those products is exact (at most 32 + 14 significant bits), so the one
// exact product by 10^k / 65536 is the same double. The magnitude is the
// double of value with its sign cleared: exact, 2^31 for the most negative
// FIX, and taken without a branch (signs come and go at random in a path
// that crosses the page's edges). The float conversion is the rounding that
// matters.
inline LONG ScaledMagnitude(FIX value, int k) {
    const double x = std::fabs(static_cast<double>(value)) * DECIMAL_SCALES[k];
    const float single = static_cast<float>(x);
    // The largest t, 32768 x 10^4, lies well inside the signed 32-bit range.
    return static_cast<LONG>(single);
}

// The text of every four-digit fraction, .0000 to .9999, made once: eight
// bytes per fraction, in memory order,
//   bytes 0 to 4  "." and the four digits, leading zeros included ("." "0"
//                 "0" "4" "2" for 42);
//   bytes 5 and 6 0;
//   byte 7        the length of the trimmed fraction: the point and the
//                 digits up to the last one that is not 0; 0 when all four
//                 are 0, for then the point goes too.
// 10000 entries of 8 bytes: 80000 bytes of read-only data.
struct FractionTexts {
    std::uint64_t entry[10000];
    constexpr FractionTexts() : entry() {
        for (int n = 0; n < 10000; ++n) {
            const int digit[4] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
            std::uint64_t bytes = '.';
            for (int j = 0; j < 4; ++j) bytes |= static_cast<std::uint64_t>('0' + digit[j]) << (8 * (1 + j));
            int shown = 4;
            while (shown > 0 && digit[shown - 1] == 0) --shown;
            bytes |= static_cast<std::uint64_t>(shown == 0 ? 0 : 1 + shown) << 56;
            entry[n] = bytes;
        }
    }
};
inline constexpr FractionTexts FRACTION_TEXTS;

// The text of every integer part below 10000, 0 to 9999, made once: eight
// bytes per number, in memory order,
//   bytes 0 to 3  its digits without leading zeros ("0" for 0), then 0;
//   byte 7        the number of digits, 1 to 4.
// 10000 entries of 8 bytes: 80000 bytes of read-only data, of which a
// document's sizes touch only the first part.
struct IntegerTexts {
    std::uint64_t entry[10000];
    constexpr IntegerTexts() : entry() {
        for (int n = 0; n < 10000; ++n) {
            int length = 1;
            while (length < 4 && static_cast<DWORD>(n) >= POWERS_OF_TEN[length]) ++length;
            std::uint64_t bytes = 0;
            int rest = n;
            for (int j = length - 1; j >= 0; --j) {
                bytes |= static_cast<std::uint64_t>('0' + rest % 10) << (8 * j);
                rest /= 10;
            }
            entry[n] = bytes | static_cast<std::uint64_t>(length) << 56;
        }
    }
};
inline constexpr IntegerTexts INTEGER_TEXTS;

// The four digits of a FRACTION_TEXTS entry, without the point: bytes 1 to 4.
inline constexpr std::uint64_t FRACTION_DIGITS = 0x000000FF'FFFFFF00u;

// The length in an entry of either table: its last byte.
inline int TextLength(std::uint64_t entry) { return static_cast<int>(entry >> 56); }

}  // namespace fixedtext

// Bytes PutFixedText may write from text: a sign, the integer part's word
// (8 bytes) stored at most one byte in, and the fraction's word stored at
// most six bytes in (behind the sign and five digits).
constexpr int FIXED_TEXT_ROOM = 6 + 8;

// The text FormatFixed gives, without the length byte or the NUL, at text
// (room for FIXED_TEXT_ROOM bytes); returns the byte behind it (the text is
// at most 11 bytes long). What lies behind the text, up to FIXED_TEXT_ROOM
// bytes from text, may be overwritten.
[[gnu::always_inline]] inline BYTE* PutFixedText(FIX value, INT16 decimals, bool trim, BYTE* text) {
    using namespace fixedtext;
    int k = decimals;
    if (k < 0) k = 0;
    if (k > FIXED_MAX_DECIMALS) k = FIXED_MAX_DECIMALS;

    const auto t = static_cast<DWORD>(ScaledMagnitude(value, k));

    // The integer part and the fraction. Scaling t down by k tenths in
    // double precision, truncating, and taking what that integer part scaled
    // back up leaves of t gives exactly t div 10^k and t mod 10^k for every t
    // the scaling above can produce (0 to 32768 x 10^4), so the two are
    // taken by integer division (a division by a constant: a multiplication).
    const DWORD integerPart = t / POWERS_OF_TEN[k];
    const DWORD fraction = t - integerPart * POWERS_OF_TEN[k];

    // The sign follows the value, not the digits, so a negative value whose
    // text is zero reads "-0".
    text[0] = '-';
    BYTE* at = text + (static_cast<DWORD>(value) >> 31);
    // The integer part (0 to 32768) as one word: below 10000 its own text;
    // from 10000 on, its ten thousands digit and the four digits below it
    // (a fraction's digits, without their point).
    std::uint64_t integerText;
    int integerLength;
    if (integerPart < 10000) [[likely]] {
        integerText = INTEGER_TEXTS.entry[integerPart];
        integerLength = TextLength(integerText);
    } else {
        const DWORD tenThousands = integerPart / 10000;
        const std::uint64_t lower = FRACTION_TEXTS.entry[integerPart - tenThousands * 10000];
        integerText = static_cast<std::uint64_t>('0' + tenThousands) | (lower & FRACTION_DIGITS);
        integerLength = 5;
    }
    std::memcpy(at, &integerText, sizeof integerText);
    at += integerLength;
    if (k == 0) return at;

    // The point and the fraction as a k-digit number, leading zeros
    // included: the four digits of fraction x 10^(4 - k), of which the
    // first k are its own and the others 0. Trimming drops the fraction's
    // trailing zeros, and the point with them when no digit is left; the
    // point stops the removal, so the integer part stays whole.
    const std::uint64_t fractionText = FRACTION_TEXTS.entry[fraction * POWERS_OF_TEN[FIXED_MAX_DECIMALS - k]];
    std::memcpy(at, &fractionText, sizeof fractionText);
    return at + (trim ? TextLength(fractionText) : 1 + k);
}
