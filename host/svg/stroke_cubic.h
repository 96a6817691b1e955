// Plane vectors and cubic Bezier pieces for the stroker: evaluation,
// derivatives, curvature, and pieces cut from a cubic.
#pragma once

#include <cmath>

#include "host/svg/geometry.h"

namespace host::svg {

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator-(Point a) { return {-a.x, -a.y}; }
inline Point operator*(double s, Point a) { return {s * a.x, s * a.y}; }
inline double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double Length(Point a) { return std::hypot(a.x, a.y); }
inline double Distance(Point a, Point b) { return Length(a - b); }
// A quarter turn in the direction that takes the x axis onto the y axis:
// the normal on the left of a direction, as "left" is used throughout the
// stroker.
inline Point QuarterTurn(Point a) { return {-a.y, a.x}; }
// The vector of length 1 in a's direction; zero for a zero vector.
Point Unit(Point a);
// a turned by angle (radians, the x axis toward the y axis).
Point Rotated(Point a, double angle);

struct Cubic {
    Point p0, p1, p2, p3;
};

Cubic AsCubic(Point start, const Segment& segment);
Point At(const Cubic& c, double t);
Point Velocity(const Cubic& c, double t);      // first derivative
Point Acceleration(const Cubic& c, double t);  // second derivative
// Signed curvature: positive where the curve turns toward its left normal.
// Infinite or not a number where the velocity vanishes.
double Curvature(const Cubic& c, double t);
// The piece between t0 and t1 (t0 < t1), itself a cubic from 0 to 1.
Cubic Piece(const Cubic& c, double t0, double t1);
// The unit tangent at t. At an end where control points coincide, the
// direction toward the first distinct one; inside, where the velocity
// vanishes, the direction of the motion just after t. Zero only when the
// whole cubic is one point.
Point Tangent(const Cubic& c, double t);
// The largest distance between any two of the control points: a bound on
// the size of the piece.
double Extent(const Cubic& c);

}  // namespace host::svg
