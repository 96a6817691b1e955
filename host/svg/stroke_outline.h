// The outline of a stroke: the area a stroke paints, as closed subpaths
// that paint exactly that area when filled with the nonzero rule.
//
// The area is the one SVG gives: the line across the path, a width long
// and centred on it, swept along each segment; the joins on the outer side
// of each turn between segments; the caps at the ends of open subpaths and
// of dashes. Each subpath's stroke is one closed subpath (two for a closed
// one: its left and right edges) that runs along the left edge and back
// along the right. On the inner side of a turn the edge runs through the
// point of the turn itself, and where the path turns tighter than half the
// width the edge follows the evolute, so that every part of the sweep is
// wound the same way and nothing between two segments is left out. Offset
// segments and arcs are cubics within the tolerance of the true curves.
#pragma once

#include <string>

#include "host/svg/geometry.h"
#include "host/svg/stroke_style.h"

namespace host::svg {

// How far the outline may stray from the true edge of the stroke, in
// document pixels.
constexpr double STROKE_TOLERANCE = 0.01;

// A subpath of the outline has at most this many segments (a host path's
// subpath holds at most 2519 knots): a longer stroke is made of several,
// which together paint the same area.
constexpr std::size_t STROKE_MAX_SUBPATH_SEGMENTS = 2400;

// A stroke of more dashes than this is drawn solid.
constexpr std::size_t STROKE_MAX_DASHES = 100000;

struct StrokedOutline {
    Outline outline;   // closed subpaths
    std::string note;  // not empty: what was drawn other than asked, and how
};

// The stroke of path in its own space: the style's lengths are in that
// space, and so is the tolerance. The transform and vector-effect are not
// looked at.
StrokedOutline StrokeOutlineInPlace(const Outline& path, const StrokeStyle& style, double tolerance);

// The stroke of path (in user space) of an element whose user space maps
// to document pixels by ctm, in document pixels, within tolerance (in
// pixels) of the true outline. The stroke is made in user space and then
// mapped, so that a scale that differs across the axes gives the uneven
// stroke it should; with vector-effect non-scaling-stroke it is made in
// document pixels from the mapped path.
StrokedOutline StrokeOutline(const Outline& path, const StrokeStyle& style, const Matrix& ctm, double tolerance);

}  // namespace host::svg
