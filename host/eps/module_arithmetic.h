// What the module does to a document's numbers on their way into the file,
// as far as the reader must undo it: the side of the bounding box from the
// pixels and the resolution, a point from its path coordinate, and a FIX
// written as text with four decimals. Each is the module's rule, written
// once here from its contract, and each inverse gives every value the
// module could have started from.
#pragma once

#include <cstdint>
#include <optional>

#include "host/eps/eps_file.h"

namespace host::eps {

// The side in whole points the module gives pixels at resolution (FIX
// pixels per inch, > 0): pixels / resolution x 72 in double precision,
// rounded to whole points (halves up) through single precision. No value
// past 32767 points, where the module refuses the document.
std::optional<int> SideInPoints(std::int64_t pixels, std::int32_t resolution);

// The pixel count (1 to 32767) whose side at resolution is points, the one
// nearest points x resolution / 72; no value when there is none.
std::optional<std::int64_t> PixelsForSide(int points, std::int32_t resolution);

// The order of the texts the module writes for FIX values: 2t for a value
// of 0 or more, -2t - 1 below 0, where t is the text's magnitude in
// ten-thousandths; so "-0" lies between "-0.0001" and "0". The module's t
// is the truncation toward zero of the single-precision rounding (ties to
// even) of |value| x 10^4 / 65536, so the order of the values is kept.
std::int64_t TextKey(std::int64_t fix);
std::int64_t TextKey(const Number& number);

// The axis a coordinate maps on: x = h x width, y = (1 - v) x height, both
// truncated toward zero to FIX, with the module's range tests on h and v.
enum class Axis { Horizontal, Vertical };

// The FIX the module writes for a path coordinate (24 fraction bits) on an
// axis of side whole points; the coordinate must pass the range tests.
std::int64_t MappedFix(std::int64_t coordinate, int side, Axis axis);

// The path coordinates that pass the module's range tests on an axis of
// side points and that the host can hold (32 bits), and whose mapped FIX
// the module writes as number: low to high, both included. No value when
// no coordinate gives that text.
struct CoordinateRange {
    std::int64_t low;
    std::int64_t high;
};
std::optional<CoordinateRange> CoordinatesOfText(const Number& number, int side, Axis axis);

}  // namespace host::eps
