// Areas for clipping: intersection and union of filled outlines, and the
// pieces of lines that lie inside an area, with curves kept as curves
// (lib2geom's path intersection graph does the boolean operations).
//
// An area outline is a set of closed subpaths whose boundaries do not cross
// and whose directions alternate with their depth (an outer boundary one
// way, a hole in it the other), so that the nonzero and the even-odd rules
// paint the same with it. Every result here is one; AreaOf makes one from
// any filled outline.
#pragma once

#include <optional>

#include "host/svg/geometry.h"

namespace host::svg {

struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
};

bool Inside(const Bounds& inner, const Bounds& outer);
bool Disjoint(const Bounds& a, const Bounds& b);

// The exact bounds of an outline's curves (not of their control points);
// none when it has no segment.
std::optional<Bounds> BoundsOf(const Outline& outline);

// The area the outline fills under the even-odd or the nonzero rule. Open
// subpaths are closed, as a fill closes them. Where the area of subpaths of
// the nonzero rule that cross one another cannot be worked out from their
// pieces, it is taken as the union of what each one fills.
Outline AreaOf(const Outline& outline, bool evenOdd);

// Whether the outline is one rectangle with sides along the axes, and which
// (its bounds): corners that miss its sides by no more than a billionth of
// its size, as rounding in a transform leaves them, still make one.
std::optional<Bounds> RectangleOf(const Outline& outline);

// The outline of a rectangle, as an area outline.
Outline RectangleArea(const Bounds& bounds);

// Boolean operations on two area outlines. False when the library could
// not work them out (the result is then empty).
bool IntersectAreas(const Outline& a, const Outline& b, Outline* result);
bool UniteAreas(const Outline& a, const Outline& b, Outline* result);

// The pieces of the lines (the subpaths of a centre line, open or closed)
// that lie inside the area: each subpath is cut where it crosses the
// area's boundary. A closed subpath that is cut becomes open pieces; one
// that lies wholly inside stays as it is.
bool CutLines(const Outline& lines, const Outline& area, Outline* result);

}  // namespace host::svg
