// From segments to knots.
#include "host/svg/knots.h"

#include <cmath>

namespace host::svg {

namespace {

constexpr double SMOOTH_TOLERANCE = 1e-9;

Point Difference(Point to, Point from) { return {to.x - from.x, to.y - from.y}; }

bool IsZero(Point d) { return d.x == 0 && d.y == 0; }

// The direction in which a segment from start arrives at its end: from its
// second control, else its first, else its start.
Point ArrivingDirection(Point start, const Segment& segment) {
    Point d = Difference(segment.end, segment.control2);
    if (IsZero(d)) d = Difference(segment.end, segment.control1);
    if (IsZero(d)) d = Difference(segment.end, start);
    return d;
}

// The direction in which it leaves its start: toward its first control,
// else its second, else its end.
Point LeavingDirection(Point start, const Segment& segment) {
    Point d = Difference(segment.control1, start);
    if (IsZero(d)) d = Difference(segment.control2, start);
    if (IsZero(d)) d = Difference(segment.end, start);
    return d;
}

std::optional<PixelPoint> Control(Point control, Point anchor) {
    if (control == anchor) return std::nullopt;
    return PixelPoint{control.x, control.y};
}

}  // namespace

bool IsSmoothJoin(Point arriving, Point leaving) {
    // |cross| <= tolerance x |arriving| x |leaving|, squared on both sides
    // so that no square root is taken.
    double squares = (arriving.x * arriving.x + arriving.y * arriving.y) * (leaving.x * leaving.x + leaving.y * leaving.y);
    if (!(squares > 0) || !std::isfinite(squares)) return false;
    double cross = arriving.x * leaving.y - arriving.y * leaving.x;
    double dot = arriving.x * leaving.x + arriving.y * leaving.y;
    return dot > 0 && cross * cross <= SMOOTH_TOLERANCE * SMOOTH_TOLERANCE * squares;
}

SubpathDescription SubpathKnots(const Subpath& subpath) {
    const std::vector<Segment>& segments = subpath.segments;
    const std::size_t n = segments.size();
    SubpathDescription knots;
    knots.closed = subpath.closed;
    if (n == 0) {
        knots.knots.push_back(KnotDescription{{subpath.start.x, subpath.start.y}, {}, {}, false});
        return knots;
    }
    // The anchor of each segment's start: the subpath's start, then each
    // segment's end.
    auto startOf = [&](std::size_t i) { return i == 0 ? subpath.start : segments[i - 1].end; };
    Point last = segments[n - 1].end;
    bool joined = subpath.closed &&
                  std::hypot(last.x - subpath.start.x, last.y - subpath.start.y) <= KNOT_JOIN_DISTANCE;
    // Knot i sits where segment i starts; the knot after the last segment
    // is its own knot unless the subpath closes onto its start.
    const std::size_t count = joined ? n : n + 1;
    knots.knots.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Point anchor = startOf(i);
        KnotDescription knot;
        knot.anchor = {anchor.x, anchor.y};
        // The segment arriving here and the one leaving, where there are.
        const Segment* before = i > 0 ? &segments[i - 1] : joined ? &segments[n - 1] : nullptr;
        const Segment* after = i < n ? &segments[i] : nullptr;
        if (before != nullptr) knot.in = Control(before->control2, anchor);
        if (after != nullptr) knot.out = Control(after->control1, anchor);
        Point arriving{}, leaving{};
        bool hasArriving = false, hasLeaving = false;
        if (before != nullptr) {
            arriving = ArrivingDirection(i > 0 ? startOf(i - 1) : startOf(n - 1), *before);
            hasArriving = true;
        } else if (subpath.closed) {
            // The straight closing segment from the last knot.
            arriving = Difference(anchor, last);
            hasArriving = true;
        }
        if (after != nullptr) {
            leaving = LeavingDirection(anchor, *after);
            hasLeaving = true;
        } else if (subpath.closed) {
            leaving = Difference(subpath.start, anchor);
            hasLeaving = true;
        }
        knot.smooth = hasArriving && hasLeaving && IsSmoothJoin(arriving, leaving);
        knots.knots.push_back(knot);
    }
    return knots;
}

}  // namespace host::svg
