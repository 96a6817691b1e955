// The numbers of an exported file's lines: read from and written as the
// text the module writes (see Number in eps_file.h).
#pragma once

#include <optional>
#include <string_view>

#include "host/eps/eps_file.h"

namespace host::eps {

// The largest magnitude a number of the file can have: 32768 points, the
// most negative coordinate the module's arithmetic holds.
constexpr std::int64_t NUMBER_MAX_TEN_THOUSANDTHS = 327680000;

// The number of text, or no value when text is not a number of the module's
// form: a leading zero ("01"), a trailing zero of the fraction ("0.50"), a
// bare point ("1.", ".5"), a "+", more than four decimals or a magnitude
// beyond 32768.
std::optional<Number> ParseNumber(std::string_view text);

// The text of x - y exactly (in ten-thousandths), as the module would write
// it; used to turn a coordinate from the bottom up into one from the top
// down. A "-0" counts as 0.
std::string DifferenceText(std::int64_t minuendTenThousandths, const Number& subtrahend);

}  // namespace host::eps
