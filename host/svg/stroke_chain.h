// A run of the stroke's boundary as the stroker builds it: segments one
// after another from a start point.
#pragma once

#include <vector>

#include "host/svg/geometry.h"

namespace host::svg {

class Chain {
public:
    explicit Chain(Point start) : start_(start), end_(start) {}

    Point Start() const { return start_; }
    Point End() const { return end_; }
    const std::vector<Segment>& Segments() const { return segments_; }

    // A line to p; nothing when p is where the chain ends (to a billionth
    // of its size).
    void LineTo(Point p);
    void CubicTo(Point c1, Point c2, Point p);
    // A line to other's start (where it is elsewhere), then its segments.
    void Append(const Chain& other);
    // The same segments from the end back to the start.
    Chain Reversed() const;
    // A closed subpath of the chain: back to its start with a line where
    // it ends elsewhere (as LineTo tells).
    Subpath Closed() const;

private:
    Point start_;
    Point end_;
    std::vector<Segment> segments_;
};

}  // namespace host::svg
