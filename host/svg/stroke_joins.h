// The parts of a stroke's edge around one point: arcs of circles, the
// joins on the outer side of a turn, and the caps at the ends of open
// subpaths and of dashes of length zero.
#pragma once

#include "host/svg/stroke_chain.h"
#include "host/svg/stroke_cubic.h"
#include "host/svg/stroke_style.h"

namespace host::svg {

// An arc around centre from where the chain ends, turning by angle
// (radians, positive from the x axis toward the y axis), as cubics each
// turning a quarter circle or less and within tolerance of the circle.
void ArcTo(Chain* chain, Point centre, double angle, double tolerance);

// The largest distance between a circle of the radius and the cubic that
// stands for an arc of it turning by angle (a quarter circle or less),
// with handles 4/3 tan(angle / 4) of the radius long.
double ArcError(double radius, double angle);

// The join on the outer side of a turn at point at, from the tangent
// before to the tangent after (unit vectors) turning by turn radians: from
// at + offset * left(before) to at + offset * left(after), where offset is
// the half width with the sign of the outer side (positive: the left).
// Miter joins longer than limit times the width are bevelled, miter-clip
// joins cut square to their axis there.
void OuterJoin(Chain* chain, Point at, Point before, Point after, double turn, double offset, LineJoin join,
               double limit, double tolerance);

// The cap at the end at of an open subpath leaving in direction (a unit
// vector, outward): from at + halfWidth * left(direction) around the end
// to at - halfWidth * left(direction), clockwise as the stroker's outlines
// run (the x axis away from the y axis).
void Cap(Chain* chain, Point at, Point direction, double halfWidth, LineCap cap, double tolerance);

// A dash of length zero: a circle for round caps, a square along the
// direction for square caps, nothing for butt caps. False for nothing.
bool DotOutline(Point at, Point direction, double halfWidth, LineCap cap, double tolerance, Subpath* dot);

}  // namespace host::svg
