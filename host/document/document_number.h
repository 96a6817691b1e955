// Reading one number of a document's text.
//
// A JSON number (an optional minus, an integer part without leading zeros,
// an optional fraction, an optional exponent) of any length is read to the
// double nearest its exact decimal value, ties to the even one: the value
// strtod gives in the C locale. A value beyond the largest double is not
// read (TooLarge); one below the smallest subnormal reads as zero of its
// sign.
//
// Both passes of the document reader take their numbers' values from here
// or from a reading proven equal to it (tests/host/document/document_number_test).
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/document/document_build.h"

namespace host {

enum class NumberStatus {
    Read,       // *value holds the number
    NotNumber,  // the text at the start is no JSON number
    TooLarge,   // a JSON number whose magnitude rounds beyond the largest double
};

struct NumberResult {
    NumberStatus status;
    const char* end;  // just past the number's last character (Read, TooLarge)
};

// Reads the number that starts at `at`, stopping at the first character
// that cannot continue it or at `end`. What follows is the caller's to
// check.
NumberResult ReadDocumentNumber(const char* at, const char* end, double* value);

// A coordinate of a point: the number that starts at `at`, as the PathCoord
// along axis that PixelsToPathCoord makes of the number ReadDocumentNumber
// reads there, at once for the common short numbers. Answers the end of the
// number with *coord set, or nullptr, having set nothing, for every other
// text: a number of another form (an exponent, eight digits or more on
// either side of the point), one whose coordinate lies near a half of a
// PathCoord's step, or no number. The caller then reads it the long way.
//
// The number's text is m x 10^-k, m below 10^14 and k at most 7. The
// quotient PixelsToPathCoord rounds is x x 2^24 / size, x the double
// nearest m x 10^-k; t = m x scale[k] carries two roundings, and x one, so
// t lies within 3 x 2^-53 x |t| of that quotient: below 2^-20 for |t| under
// 2^31. Away from halves (RoundAwayFromHalves) both round the same.
const char* ReadShortCoordinate(const char* at, const char* end, const PathCoordAxis& axis, std::int32_t* coord);

}  // namespace host
