// How an element's outline is stroked: the stroke properties as the
// stroker takes them, and how they are read from an element.
#pragma once

#include <string>
#include <vector>

#include "host/svg/shapes.h"

namespace host::svg {

enum class LineJoin { Miter, MiterClip, Round, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
    double width = 1;            // user units; 0 strokes nothing
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    double miterLimit = 4;       // 1 or more
    std::vector<double> dashes;  // user units, an even count; empty: solid
    double dashOffset = 0;
    bool nonScaling = false;     // vector-effect: non-scaling-stroke
};

// The element's stroke properties on top of those it inherits (style, a
// copy of its parent's). vector-effect is not inherited: it is the
// element's own or off. Percentages are of viewportDiagonal (the
// viewport's diagonal over the square root of 2). Bad values keep the
// inherited one and are described in problems ("attribute stroke-width:
// ..."). "arcs" joins are drawn as miter joins.
void ApplyStrokeProperties(const AttributeLookup& attribute, double viewportDiagonal, StrokeStyle* style,
                           std::vector<std::string>* problems);

}  // namespace host::svg
