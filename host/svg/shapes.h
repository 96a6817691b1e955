// The basic shapes as SVG turns each into a path: rect (with rounded
// corners), circle, ellipse, line, polyline and polygon, each with its
// start point and direction.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/svg/geometry.h"

namespace host::svg {

// An element's attribute by name; no value when it has none.
using AttributeLookup = std::function<std::optional<std::string_view>(std::string_view name)>;

struct ShapeContext {
    double viewportWidth = 0;   // what percentages are of
    double viewportHeight = 0;
    double arcTolerance = 0;    // for the arcs of rounded corners and ellipses
};

bool IsShape(std::string_view element);

// The outline of a shape element (IsShape). What keeps it from being drawn
// as written (a negative size, a bad number, an odd count of coordinates)
// goes into *problems, one message each, naming the attribute.
Outline ShapeOutline(std::string_view element, const AttributeLookup& attribute, const ShapeContext& context,
                     std::vector<std::string>* problems);

// The shapes from numbers already in user units.
Outline RectOutline(double x, double y, double width, double height, double rx, double ry, double arcTolerance);
Outline EllipseOutline(double cx, double cy, double rx, double ry, double arcTolerance);
Outline PolylineOutline(const std::vector<Point>& points, bool closed);

// A points attribute: pairs of numbers. False, with the offset and the
// reason, at the first problem; *points holds the whole pairs before it.
bool ParsePoints(std::string_view text, std::vector<Point>* points, std::size_t* errorOffset, std::string* reason);

}  // namespace host::svg
