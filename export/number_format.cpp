// FIX to decimal text, step by step in double precision with one
// single-precision rounding. Each step is its own statement on a volatile
// value, so that every product is rounded where it stands and nothing is
// fused or kept wider.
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
// The double nearest to one tenth: bits 0x3FB999999999999A.
constexpr double ONE_TENTH = 0.1;
static_assert(std::bit_cast<std::uint64_t>(TWO_TO_MINUS_16) == 0x3EF0000000000000u);
static_assert(std::bit_cast<std::uint64_t>(TEN) == 0x4024000000000000u);
static_assert(std::bit_cast<std::uint64_t>(ONE_TENTH) == 0x3FB999999999999Au);

// |value| x 10^k / 65536 rounded to single precision and truncated. Steps
// 3 and 4 are exact (the product has at most 31 + 14 significant bits);
// the float conversion is the rounding that matters.
LONG ScaledMagnitude(DWORD magnitude, int k) {
    volatile double x = static_cast<double>(magnitude) * TWO_TO_MINUS_16;
    for (int j = 0; j < k; ++j) x = TEN * x;
    volatile float single = static_cast<float>(x);
    // The largest t, 32768 x 10^4, lies well inside the signed 32-bit range.
    return static_cast<LONG>(single);
}

void AppendChar(BYTE* out, char c) {
    const BYTE n = out[0];
    out[1 + n] = static_cast<BYTE>(c);
    out[0] = static_cast<BYTE>(n + 1);
    out[2 + n] = 0;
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

    // The integer part: t scaled down by tenths, in double precision.
    volatile double y = static_cast<double>(t);
    for (int j = 0; j < k; ++j) y = ONE_TENTH * y;
    const LONG integerPart = static_cast<LONG>(y);
    // The fraction: what the integer part, scaled back up, leaves of t.
    y = static_cast<double>(integerPart);
    for (int j = 0; j < k; ++j) y = TEN * y;
    volatile double rest = static_cast<double>(t) - y;
    LONG fraction = static_cast<LONG>(rest);

    LongToPStr(integerPart, out);
    if (k > 0) {
        AppendChar(out, '.');
        // The k digits of the fraction, most significant first, leading
        // zeros included: reversed into r, then taken from r's low end.
        LONG reversed = 0;
        for (int j = 0; j < k; ++j) {
            reversed = reversed * 10 + fraction % 10;
            fraction /= 10;
        }
        for (int j = 0; j < k; ++j) {
            AppendChar(out, static_cast<char>('0' + reversed % 10));
            reversed /= 10;
        }
        if (trim != 0) {
            // The point stops the removal: the integer part is never touched.
            while (out[out[0]] == '0') PStrDelete(out, out[0], 1);
            if (out[out[0]] == '.') PStrDelete(out, out[0], 1);
        }
    }
    if (negative) {
        static constexpr BYTE MINUS[] = {1, '-', 0};
        PStrInsert(MINUS, out, 1);
    }
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
