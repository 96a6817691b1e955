// Numbers of a document file as short as they can be: a coordinate as the
// shortest decimal that reads back to the same PathCoord, other numbers as
// the shortest decimal that reads back to the same double.
#pragma once

#include <cstdint>

#include "host/document/document_build.h"

namespace host {

// Room for any number either writer writes: each is given this many bytes
// at out, and may use those past its text as scratch.
constexpr int NUMBER_TEXT_MAX = 32;

// Writes coordinates of one axis of a document (its columns or its rows).
class PathCoordWriter {
public:
    explicit PathCoordWriter(std::int64_t size);

    // Writes the coordinate pixels at out and returns the end of what it
    // wrote. The text has the fewest digits after the point (none for a
    // whole number) of all decimals whose nearest double (as a correctly
    // rounding reader such as strtod reads it) converts to the PathCoord
    // that pixels converts to (PixelsToPathCoord); among those the one
    // nearest pixels. A point outside what a PathCoord holds, or a size
    // outside 1 to 32767, is written as WriteShortestDouble writes it.
    char* Write(double pixels, char* out) const;

private:
    PathCoordConverter convert_;
};

// The same, for one coordinate.
char* WritePathCoordText(double pixels, std::int64_t size, char* out);

// The shortest decimal that reads back to exactly value (finite values
// only; others are written as 0): a whole number below 2^53 as an
// integer, others in plain or exponent form, whichever std::to_chars finds
// shorter.
char* WriteShortestDouble(double value, char* out);

}  // namespace host
