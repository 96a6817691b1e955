// One number of a document's text, read exactly: the common short numbers
// by one exact multiplication or division, every other one by
// std::from_chars, which rounds correctly whatever the length.
#include "host/document/document_number.h"

#include <charconv>
#include <cstring>
#include <cstdint>
#include <system_error>

namespace host {

namespace {

// Up to 19 decimal digits always fit 64 bits (10^19 - 1 < 2^64).
constexpr int MANTISSA_DIGITS = 19;
// An exponent is counted up to here and no further: every number whose
// exponent reaches it is far beyond both ends of the double range whatever
// its digits, and the count cannot overflow.
constexpr std::int64_t EXPONENT_CAP = 100000000;

// 10^0 to 10^22: the powers of ten a double holds exactly (5^22 < 2^53).
constexpr double EXACT_POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool EIGHT_AT_A_TIME = true;
#else
constexpr bool EIGHT_AT_A_TIME = false;
#endif

// 10^0 to 10^7 as integers.
constexpr std::uint64_t DECIMAL_POWERS[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// The eight characters at p, taken as one little-endian word: how many
// digits they open with (0 to 8), and in *value the number those digits
// make.
//
// d = word - '0' in every byte gives each character's digit value; a byte
// of d holds a digit when it is below 10, which is when neither d nor
// d + 0x76 has its top bit set (0x0A + 0x76 = 0x80). A byte that is no
// digit may borrow from or carry into the bytes above it, but those come
// after the first non-digit and are not used. The digits are then moved to
// the top of the word (the first, most significant, lowest of them), and
// neighbours are joined in three steps: bytes into pairs (10a + b, at most
// 99), pairs into fours (100a + b, at most 9999), fours into eight
// (10000a + b): no step carries from one lane into the next.
[[gnu::always_inline]] inline int EightDigits(const char* p, std::uint64_t* value) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t d = word - 0x3030303030303030ull;
    const std::uint64_t notDigit = (d | (d + 0x7676767676767676ull)) & 0x8080808080808080ull;
    const int count = notDigit == 0 ? 8 : __builtin_ctzll(notDigit) / 8;
    if (count == 0) {
        *value = 0;
        return 0;
    }
    std::uint64_t v = d << (64 - 8 * count);
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    *value = v;
    return count;
}

}  // namespace

NumberResult ReadDocumentNumber(const char* at, const char* end, double* value) {
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (p == end || !IsDigit(*p)) return {NumberStatus::NotNumber, at};

    // Most numbers of a document, eight characters at a time where the text
    // has room for the loads (16 characters from p): an integer part of 1
    // to 7 digits without a leading zero but for "0" itself, perhaps a
    // fraction of 1 to 7 digits, no exponent. Their value is that of the
    // plain loop below (at most 14 digits: one exact division).
    if (EIGHT_AT_A_TIME && end - p >= 16) {
        std::uint64_t integer = 0;
        const int integerDigits = EightDigits(p, &integer);
        const char* q = p + integerDigits;
        if (integerDigits >= 1 && integerDigits < 8 && (integerDigits == 1 || *p != '0')) {
            if (*q == '.') {
                std::uint64_t fraction = 0;
                const int fractionDigits = EightDigits(q + 1, &fraction);
                const char* after = q + 1 + fractionDigits;
                if (fractionDigits >= 1 && fractionDigits < 8 && *after != 'e' && *after != 'E') {
                    const auto digits = static_cast<std::int64_t>(integer * DECIMAL_POWERS[fractionDigits] + fraction);
                    const double number = static_cast<double>(digits) / EXACT_POWERS[fractionDigits];
                    *value = negative ? -number : number;
                    return {NumberStatus::Read, after};
                }
            } else if (*q != 'e' && *q != 'E') {
                const double number = static_cast<double>(static_cast<std::int64_t>(integer));
                *value = negative ? -number : number;
                return {NumberStatus::Read, q};
            }
        }
    }

    // Most numbers of a document: at most 15 digits in all (so below 2^53),
    // an integer part without a leading zero but for "0" itself, perhaps a
    // fraction, no exponent. Their digits are taken in one plain loop; any
    // other number is read again below. The mantissa may wrap while a long
    // run of digits is taken; such a number is then read below.
    {
        const char* q = p;
        std::uint64_t quick = 0;
        while (q < end && IsDigit(*q)) quick = quick * 10 + static_cast<std::uint64_t>(*q++ - '0');
        const auto integerDigits = q - p;
        std::ptrdiff_t fractionDigits = 0;
        bool plain = integerDigits == 1 || *p != '0';
        if (plain && q < end && *q == '.') {
            const char* fraction = ++q;
            while (q < end && IsDigit(*q)) quick = quick * 10 + static_cast<std::uint64_t>(*q++ - '0');
            fractionDigits = q - fraction;
            plain = fractionDigits > 0;
        }
        if (plain && integerDigits + fractionDigits <= 15 && (q == end || (*q != 'e' && *q != 'E'))) {
            const double number = static_cast<double>(quick) / EXACT_POWERS[fractionDigits];
            *value = negative ? -number : number;
            return {NumberStatus::Read, q};
        }
    }

    // The digits as mantissa x 10^scale, as long as the mantissa takes
    // them; `exact` stays true while it does.
    std::uint64_t mantissa = 0;
    int digits = 0;            // significant digits in the mantissa
    std::int64_t scale = 0;
    bool exact = true;
    // Where the first significant digit stands: the count of integer
    // digits when the integer part is not 0, else minus the zeros that open
    // the fraction. Only its sign matters, for a number out of range.
    std::int64_t magnitude = 0;

    if (*p == '0') {
        ++p;  // a leading 0 stands alone; a digit after it ends the number
    } else {
        for (; p < end && IsDigit(*p); ++p) {
            if (magnitude < EXPONENT_CAP) ++magnitude;
            if (digits < MANTISSA_DIGITS) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                ++digits;
            } else {
                exact = false;
            }
        }
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !IsDigit(*p)) return {NumberStatus::NotNumber, at};
        for (; p < end && IsDigit(*p); ++p) {
            if (mantissa == 0 && *p == '0') {
                // Only after an integer part of 0: a zero before the first
                // significant digit.
                if (scale > -EXPONENT_CAP) {
                    --magnitude;
                    --scale;
                }
            } else if (digits < MANTISSA_DIGITS) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                ++digits;
                --scale;
            } else {
                exact = false;
            }
        }
    }
    std::int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool exponentNegative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        if (p == end || !IsDigit(*p)) return {NumberStatus::NotNumber, at};
        for (; p < end && IsDigit(*p); ++p) {
            if (exponent < EXPONENT_CAP) exponent = exponent * 10 + (*p - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    // Exact: a mantissa of at most 53 bits and a power of ten a double
    // holds exactly; one correctly rounded operation then gives the double
    // nearest the decimal value.
    const std::int64_t power = scale + exponent;
    if (exact && (mantissa >> 53) == 0 && power >= -22 && power <= 22) {
        double number = static_cast<double>(mantissa);
        number = power >= 0 ? number * EXACT_POWERS[power] : number / EXACT_POWERS[-power];
        *value = negative ? -number : number;
        return {NumberStatus::Read, p};
    }
    if (exact && mantissa == 0) {
        *value = negative ? -0.0 : 0.0;
        return {NumberStatus::Read, p};
    }
    double number = 0;
    const std::from_chars_result read = std::from_chars(at, p, number, std::chars_format::general);
    if (read.ec == std::errc{} && read.ptr == p) {
        *value = number;
        return {NumberStatus::Read, p};
    }
    // Out of range: beyond the largest double when the first significant
    // digit stands above the units, else below the smallest subnormal.
    if (magnitude + exponent > 0) return {NumberStatus::TooLarge, p};
    *value = negative ? -0.0 : 0.0;
    return {NumberStatus::Read, p};
}

const char* ReadShortCoordinate(const char* at, const char* end, const PathCoordAxis& axis, std::int32_t* coord) {
    if (!EIGHT_AT_A_TIME) return nullptr;
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    if (end - p < 16) return nullptr;
    std::uint64_t mantissa = 0;
    const int integerDigits = EightDigits(p, &mantissa);
    if (integerDigits < 1 || integerDigits > 7 || (integerDigits > 1 && *p == '0')) return nullptr;
    const char* q = p + integerDigits;
    int fractionDigits = 0;
    if (*q == '.') {
        std::uint64_t fraction = 0;
        fractionDigits = EightDigits(q + 1, &fraction);
        if (fractionDigits < 1 || fractionDigits > 7) return nullptr;
        mantissa = mantissa * DECIMAL_POWERS[fractionDigits] + fraction;
        q += 1 + fractionDigits;
    }
    if (*q == 'e' || *q == 'E') return nullptr;
    // mantissa is below 10^14: its signed conversion is one instruction.
    const double t = static_cast<double>(static_cast<std::int64_t>(mantissa)) * axis.scale[fractionDigits];
    if (!RoundAwayFromHalves(negative ? -t : t, coord)) return nullptr;
    return q;
}

}  // namespace host
