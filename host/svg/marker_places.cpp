// Vertices and their directions.
#include "host/svg/marker_places.h"

#include <cmath>
#include <numbers>

#include "host/svg/number_scan.h"

namespace host::svg {

namespace {

Point Difference(Point to, Point from) { return {to.x - from.x, to.y - from.y}; }

bool IsZero(Point d) { return d.x == 0 && d.y == 0; }

// The direction a segment from start leaves in: toward its first control,
// else its second, else its end (zero for a segment of no length).
Point Leaving(Point start, const Segment& segment) {
    Point d = Difference(segment.control1, start);
    if (IsZero(d)) d = Difference(segment.control2, start);
    if (IsZero(d)) d = Difference(segment.end, start);
    return d;
}

// The direction it arrives in at its end.
Point Arriving(Point start, const Segment& segment) {
    Point d = Difference(segment.end, segment.control2);
    if (IsZero(d)) d = Difference(segment.end, segment.control1);
    if (IsZero(d)) d = Difference(segment.end, start);
    return d;
}

double Degrees(Point d) { return std::atan2(d.y, d.x) * 180 / std::numbers::pi; }

// Half way between the two directions, the short way round.
double Bisector(double in, double out) {
    if (out - in > 180) in += 360;
    if (in - out > 180) out += 360;
    return std::remainder((in + out) / 2, 360);
}

// A subpath's segments as (start, segment) pairs, its closing line added.
struct Piece {
    Point start;
    Segment segment;
};

}  // namespace

std::vector<MarkerPlace> MarkerPlaces(const Outline& outline) {
    std::vector<MarkerPlace> places;
    for (const Subpath& subpath : outline) {
        std::vector<Piece> pieces;
        Point from = subpath.start;
        for (const Segment& segment : subpath.segments) {
            pieces.push_back(Piece{from, segment});
            from = segment.end;
        }
        if (subpath.closed && !(from == subpath.start)) {
            pieces.push_back(Piece{from, Segment{from, subpath.start, subpath.start, true}});
        }
        const std::size_t n = pieces.size();
        // Each piece's directions; one of no length borrows from its
        // neighbours, the one before first.
        std::vector<Point> leaving(n), arriving(n);
        for (std::size_t i = 0; i < n; ++i) {
            leaving[i] = Leaving(pieces[i].start, pieces[i].segment);
            arriving[i] = Arriving(pieces[i].start, pieces[i].segment);
        }
        for (std::size_t i = 1; i < n; ++i) {
            if (IsZero(leaving[i])) leaving[i] = arriving[i] = arriving[i - 1];
        }
        for (std::size_t i = n; i-- > 1;) {
            if (IsZero(leaving[i - 1])) leaving[i - 1] = arriving[i - 1] = leaving[i];
        }
        // Vertex v stands at the start of piece v, the last one at the end
        // of the last piece.
        for (std::size_t v = 0; v <= n; ++v) {
            MarkerPlace place;
            place.at = v < n ? pieces[v].start : (n > 0 ? pieces[n - 1].segment.end : subpath.start);
            if (n == 0) {
                place.angle = 0;
            } else if (v == 0 || v == n) {
                if (subpath.closed) {
                    place.angle = Bisector(Degrees(arriving[n - 1]), Degrees(leaving[0]));
                } else {
                    place.angle = v == 0 ? Degrees(leaving[0]) : Degrees(arriving[n - 1]);
                }
            } else {
                place.angle = Bisector(Degrees(arriving[v - 1]), Degrees(leaving[v]));
            }
            places.push_back(place);
        }
    }
    for (MarkerPlace& place : places) place.slot = MarkerSlot::Mid;
    if (!places.empty()) {
        places.front().slot = MarkerSlot::Start;
        if (places.size() > 1) places.back().slot = MarkerSlot::End;
    }
    return places;
}

bool ParseMarkerOrient(std::string_view text, std::optional<double>* angle, bool* reverseAtStart) {
    *reverseAtStart = false;
    if (text == "auto") {
        angle->reset();
        return true;
    }
    if (text == "auto-start-reverse") {
        angle->reset();
        *reverseAtStart = true;
        return true;
    }
    NumberScanner scan(text);
    double value = 0;
    if (!scan.ReadNumber(&value)) return false;
    std::string_view unit = text.substr(scan.Offset());
    double degrees = value;
    if (unit == "rad") {
        degrees = value * 180 / std::numbers::pi;
    } else if (unit == "grad") {
        degrees = value * 0.9;
    } else if (unit == "turn") {
        degrees = value * 360;
    } else if (!unit.empty() && unit != "deg") {
        return false;
    }
    *angle = degrees;
    return true;
}

}  // namespace host::svg
