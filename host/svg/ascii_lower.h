// Lower case of the ASCII letters only, as the drawing's keywords, units
// and language tags compare: no locale, no other characters changed.
#pragma once

#include <string>
#include <string_view>

namespace host::svg {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (char c : text) lower.push_back(AsciiLower(c));
    return lower;
}

}  // namespace host::svg
