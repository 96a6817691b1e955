// The number grammar of SVG attribute values.
#include "host/svg/number_scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace host::svg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double EXACT_POWERS_OF_TEN[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

bool NumberScanner::ReadNumber(double* value) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + at_;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* const mantissa = p;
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
