// The number grammar of SVG attribute values.
#include "host/svg/number_scan.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host::svg {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsSvgSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

void NumberScanner::SkipSpace() {
    while (!AtEnd() && IsSvgSpace(text_[at_])) ++at_;
}

bool NumberScanner::SkipCommaSpace() {
    SkipSpace();
    if (Peek() != ',') return false;
    ++at_;
    SkipSpace();
    return true;
}

bool NumberScanner::AtNumber() const {
    char c = Peek();
    return IsDigit(c) || c == '.' || c == '+' || c == '-';
}

bool NumberScanner::ReadNumber(double* value) {
    std::size_t i = at_;
    const std::size_t n = text_.size();
    bool negative = false;
    if (i < n && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
    std::size_t mantissa = i;
    while (i < n && IsDigit(text_[i])) ++i;
    bool digits = i > mantissa;
    if (i < n && text_[i] == '.') {
        std::size_t point = ++i;
        while (i < n && IsDigit(text_[i])) ++i;
        digits = digits || i > point;
    }
    if (!digits) return false;
    // An exponent only when a digit follows: "1em" is the number 1.
    if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < n && (text_[e] == '+' || text_[e] == '-')) ++e;
        if (e < n && IsDigit(text_[e])) {
            i = e;
            while (i < n && IsDigit(text_[i])) ++i;
        }
    }
    // from_chars takes no leading "+" and reads the rest correctly rounded.
    double parsed = 0;
    auto [end, code] = std::from_chars(text_.data() + mantissa, text_.data() + i, parsed,
                                       std::chars_format::general);
    if (code == std::errc::result_out_of_range) {
        // Too small underflows to zero harmlessly; too big is refused.
        std::string_view digitsText(text_.data() + mantissa, i - mantissa);
        std::size_t exponent = digitsText.find_first_of("eE");
        bool tiny = exponent != std::string_view::npos && exponent + 1 < digitsText.size() &&
                    digitsText[exponent + 1] == '-';
        if (!tiny) return false;
        parsed = 0;
    } else if (code != std::errc() || end != text_.data() + i || !std::isfinite(parsed)) {
        return false;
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
