// A style's numbers as text, independent of the locale.
#pragma once

#include <string>

namespace host::eps {

// value with at most four decimals, trailing zeros trimmed.
std::string StyleNumber(double value);

}  // namespace host::eps
