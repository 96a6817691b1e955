// Outlines as the importer holds them: subpaths of straight and cubic
// segments in some user space, and the affine matrices between spaces.
#pragma once

#include <cstddef>
#include <vector>

namespace host::svg {

struct Point {
    double x = 0;
    double y = 0;
};

inline bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// x' = a x + c y + e, y' = b x + d y + f (the order of an SVG matrix()).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Point Apply(const Matrix& m, Point p);
// The matrix that applies inner first, then outer.
Matrix Multiply(const Matrix& outer, const Matrix& inner);
Matrix Translation(double x, double y);
Matrix Scaling(double x, double y);
// The largest factor by which the matrix stretches a length (its 2 x 2
// part's largest singular value).
double StretchOf(const Matrix& m);

// A segment from the end of the one before (or its subpath's start). A
// straight one keeps its ends as control points, so that a matrix maps
// every segment the same way.
struct Segment {
    Point control1;
    Point control2;
    Point end;
    bool straight = false;
};

struct Subpath {
    Point start;
    std::vector<Segment> segments;
    bool closed = false;
};

using Outline = std::vector<Subpath>;

void TransformOutline(const Matrix& m, Outline* outline);

// A subpath that is one point ("M x y Z"): it fills nothing.
inline bool PointSubpath(const Subpath& subpath) { return subpath.segments.empty(); }
// The outline without its point subpaths, for a fill.
Outline WithoutPoints(Outline outline);
std::size_t SegmentCount(const Outline& outline);

// Builds an outline command by command with SVG's notion of the current
// point: a segment without a subpath starts one at the current point, and
// closing a subpath brings the current point back to its start.
class OutlineBuilder {
public:
    void MoveTo(Point p);
    void LineTo(Point p);
    void CubicTo(Point c1, Point c2, Point p);
    void Close();

    Point Current() const { return current_; }
    // At most limit segments are kept; Full tells that more were given.
    void LimitSegments(std::size_t limit) { limit_ = limit; }
    bool Full() const { return full_; }
    // A subpath without a segment is left out, unless it was closed
    // ("M x y Z"): that one is a point, which a stroke's caps paint as a
    // dot, and which fills nothing (PointSubpath tells it).
    Outline Take();

private:
    Subpath* Open();
    bool Room();

    Outline outline_;
    Point current_;
    bool open_ = false;  // the last subpath takes more segments
    std::size_t limit_ = static_cast<std::size_t>(-1);
    std::size_t count_ = 0;
    bool full_ = false;
};

}  // namespace host::svg
