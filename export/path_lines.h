// The lines of a path in the output file: a move, one segment (curve or
// straight line, by which control points lie on their anchors), the
// closing paint operator. The move and segment lines are path numbers,
// queued (line_queue.h) and inline, so that the walk queues the lines of a
// subpath one after another with no call between; the paint operator is a
// text (write_primitives.h).
#pragma once

#include "export/geometry.h"
#include "export/line_queue.h"

// The segment from p0 to p3 with control points p1 and p2: the points that
// differ from their anchors, then the operator, upper case for a segment
// that ends on a corner:
//   both controls off their anchors   x1 y1 x2 y2 x3 y3 C / c
//   only the first                    x1 y1 x3 y3 Y / y
//   only the second                   x2 y2 x3 y3 V / v
//   neither                           x3 y3 L / l
// queued at end; returns the queue's new end. The points of every form are
// put in the queue's next slots, and the end moves past those that the form
// keeps, so the form takes no branch.
[[gnu::always_inline]] inline QueuedNumber* QueueCurveLine(QueuedNumber* end, OutputPoint p0, OutputPoint p1,
                                                           OutputPoint p2, OutputPoint p3, bool upper) {
    const bool first = !(p1.x == p0.x && p1.y == p0.y);
    const bool second = !(p2.x == p3.x && p2.y == p3.y);
    // The operators by case, then by which controls are off their anchors.
    static constexpr BYTE OPERATORS[2][4] = {{'l', 'v', 'y', 'c'}, {'L', 'V', 'Y', 'C'}};
    const BYTE op = OPERATORS[upper][2 * first + second];
    PutQueuedPoint(end, p1.x, p1.y);
    end += 2 * static_cast<int>(first);
    PutQueuedPoint(end, p2.x, p2.y);
    end += 2 * static_cast<int>(second);
    PutQueuedLastPoint(end, p3.x, p3.y, op);
    return end + 2;
}

// "x y m", queued at end; returns the queue's new end.
inline QueuedNumber* QueueMoveLine(QueuedNumber* end, OutputPoint p) {
    PutQueuedLastPoint(end, p.x, p.y, 'm');
    return end + 2;
}

// "n" for a closed subpath, "N" for an open one.
void WritePaintOp(bool closed);
