// Chains of segments.
#include "host/svg/stroke_chain.h"

#include <algorithm>
#include <cmath>

namespace host::svg {

namespace {

// Points this close (relative to their size) are one: the same point
// reached by two calculations.
bool Near(Point a, Point b) {
    // Only a sets the scale, and it is at least 1: near the origin the tolerance is 1e-9, at x =
    // 1000 it is 1e-6.
    double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
    return std::fabs(a.x - b.x) <= 1e-9 * scale && std::fabs(a.y - b.y) <= 1e-9 * scale;
}

}  // namespace

void Chain::LineTo(Point p) {
    if (Near(p, end_)) return;
    segments_.push_back(Segment{end_, p, p, true});
    end_ = p;
}

void Chain::CubicTo(Point c1, Point c2, Point p) {
    // Exact, and the controls count too: a cubic that returns to its own start may still be a loop
    // and has to stay.
    if (p == end_ && c1 == end_ && c2 == end_) return;
    segments_.push_back(Segment{c1, c2, p, false});
    end_ = p;
}

void Chain::Append(const Chain& other) {
    LineTo(other.start_);
    for (const Segment& segment : other.segments_) {
        segments_.push_back(segment);
        end_ = segment.end;
    }
}

Chain Chain::Reversed() const {
    Chain reversed(end_);
    for (std::size_t i = segments_.size(); i-- > 0;) {
        const Segment& segment = segments_[i];
        // A segment stores its end but not its start, which is the previous segment's end or, for
        // the first, the chain's start. Walking backwards, that point becomes the new end, and a
        // cubic's controls change places.
        Point from = i == 0 ? start_ : segments_[i - 1].end;
        if (segment.straight) reversed.LineTo(from);
        else reversed.CubicTo(segment.control2, segment.control1, from);
    }
    return reversed;
}

Subpath Chain::Closed() const {
    Subpath subpath{start_, segments_, true};
    if (!Near(end_, start_)) subpath.segments.push_back(Segment{end_, start_, start_, true});
    return subpath;
}

}  // namespace host::svg
