// The properties that give an element its geometry in CSS (x, y, width,
// height, r, rx, ry, cx, cy, d), and the CSS values that place things in
// a box: positions ("center", "left 10px", "25% 3px"), transform-origin
// and transform-box, and the path() function.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/svg/css_syntax.h"
#include "host/svg/geometry.h"

namespace host::svg {

// Whether the property gives this element's geometry, and so is taken from
// style sheets and style attributes as well as from the attribute of its
// name: x, y, width and height of rect, svg, symbol and use; rx and ry of
// rect and ellipse; cx and cy of circle and ellipse; r of circle; d of path.
bool IsGeometryProperty(std::string_view element, std::string_view property);

// A declared value of a geometry property as the attribute would hold it:
// "auto" is no value (a rect's width and height then count as 0, its rx and
// ry follow each other); d's path("...") is its path data and "none" no
// path data. False, with the reason, for what is none of these.
bool GeometryFromCss(std::string_view property, std::string_view value, std::optional<std::string>* attribute,
                     std::string* reason);

// The words of a CSS value: its tokens without white space.
std::vector<CssToken> CssWords(std::string_view text);

// A rectangle in user units: the box percentages and keywords refer to.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

// A position of one, two or four words (keywords left, center, right, top,
// bottom; lengths and percentages of the box's sides; "right 10px bottom
// 5px" counts from the far sides), in user units, the box's corner
// included. False, with the reason, for anything else.
bool ParsePosition(const std::vector<CssToken>& words, const Box& box, Point* at, std::string* reason);

// One length or percentage word (a unitless number too) in user units,
// a percentage taken of reference. None when it is no length.
std::optional<double> CssLength(const CssToken& word, double reference);

// The box transform-box names: view-box (the viewport, the default),
// fill-box (the bounding box) or stroke-box (the bounding box and the
// stroke); content-box is fill-box and border-box stroke-box.
enum class TransformBox { ViewBox, FillBox, StrokeBox };
std::optional<TransformBox> ParseTransformBox(std::string_view value);

// transform-origin: a position of one or two words in the box; a third word,
// a z offset, must be 0. False, with the reason, otherwise.
bool ParseTransformOrigin(std::string_view value, const Box& box, Point* origin, std::string* reason);

// path() as CSS writes it: an optional fill rule ("evenodd, " or
// "nonzero, ") and a string of path data.
bool ParsePathFunction(const std::vector<CssToken>& arguments, std::string* data, bool* evenOdd);

}  // namespace host::svg
