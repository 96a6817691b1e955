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

// 10^k for the decimal counts FormatFixed takes.
constexpr DWORD POWERS_OF_TEN[FIXED_MAX_DECIMALS + 1] = {1, 10, 100, 1000, 10000};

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

// The decimal digits of value, without leading zeros ("0" for 0), at text;
// returns how many were written. The count comes first, so that each digit
// goes straight to its place.
int PutDigits(DWORD value, BYTE* text) {
    static constexpr DWORD LIMITS[] = {10u,      100u,      1000u,      10000u,    100000u,
                                       1000000u, 10000000u, 100000000u, 1000000000u};
    int count = 1;
    while (count < 10 && value >= LIMITS[count - 1]) ++count;
    for (int j = count - 1; j >= 0; --j) {
        text[j] = static_cast<BYTE>('0' + value % 10);
        value /= 10;
    }
    return count;
}

}  // namespace

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out) {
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
    DWORD fraction = static_cast<DWORD>(t) - integerPart * POWERS_OF_TEN[k];

    // The text is built in place: the sign (which follows the value, not the
    // digits, so a negative value whose text is zero reads "-0"), the integer
    // part, then the point and the fraction's digits.
    BYTE* text = out + 1;
    int n = 0;
    if (negative) text[n++] = '-';
    n += PutDigits(integerPart, text + n);
    if (k > 0) {
        // The fraction is a k-digit number, leading zeros included. Trimming
        // drops its trailing zeros, and the point with them when no digit is
        // left; the point stops the removal, so the integer part stays whole.
        int kept = k;
        if (trim != 0) {
            while (kept > 0 && fraction % 10 == 0) {
                fraction /= 10;
                --kept;
            }
        }
        if (kept > 0) {
            text[n++] = '.';
            for (int j = kept - 1; j >= 0; --j) {
                text[n + j] = static_cast<BYTE>('0' + fraction % 10);
                fraction /= 10;
            }
            n += kept;
        }
    }
    out[0] = static_cast<BYTE>(n);
    text[n] = 0;
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
