// Reading and writing the module's decimal numbers.
#include "host/eps/number_text.h"

#include <string>

namespace host::eps {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// |value| in ten-thousandths as "whole[.fraction]", the fraction's trailing
// zeros trimmed.
std::string MagnitudeText(std::int64_t tenThousandths) {
    std::string text = std::to_string(tenThousandths / 10000);
    std::int64_t fraction = tenThousandths % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Padding to four places keeps the fraction's leading zeros: 10500 has the fraction 500,
        // which becomes "0500", is trimmed to "05" and gives "1.05", where "500" alone would give
        // "1.5".
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

}  // namespace

std::optional<Number> ParseNumber(std::string_view text) {
    Number number;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        number.negative = true;
        ++at;
    }
    const std::size_t wholeStart = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::size_t wholeDigits = at - wholeStart;
    // 1 to 5 whole digits, no leading zero but in "0" itself.
    if (wholeDigits == 0 || wholeDigits > 5 || (wholeDigits > 1 && text[wholeStart] == '0')) return std::nullopt;
    std::int64_t whole = 0;
    for (std::size_t i = wholeStart; i < at; ++i) whole = whole * 10 + (text[i] - '0');
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fractionStart = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        const std::size_t fractionDigits = at - fractionStart;
        // The count is tested first, so text[at - 1] is a digit here and not the point; "1.0" is
        // refused as well as "0.50".
        if (fractionDigits == 0 || fractionDigits > 4 || text[at - 1] == '0') return std::nullopt;
        // Takes four places whatever the text has, a missing one counting as 0: "2.05" gives 0, 5,
        // 0, 0, so 500.
        for (std::size_t i = fractionStart; i < fractionStart + 4; ++i) {
            fraction = fraction * 10 + (i < at ? text[i] - '0' : 0);
        }
    }
    if (at != text.size()) return std::nullopt;
    number.tenThousandths = whole * 10000 + fraction;
    // Five whole digits reach 99999, so the range needs its own test: "32768" passes, "32768.0001"
    // does not.
    if (number.tenThousandths > NUMBER_MAX_TEN_THOUSANDTHS) return std::nullopt;
    return number;
}

// The sign comes from the flag, not the value, so a "-0" that ParseNumber read is written as "-0"
// again.
std::string NumberText(const Number& number) {
    return (number.negative ? "-" : "") + MagnitudeText(number.tenThousandths);
}

std::string DifferenceText(std::int64_t minuendTenThousandths, const Number& subtrahend) {
    const std::int64_t value = minuendTenThousandths - (subtrahend.negative ? -subtrahend.tenThousandths
                                                                            : subtrahend.tenThousandths);
    // The sign is taken off first because % of a negative value is negative, which would spoil the
    // fraction's digits. 2000000 less 100.5 gives 995000, "99.5".
    return (value < 0 ? "-" : "") + MagnitudeText(value < 0 ? -value : value);
}

}  // namespace host::eps
