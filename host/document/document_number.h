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

}  // namespace host
