// The lines of a path in the output file: a move, one segment (curve or
// straight line, by which control points lie on their anchors), the
// closing paint operator.
#pragma once

#include "export/geometry.h"

// The segment from p0 to p3 with control points p1 and p2: the points that
// differ from their anchors, then the operator, upper case for a segment
// that ends on a corner:
//   both controls off their anchors   x1 y1 x2 y2 x3 y3 C / c
//   only the first                    x1 y1 x3 y3 Y / y
//   only the second                   x2 y2 x3 y3 V / v
//   neither                           x3 y3 L / l
void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper);
// "x y " with up to four decimals each.
void WritePoint(FIX x, FIX y);
// "x y m".
void WriteMoveTo(FIX x, FIX y);
// "n" for a closed subpath, "N" for an open one.
void WritePaintOp(bool closed);
