// Elliptical arcs in SVG's endpoint form, as cubic segments.
#pragma once

#include "host/svg/geometry.h"

namespace host::svg {

struct ArcParameters {
    double rx = 0;
    double ry = 0;
    double rotation = 0;  // degrees, of the ellipse's x axis
    bool largeArc = false;
    bool sweep = false;   // true: the angle grows (clockwise with y down)
};

// The most pieces one arc is cut into, whatever the tolerance asks.
constexpr int ARC_MAX_PIECES = 4096;

// Appends the arc from the builder's current point to end, with SVG's rules:
// equal end points draw nothing, a zero radius draws a straight segment,
// negative radii count by their magnitude and radii too small to join the
// ends are scaled up until they just do. The arc is cut into pieces of at
// most 90 degrees, and into more when needed so that no point of a piece
// lies farther than tolerance from the ellipse (in the units of the
// points; see ArcPieceDeviation).
void AppendArc(OutlineBuilder* builder, const ArcParameters& arc, Point end, double tolerance);

// How far the cubic of one piece of a circle of radius 1 spanning angle
// radians (at most pi / 2), with its controls at 4/3 tan(angle / 4) along
// the tangents, lies from the circle at most: 2 sin^6(a/4) / (27 cos^2(a/4)).
// An ellipse's pieces lie within its larger radius times this.
double ArcPieceDeviation(double angle);

}  // namespace host::svg
