// SVG path data (the "d" attribute) as an outline.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/svg/geometry.h"

namespace host::svg {

struct PathDataError {
    std::size_t offset = 0;  // bytes into the attribute value
    std::string reason;
};

// Reads every command of the path grammar, absolute and relative (M L H V
// C S Q T A Z), with implicit repetitions. Quadratic segments become the
// cubic segments of the same curve; arcs become cubic pieces within
// arcTolerance (see AppendArc). Bad data end the reading where they start:
// the outline holds what came before (as SVG renders it), and the result
// is false with the place and reason in *error. More than maxSegments
// segments are bad data too.
bool ParsePathData(std::string_view data, double arcTolerance, std::size_t maxSegments, Outline* outline,
                   PathDataError* error);

}  // namespace host::svg
