// Matrices and the outline builder.
#include "host/svg/geometry.h"

#include <cmath>
#include <utility>

namespace host::svg {

Point Apply(const Matrix& m, Point p) { return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f}; }

// Applying the result to a point equals applying inner, then outer, so inner's translation also
// passes through outer's 2 x 2 part. The order matters: Scaling(2, 2) over Translation(3, 0) gives
// e = 6, the other way round e = 3.
Matrix Multiply(const Matrix& outer, const Matrix& inner) {
    return {outer.a * inner.a + outer.c * inner.b,        outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,        outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.e + outer.c * inner.f + outer.e, outer.b * inner.e + outer.d * inner.f + outer.f};
}

Matrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

Matrix Scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }

double StretchOf(const Matrix& m) {
    // The largest singular value of [a c; b d]: the square root of the
    // largest eigenvalue of its product with its transpose.
    double p = m.a * m.a + m.b * m.b;
    double q = m.a * m.c + m.b * m.d;
    double r = m.c * m.c + m.d * m.d;
    double half = (p + r) / 2;
    // Half the distance between the two eigenvalues, so half + spread is the larger. Scaling(3, 2)
    // has p = 9, q = 0, r = 4: half 6.5, spread 2.5, and the root of 9 is 3.
    double spread = std::sqrt((p - r) * (p - r) / 4 + q * q);
    return std::sqrt(half + spread);
}

void TransformOutline(const Matrix& m, Outline* outline) {
    // The identity, which most drawings without a view box have, moves nothing.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0) return;
    // An affine map of a cubic is the cubic of its mapped control points, so the curves stay
    // exact.
    for (Subpath& subpath : *outline) {
        subpath.start = Apply(m, subpath.start);
        for (Segment& segment : subpath.segments) {
            segment.control1 = Apply(m, segment.control1);
            segment.control2 = Apply(m, segment.control2);
            segment.end = Apply(m, segment.end);
        }
    }
}

Outline WithoutPoints(Outline outline) {
    std::erase_if(outline, PointSubpath);
    return outline;
}

std::size_t SegmentCount(const Outline& outline) {
    std::size_t count = 0;
    for (const Subpath& subpath : outline) count += subpath.segments.size();
    return count;
}

// Gives the subpath that takes the next segment, starting one at the current point if none is
// open. An unclosed subpath without segments, left by an earlier MoveTo, is dropped first, so
// moves in a row leave only the last. The pointer holds only until outline_ next changes.
Subpath* OutlineBuilder::Open() {
    if (!open_) {
        if (!outline_.empty() && outline_.back().segments.empty() && !outline_.back().closed) outline_.pop_back();
        outline_.push_back(Subpath{current_, {}, false});
        open_ = true;
    }
    return &outline_.back();
}

void OutlineBuilder::MoveTo(Point p) {
    // Cleared first, or Open would hand back the subpath before instead of starting one at p.
    open_ = false;
    current_ = p;
    Open();
}

bool OutlineBuilder::Room() {
    // The count runs over all subpaths, and neither Close nor Take resets it. Exactly limit_
    // segments do not make the builder full; the first one refused does.
    if (count_ >= limit_) {
        full_ = true;
        return false;
    }
    ++count_;
    return true;
}

void OutlineBuilder::LineTo(Point p) {
    // A refused segment leaves the current point and the outline as they were.
    if (!Room()) return;
    Open()->segments.push_back(Segment{current_, p, p, true});
    current_ = p;
}

void OutlineBuilder::CubicTo(Point c1, Point c2, Point p) {
    if (!Room()) return;
    Open()->segments.push_back(Segment{c1, c2, p, false});
    current_ = p;
}

void OutlineBuilder::Close() {
    // A second Close in a row does nothing. Right after a MoveTo the subpath is open without
    // segments, and closing it is what makes Open and Take keep it as a point.
    if (!open_) return;
    Subpath& subpath = outline_.back();
    subpath.closed = true;
    current_ = subpath.start;
    open_ = false;
}

Outline OutlineBuilder::Take() {
    if (!outline_.empty() && outline_.back().segments.empty() && !outline_.back().closed) outline_.pop_back();
    open_ = false;
    return std::exchange(outline_, {});
}

}  // namespace host::svg
