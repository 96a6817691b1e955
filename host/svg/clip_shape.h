// Clips written as CSS shapes: clip-path: circle(), ellipse(), inset(),
// polygon() or path(), each laid out in a reference box (the element's
// bounding box unless a box keyword says otherwise), or a box keyword
// alone, which clips to that box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/svg/css_geometry.h"
#include "host/svg/geometry.h"

namespace host::svg {

// The reference box. An SVG element has no CSS layout box, so
// content-box, padding-box, border-box and margin-box all stand for its
// bounding box, fill-box; stroke-box adds the stroke, view-box is the
// viewport in user units from the user space's origin.
enum class ClipBox { FillBox, StrokeBox, ViewBox };

struct ClipShape {
    std::string function;             // circle, ellipse, inset, polygon, path; empty: the box alone
    std::vector<CssToken> arguments;  // the words between the parentheses
    ClipBox box = ClipBox::FillBox;
};

// A clip-path value that is a shape, a box keyword or both (in either
// order). False, with the reason, for anything else; *unknownShape then
// names a shape function that is not read (rect(), xywh(), ...).
bool ParseClipShape(std::string_view value, ClipShape* shape, std::string* reason, std::string* unknownShape);

// The area the shape clips to, in the units of the box (the user space of
// the element it clips), curves within tolerance of their arcs. False,
// with the reason, when the arguments are not the shape's.
bool ClipShapeArea(const ClipShape& shape, const Box& box, double tolerance, Outline* area, std::string* reason);

}  // namespace host::svg
