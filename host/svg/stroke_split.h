// Where a cubic's stroke must be cut before its sides can be offset:
// near its cusps, where its radius of curvature passes half the stroke
// width, at its inflections, and where its curvature peaks inside a part
// that turns tighter than half the width.
#pragma once

#include <vector>

#include "host/svg/stroke_cubic.h"

namespace host::svg {

struct CubicPart {
    double t0 = 0;
    double t1 = 1;
    // 0: both sides are offset as they are. +1 or -1: the curve turns
    // toward its left (+1) or right (-1) side tighter than the half width
    // all along the part, so that side's offset runs backward and the
    // stroke's edge there follows the evolute.
    int fold = 0;
    // The part before this one ended short of t0 at a cusp (or a turn so
    // tight that the curve between stays within a fraction of the
    // tolerance of one point, cusp, there): the stroke turns around that
    // point as a round join does, on both sides.
    bool cuspBefore = false;
    Point cusp;
    double cuspTurn = 0;  // radians the tangent turns there, with its sign
};

// The parts of c stroked at half width halfWidth, within tolerance.
std::vector<CubicPart> SplitForStroke(const Cubic& c, double halfWidth, double tolerance);

}  // namespace host::svg
