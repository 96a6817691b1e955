// The lines of a path in the output file: a move, one segment (curve or
// straight line, by which control points lie on their anchors), the
// closing paint operator. The segment line is inline too, so that the walk
// writes the segments of a subpath one after another with no call between.
#pragma once

#include "export/geometry.h"
#include "export/line_emitter.h"

// x and y, each with up to four decimals and followed by a blank.
[[gnu::always_inline]] inline void AppendPoint(OutputLine* line, FIX x, FIX y) {
    AppendFixed(line, x, 4);
    AppendBlank(line);
    AppendFixed(line, y, 4);
    AppendBlank(line);
}

// The segment from p0 to p3 with control points p1 and p2: the points that
// differ from their anchors, then the operator, upper case for a segment
// that ends on a corner:
//   both controls off their anchors   x1 y1 x2 y2 x3 y3 C / c
//   only the first                    x1 y1 x3 y3 Y / y
//   only the second                   x2 y2 x3 y3 V / v
//   neither                           x3 y3 L / l
[[gnu::always_inline]] inline void PutCurveLine(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3,
                                                bool upper) {
    const bool first = !(p1.x == p0.x && p1.y == p0.y);
    const bool second = !(p2.x == p3.x && p2.y == p3.y);
    OutputLine line = StartLine();
    if (first) AppendPoint(&line, p1.x, p1.y);
    if (second) AppendPoint(&line, p2.x, p2.y);
    AppendPoint(&line, p3.x, p3.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!upper) op = static_cast<char>(op + 32);
    AppendChar(&line, op);
    EndLine(line);
}

// PutCurveLine, called.
void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper);
// "x y " with up to four decimals each.
void WritePoint(FIX x, FIX y);
// "x y m".
void WriteMoveTo(FIX x, FIX y);
// "n" for a closed subpath, "N" for an open one.
void WritePaintOp(bool closed);
