// The number grammar of SVG attribute values.
#include "host/svg/number_scan.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace host::svg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double EXACT_POWERS_OF_TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

constexpr std::uint64_t POWERS_OF_TEN_UP_TO_7[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;

// The eight bytes at p as one integer, the first byte lowest.
std::uint64_t LoadEight(const char* p) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    return bytes;
}

// How many of the eight bytes, from the first, are decimal digits (0 to 8).
// A byte is a digit when its high nibble is 3 and its low nibble below 10:
// each test leaves bits in the high nibble of a byte that fails it (adding
// 6 to a low nibble carries into the high one from 10 on, and never out of
// the byte), and those bits are gathered into the byte's top bit.
int LeadingDigits(std::uint64_t bytes) {
    const std::uint64_t high = (bytes & (0xF0 * EACH_BYTE)) ^ (0x30 * EACH_BYTE);
    const std::uint64_t low = ((bytes & (0x0F * EACH_BYTE)) + 0x06 * EACH_BYTE) & (0xF0 * EACH_BYTE);
    const std::uint64_t failed = high | low;
    const std::uint64_t tops = (failed | (failed << 1) | (failed << 2) | (failed << 3)) & (0x80 * EACH_BYTE);
    return tops == 0 ? 8 : __builtin_ctzll(tops) / 8;
}

// The value of the first count (0 to 7) bytes of bytes, all digits. They
// are moved to the top, so that the bytes after them drop out and zeros
// come first, then joined in pairs, fours and eights: each step multiplies
// the higher place of a pair by its weight and adds the lower (the first
// byte is the most significant digit).
std::uint64_t DigitsValue(std::uint64_t bytes, int count) {
    if (count == 0) return 0;
    std::uint64_t digits = (bytes - 0x30 * EACH_BYTE) << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FF;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFF;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFF;
}

}  // namespace

bool NumberScanner::ReadNumber(double* value) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + at_;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* const mantissa = p;
    // The common number, at most 7 digits before the point and 7 after it
    // and no exponent, eight bytes at a time where there are 17 bytes to
    // look at: the same digits and the same quotient as below.
    if (end - p >= 17) {
        const std::uint64_t head = LoadEight(p);
        const int wholeDigits = LeadingDigits(head);
        const char* point = p + wholeDigits;
        if (wholeDigits < 8) {
            int fractionDigits = 0;
            std::uint64_t digits = DigitsValue(head, wholeDigits);
            if (*point == '.') {
                const std::uint64_t tail = LoadEight(point + 1);
                fractionDigits = LeadingDigits(tail);
                if (fractionDigits < 8) {
                    digits = digits * POWERS_OF_TEN_UP_TO_7[fractionDigits] + DigitsValue(tail, fractionDigits);
                }
            }
            const char* const stop = *point == '.' ? point + 1 + fractionDigits : point;
            if (fractionDigits < 8 && *stop != 'e' && *stop != 'E') {
                if (wholeDigits + fractionDigits == 0) return false;
                const double parsed = static_cast<double>(digits) / EXACT_POWERS_OF_TEN[fractionDigits];
                at_ = static_cast<std::size_t>(stop - begin);
                *value = negative ? -parsed : parsed;
                return true;
            }
        }
    }
    // The digits as one integer while they fit (19 digits at most), for
    // the quick conversion below; how many come after the point.
    // Leading zeros add nothing; the digits after them are counted.
    std::uint64_t whole = 0;
    const char* const first = p;
    while (p < end && *p == '0') ++p;
    const char* const significant = p;
    const char* taken = end - significant > 19 ? significant + 19 : end;
    while (p < taken && IsDigit(*p)) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
    while (p < end && IsDigit(*p)) ++p;
    std::size_t counted = static_cast<std::size_t>(p - significant);
    bool digits = p > first;
    std::size_t fractionDigits = 0;
    if (p < end && *p == '.') {
        const char* const point = ++p;
        if (counted == 0) {
            while (p < end && *p == '0') ++p;
        }
        const char* const start = p;
        const std::size_t room = counted < 19 ? 19 - counted : 0;
        taken = static_cast<std::size_t>(end - start) > room ? start + room : end;
        while (p < taken && IsDigit(*p)) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
        fractionDigits = static_cast<std::size_t>(p - point);
        while (p < end && IsDigit(*p)) ++p;
        counted += static_cast<std::size_t>(p - start);
        digits = digits || p > point;
    }
    if (!digits) return false;
    std::size_t i = static_cast<std::size_t>(p - begin);
    const std::size_t n = text_.size();
    // An exponent only when a digit follows: "1em" is the number 1.
    bool exponent = false;
    if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < n && (text_[e] == '+' || text_[e] == '-')) ++e;
        if (e < n && IsDigit(text_[e])) {
            i = e;
            while (i < n && IsDigit(text_[i])) ++i;
            exponent = true;
        }
    }
    double parsed = 0;
    if (!exponent && counted <= 15 && fractionDigits <= 15) {
        // At most 15 digits are an integer below 2^53 and 10^15 is a
        // double: both exact, their quotient is correctly rounded, as
        // from_chars would round it.
        parsed = static_cast<double>(whole) / EXACT_POWERS_OF_TEN[fractionDigits];
    } else {
        // from_chars takes no leading "+" and reads the rest correctly rounded.
        auto [stop, code] = std::from_chars(mantissa, begin + i, parsed, std::chars_format::general);
        if (code == std::errc::result_out_of_range) {
            // Too small underflows to zero harmlessly; too big is refused.
            std::string_view digitsText(mantissa, static_cast<std::size_t>(begin + i - mantissa));
            std::size_t e = digitsText.find_first_of("eE");
            bool tiny = e != std::string_view::npos && e + 1 < digitsText.size() && digitsText[e + 1] == '-';
            if (!tiny) return false;
            parsed = 0;
        } else if (code != std::errc() || stop != begin + i || !std::isfinite(parsed)) {
            return false;
        }
    }
    at_ = i;
    *value = negative ? -parsed : parsed;
    return true;
}

bool NumberScanner::ReadFlag(bool* value) {
    char c = Peek();
    if (c != '0' && c != '1') return false;
    *value = c == '1';
    ++at_;
    return true;
}

std::string NumberScanner::Describe(const char* wanted) const {
    std::string text = std::string("expected ") + wanted;
    if (AtEnd()) return text + ", found the end";
    unsigned char c = static_cast<unsigned char>(text_[at_]);
    if (c >= 0x21 && c < 0x7F) return text + ", found \"" + static_cast<char>(c) + "\"";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return text + ", found the byte " + code;
}

}  // namespace host::svg
