// Arcs, joins and caps.
#include "host/svg/stroke_joins.h"

#include <algorithm>
#include <numbers>

namespace host::svg {

double ArcError(double radius, double angle) {
    // The cubic meets the circle at its ends and middle; between, it runs
    // outside it by at most r 2 sin^6(a/4) / (27 cos^2(a/4)).
    double s = std::sin(std::fabs(angle) / 4), c = std::cos(angle / 4);
    return radius * 2 * s * s * s * s * s * s / (27 * c * c);
}

void ArcTo(Chain* chain, Point centre, double angle, double tolerance) {
    Point from = chain->End() - centre;
    double radius = Length(from);
    if (!(radius > 0) || angle == 0) return;
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / (std::numbers::pi / 2) - 1e-9)));
    while (pieces < 64 && ArcError(radius, angle / pieces) > tolerance) ++pieces;
    double step = angle / pieces;
    double handle = 4.0 / 3 * std::tan(step / 4);
    Point start = from;
    for (int i = 1; i <= pieces; ++i) {
        Point end = i == pieces ? Rotated(from, angle) : Rotated(from, step * i);
        chain->CubicTo(centre + start + handle * QuarterTurn(start), centre + end - handle * QuarterTurn(end),
                       centre + end);
        start = end;
    }
}

void OuterJoin(Chain* chain, Point at, Point before, Point after, double turn, double offset, LineJoin join,
               double limit, double tolerance) {
    Point from = at + offset * QuarterTurn(before);
    Point to = at + offset * QuarterTurn(after);
    chain->LineTo(from);
    if (join == LineJoin::Round) {
        ArcTo(chain, at, turn, tolerance);
        chain->LineTo(to);
        return;
    }
    if (join == LineJoin::Miter || join == LineJoin::MiterClip) {
        // The miter's length over the width is 1 / cos(turn / 2).
        double cosine = Dot(before, after);
        double halfCos = std::sqrt(std::max(0.0, (1 + cosine) / 2));
        double radius = std::fabs(offset);
        if (halfCos * limit >= 1 && halfCos > 0) {
            // Where the two edges meet: at + offset (n0 + n1) / (1 + n0.n1).
            Point tip = at + (offset / (1 + cosine)) * (QuarterTurn(before) + QuarterTurn(after));
            chain->LineTo(tip);
        } else if (join == LineJoin::MiterClip) {
            // The miter cut by the line across its axis at limit times the
            // half width from the point.
            Point axis = Unit(QuarterTurn(before) + QuarterTurn(after));
            if (axis == Point{0, 0}) axis = before;
            else if (offset < 0) axis = -axis;
            double reach = limit * radius;
            // Both edges run toward the tip: the one from the segment
            // before along before, the one to the segment after against
            // after.
            double forward = Dot(before, axis), backward = -Dot(after, axis);
            if (forward > 1e-12) chain->LineTo(from + ((reach - Dot(from - at, axis)) / forward) * before);
            if (backward > 1e-12) chain->LineTo(to - ((reach - Dot(to - at, axis)) / backward) * after);
        }
    }
    chain->LineTo(to);
}

void Cap(Chain* chain, Point at, Point direction, double halfWidth, LineCap cap, double tolerance) {
    Point side = halfWidth * QuarterTurn(direction);
    Point from = at + side, to = at - side;
    chain->LineTo(from);
    if (cap == LineCap::Square) {
        chain->LineTo(from + halfWidth * direction);
        chain->LineTo(to + halfWidth * direction);
    } else if (cap == LineCap::Round) {
        ArcTo(chain, at, -std::numbers::pi, tolerance);
    }
    chain->LineTo(to);
}

bool DotOutline(Point at, Point direction, double halfWidth, LineCap cap, double tolerance, Subpath* dot) {
    if (cap == LineCap::Butt || !(halfWidth > 0)) return false;
    if (direction == Point{0, 0}) direction = {1, 0};
    Point side = halfWidth * QuarterTurn(direction);
    Point ahead = halfWidth * direction;
    Chain chain(at + side - ahead);
    if (cap == LineCap::Round) {
        chain = Chain(at + side);
        ArcTo(&chain, at, -2 * std::numbers::pi, tolerance);
    } else {
        chain.LineTo(at + side + ahead);
        chain.LineTo(at - side + ahead);
        chain.LineTo(at - side - ahead);
    }
    *dot = chain.Closed();
    return true;
}

}  // namespace host::svg
