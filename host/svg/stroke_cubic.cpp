// Cubic pieces: de Casteljau's construction and its derivatives.
#include "host/svg/stroke_cubic.h"

#include <algorithm>

namespace host::svg {

namespace {

Point Lerp(Point a, Point b, double t) { return a + t * (b - a); }

}  // namespace

Point Unit(Point a) {
    double length = Length(a);
    if (!(length > 0) || !std::isfinite(length)) return {0, 0};
    return (1 / length) * a;
}

Point Rotated(Point a, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}

Cubic AsCubic(Point start, const Segment& segment) {
    if (segment.straight) {
        // A third and two thirds of the way: the line at uniform speed.
        return {start, Lerp(start, segment.end, 1.0 / 3), Lerp(start, segment.end, 2.0 / 3), segment.end};
    }
    return {start, segment.control1, segment.control2, segment.end};
}

Point At(const Cubic& c, double t) {
    double s = 1 - t;
    return (s * s * s) * c.p0 + (3 * s * s * t) * c.p1 + (3 * s * t * t) * c.p2 + (t * t * t) * c.p3;
}

Point Velocity(const Cubic& c, double t) {
    double s = 1 - t;
    return (3 * s * s) * (c.p1 - c.p0) + (6 * s * t) * (c.p2 - c.p1) + (3 * t * t) * (c.p3 - c.p2);
}

Point Acceleration(const Cubic& c, double t) {
    Point a = c.p2 - 2 * c.p1 + c.p0;
    Point b = c.p3 - 2 * c.p2 + c.p1;
    return (6 * (1 - t)) * a + (6 * t) * b;
}

double Curvature(const Cubic& c, double t) {
    Point v = Velocity(c, t);
    double speed = Length(v);
    return Cross(v, Acceleration(c, t)) / (speed * speed * speed);
}

Cubic Piece(const Cubic& c, double t0, double t1) {
    // The part after t0, then the first (t1 - t0) / (1 - t0) of that part.
    Cubic after = c;
    if (t0 > 0) {
        Point a = Lerp(c.p0, c.p1, t0), b = Lerp(c.p1, c.p2, t0), d = Lerp(c.p2, c.p3, t0);
        Point e = Lerp(a, b, t0), f = Lerp(b, d, t0);
        after = {Lerp(e, f, t0), f, d, c.p3};
    }
    if (t1 >= 1) return after;
    double u = t0 >= 1 ? 0 : (t1 - t0) / (1 - t0);
    Point a = Lerp(after.p0, after.p1, u), b = Lerp(after.p1, after.p2, u), d = Lerp(after.p2, after.p3, u);
    Point e = Lerp(a, b, u), f = Lerp(b, d, u);
    Cubic piece{after.p0, a, e, Lerp(e, f, u)};
    // The ends exactly where the whole cubic has them.
    if (t0 <= 0) piece.p0 = c.p0;
    if (t1 >= 1) piece.p3 = c.p3;
    return piece;
}

Point Tangent(const Cubic& c, double t) {
    if (t <= 0) {
        for (Point p : {c.p1, c.p2, c.p3}) {
            if (!(p == c.p0)) return Unit(p - c.p0);
        }
        return {0, 0};
    }
    if (t >= 1) {
        for (Point p : {c.p2, c.p1, c.p0}) {
            if (!(p == c.p3)) return Unit(c.p3 - p);
        }
        return {0, 0};
    }
    Point v = Velocity(c, t);
    double scale = Extent(c);
    if (Length(v) > 1e-12 * scale) return Unit(v);
    // The velocity vanishes: just after t the curve moves along its
    // acceleration (or, where that vanishes too, its third derivative).
    Point a = Acceleration(c, t);
    if (Length(a) <= 1e-12 * scale) a = (c.p3 - c.p0) + 3 * (c.p1 - c.p2);
    return Unit(a);
}

double Extent(const Cubic& c) {
    const Point points[] = {c.p0, c.p1, c.p2, c.p3};
    double extent = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) extent = std::max(extent, Distance(points[i], points[j]));
    }
    return extent;
}

}  // namespace host::svg
