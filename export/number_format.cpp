// FIX to decimal text, step by step in double precision with one
// single-precision rounding. The build keeps every product rounded where it
// stands (IEEE double and float, round to nearest even, no fused or wider
// intermediate forms: SSE2 arithmetic, -ffp-contract=off, no fast-math), so
// the steps below give the same bits as the format's definition.
#include "export/number_format.h"

#include <bit>
#include <cstdint>

#include "export/pstr.h"
#include "export/write_primitives.h"

namespace {

// 2^-16: bits 0x3EF0000000000000.
constexpr double TWO_TO_MINUS_16 = 1.0 / 65536.0;
// 10.0: bits 0x4024000000000000.
constexpr double TEN = 10.0;
static_assert(std::bit_cast<std::uint64_t>(TWO_TO_MINUS_16) == 0x3EF0000000000000u);
static_assert(std::bit_cast<std::uint64_t>(TEN) == 0x4024000000000000u);

// t div 10^k, each divisor written out so that the division is done by
// multiplication.
DWORD DivideByPowerOfTen(DWORD t, int k) {
    switch (k) {
    case 0: return t;
    case 1: return t / 10;
    case 2: return t / 100;
    case 3: return t / 1000;
    default: return t / 10000;
    }
}

// 10^k for the decimal counts FormatFixed takes.
constexpr DWORD POWERS_OF_TEN[FIXED_MAX_DECIMALS + 1] = {1, 10, 100, 1000, 10000};

// |value| x 10^k / 65536 rounded to single precision and truncated. The
// scaling is exact (the product has at most 32 + 14 significant bits); the
// float conversion is the rounding that matters.
LONG ScaledMagnitude(DWORD magnitude, int k) {
    double x = static_cast<double>(magnitude) * TWO_TO_MINUS_16;
    for (int j = 0; j < k; ++j) x = TEN * x;
    const float single = static_cast<float>(x);
    // The largest t, 32768 x 10^4, lies well inside the signed 32-bit range.
    return static_cast<LONG>(single);
}

// The decimal digits of every number from 0 to 99, two characters each.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int n = 0; n < 100; ++n) {
            text[2 * n] = static_cast<char>('0' + n / 10);
            text[2 * n + 1] = static_cast<char>('0' + n % 10);
        }
    }
};
constexpr DigitPairs DIGIT_PAIRS;

void PutPair(BYTE* at, DWORD n) {
    at[0] = static_cast<BYTE>(DIGIT_PAIRS.text[2 * n]);
    at[1] = static_cast<BYTE>(DIGIT_PAIRS.text[2 * n + 1]);
}

// The integer part (0 to 32768) without leading zeros ("0" for 0) at text;
// returns how many digits. The count is known first, so each pair of digits
// goes straight to its place.
int PutIntegerPart(DWORD value, BYTE* text) {
    if (value < 10) {
        text[0] = static_cast<BYTE>('0' + value);
        return 1;
    }
    if (value < 100) {
        PutPair(text, value);
        return 2;
    }
    if (value < 1000) {
        text[0] = static_cast<BYTE>('0' + value / 100);
        PutPair(text + 1, value % 100);
        return 3;
    }
    if (value < 10000) {
        PutPair(text, value / 100);
        PutPair(text + 2, value % 100);
        return 4;
    }
    text[0] = static_cast<BYTE>('0' + value / 10000);
    PutPair(text + 1, value / 100 % 100);
    PutPair(text + 3, value % 100);
    return 5;
}

// The trailing zeros of a four-digit group given as its two pairs (4 for 0).
int TrailingZeros(DWORD high, DWORD low) {
    if (low != 0) return low % 10 == 0 ? 1 : 0;
    if (high != 0) return high % 10 == 0 ? 3 : 2;
    return 4;
}

}  // namespace

int PutFixedText(FIX value, INT16 decimals, bool trim, BYTE* text) {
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
    int n = 0;
    if (negative) text[n++] = '-';
    n += PutIntegerPart(integerPart, text + n);
    if (k == 0) return n;
    // The fraction is a k-digit number, leading zeros included: written as
    // the four digits of fraction x 10^(4 - k), of which the first k are
    // its own. Trimming drops its trailing zeros, and the point with them
    // when no digit is left; the point stops the removal, so the integer
    // part stays whole.
    const DWORD padded = fraction * POWERS_OF_TEN[FIXED_MAX_DECIMALS - k];
    const DWORD high = padded / 100;
    const DWORD low = padded % 100;
    const int kept = trim ? k - (TrailingZeros(high, low) - (FIXED_MAX_DECIMALS - k)) : k;
    if (kept == 0) return n;
    text[n] = '.';
    PutPair(text + n + 1, high);
    PutPair(text + n + 3, low);
    return n + 1 + kept;
}

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out) {
    const int n = PutFixedText(value, decimals, trim != 0, out + 1);
    out[0] = static_cast<BYTE>(n);
    out[1 + n] = 0;
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
