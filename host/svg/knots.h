// Outlines as the host's knots: a knot per segment end, its in and out
// controls from the segments on either side, smooth where the curve goes
// on in the same direction.
#pragma once

#include "host/document/document_description.h"
#include "host/svg/geometry.h"

namespace host::svg {

// A closed subpath whose last segment ends within this many pixels of its
// start ends there: that end and the start are one knot.
constexpr double KNOT_JOIN_DISTANCE = 1e-9;

// One subpath in document pixels. A closed one closes with its last
// segment, or with a straight one from its last knot back to its first;
// an open one has a knot at each end with no control outside it. in and
// out are set only where they differ from the anchor.
SubpathDescription SubpathKnots(const Subpath& subpath);

// Whether the curve leaves a knot in the direction it arrives: the two
// tangents collinear and pointing the same way (to a relative 1e-9). A
// zero tangent is a corner.
bool IsSmoothJoin(Point arriving, Point leaving);

}  // namespace host::svg
