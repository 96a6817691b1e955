// Cutting an outline into the dashes of a dash pattern, by length along
// each subpath.
#pragma once

#include <cstddef>
#include <vector>

#include "host/svg/geometry.h"

namespace host::svg {

// A dash of length zero: where it is and which way the subpath goes there
// (a unit vector), for its caps.
struct DashDot {
    Point at;
    Point direction;
};

struct DashedOutline {
    Outline dashes;             // open subpaths; a closed one where no gap falls on it
    std::vector<DashDot> dots;  // dashes of length zero
    bool tooMany = false;       // more than the limit of dashes: none made
};

// The dashes of outline for the pattern (lengths, an even count, summing
// to more than zero) started offset into the pattern (either sign). A dash
// running over the start of a closed subpath is one dash with the join
// there. A subpath of no length (a closed point, a line to its own start)
// is a dot, along the x axis, when the pattern is in a dash where it
// starts. At most maxDashes dashes and dots are made.
DashedOutline DashOutline(const Outline& outline, const std::vector<double>& pattern, double offset,
                          std::size_t maxDashes);

// The length of the outline: of all its segments, with the closing
// segment of each closed subpath.
double OutlineLength(const Outline& outline);

// The length of a cubic segment from its start to parameter t.
double CubicLength(Point start, const Segment& segment, double t);

}  // namespace host::svg
