// FIX to decimal text in a PStr, step by step, and written to the output
// file. The path writer's numbers come from PutFixedText (fixed_text.h),
// which gives the same text in fewer steps.
#include "export/number_format.h"

#include "export/pstr.h"
#include "export/write_primitives.h"

namespace {

void AppendChar(BYTE* s, char c) {
    const int n = s[0];
    s[1 + n] = static_cast<BYTE>(c);
    s[0] = static_cast<BYTE>(n + 1);
    s[2 + n] = 0;
}

}  // namespace

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out) {
    int k = decimals;
    if (k < 0) k = 0;
    if (k > FIXED_MAX_DECIMALS) k = FIXED_MAX_DECIMALS;

    // The sign, and the magnitude as an unsigned 32-bit number, so that the
    // most negative FIX has one.
    const bool negative = value < 0;
    const DWORD magnitude = negative ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);

    // Scaled by 10^k in double precision (exact: a x 10^k / 65536), then
    // rounded once to single precision and truncated: that rounding decides
    // the digits of large values.
    double x = static_cast<double>(magnitude) * fixedtext::TWO_TO_MINUS_16;
    for (int j = 0; j < k; ++j) x = 10.0 * x;
    const auto t = static_cast<LONG>(static_cast<float>(x));

    // The integer part and the fraction; for every t the scaling can give,
    // these are t div 10^k and t mod 10^k.
    double y = t;
    for (int j = 0; j < k; ++j) y = 0.1 * y;
    const auto integerPart = static_cast<LONG>(y);
    y = integerPart;
    for (int j = 0; j < k; ++j) y = 10.0 * y;
    auto fraction = static_cast<LONG>(t - y);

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
            // The point stops the removal, so the integer part stays whole.
            while (out[out[0]] == '0') PStrDelete(out, out[0], 1);
            if (out[out[0]] == '.') PStrDelete(out, out[0], 1);
        }
    }
    if (negative) {
        static const BYTE MINUS[] = {1, '-', 0};
        PStrInsert(MINUS, out, 1);
    }
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
