/*
 * Formats a double in fixed notation and trims it.
 */
#include "host/eps/style_numbers.h"

#include <charconv>
#include <cmath>

namespace host::eps {

std::string StyleNumber(double value) {
    char text[64];
    const auto [end, failure] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    if (failure != std::errc{}) return "1";
    std::string result(text, end);
    while (result.back() == '0') result.pop_back();
    // The point stops the loop: 1.5000 ends as 1.5, 100.0000 as 100.
    if (result.back() == '.') result.pop_back();
    return result == "-0" ? "0" : result;
}

}  // namespace host::eps
