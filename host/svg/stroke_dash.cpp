// Dashes: each subpath measured segment by segment, the pattern laid along
// it, and the pieces between the ends of each dash cut from the segments.
#include "host/svg/stroke_dash.h"

#include <algorithm>
#include <cmath>

#include "host/svg/stroke_cubic.h"

namespace host::svg {

namespace {

// Gauss-Legendre nodes and weights of order 5 on [-1, 1].
constexpr double NODES[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831, 0.9061798459386640};
constexpr double WEIGHTS[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                               0.2369268850561891};
// Pieces of the parameter range integrated with those: the speed of a
// cubic is smooth but for the kink at a cusp, and 16 pieces take its length
// to about 1e-9 of itself.
constexpr int LENGTH_PIECES = 16;

double Speed(const Cubic& c, double t) { return Length(Velocity(c, t)); }

double LengthTo(const Cubic& c, double t) {
    double total = 0;
    for (int i = 0; i < LENGTH_PIECES; ++i) {
        double a = t * i / LENGTH_PIECES, b = t * (i + 1) / LENGTH_PIECES;
        double half = (b - a) / 2, mid = (a + b) / 2;
        for (int k = 0; k < 5; ++k) total += WEIGHTS[k] * half * Speed(c, mid + half * NODES[k]);
    }
    return total;
}

// The parameter at which the cubic has come length s of its whole length.
double ParameterAt(const Cubic& c, double s, double whole) {
    if (s <= 0) return 0;
    if (s >= whole) return 1;
    double lo = 0, hi = 1;
    for (int k = 0; k < 50 && hi - lo > 1e-13; ++k) {
        double mid = (lo + hi) / 2;
        if (LengthTo(c, mid) < s) lo = mid;
        else hi = mid;
    }
    return (lo + hi) / 2;
}

struct Measured {
    Cubic cubic;
    bool straight;
    double from;  // length along the subpath at its start
    double length;
};

Segment AsSegment(const Cubic& c, bool straight) {
    if (straight) return Segment{c.p0, c.p3, c.p3, true};
    return Segment{c.p1, c.p2, c.p3, false};
}

// The part of the subpath between lengths a and b (a < b).
Subpath Between(const std::vector<Measured>& segments, double a, double b) {
    Subpath piece;
    bool started = false;
    for (const Measured& m : segments) {
        double lo = std::max(a, m.from), hi = std::min(b, m.from + m.length);
        if (!(hi > lo)) continue;
        double t0 = ParameterAt(m.cubic, lo - m.from, m.length);
        double t1 = ParameterAt(m.cubic, hi - m.from, m.length);
        Cubic part = Piece(m.cubic, t0, t1);
        if (!started) {
            piece.start = part.p0;
            started = true;
        } else {
            part.p0 = piece.segments.back().end;
        }
        piece.segments.push_back(AsSegment(part, m.straight));
    }
    return piece;
}

DashDot DotAt(const std::vector<Measured>& segments, double s) {
    for (const Measured& m : segments) {
        if (s <= m.from + m.length || &m == &segments.back()) {
            double t = ParameterAt(m.cubic, s - m.from, m.length);
            return {At(m.cubic, t), Tangent(m.cubic, t)};
        }
    }
    return {};
}

}  // namespace

double OutlineLength(const Outline& outline) {
    double total = 0;
    for (const Subpath& subpath : outline) {
        Point at = subpath.start;
        for (const Segment& segment : subpath.segments) {
            total += LengthTo(AsCubic(at, segment), 1);
            at = segment.end;
        }
        if (subpath.closed && !(at == subpath.start)) {
            total += LengthTo(AsCubic(at, Segment{at, subpath.start, subpath.start, true}), 1);
        }
    }
    return total;
}

double CubicLength(Point start, const Segment& segment, double t) { return LengthTo(AsCubic(start, segment), t); }

DashedOutline DashOutline(const Outline& outline, const std::vector<double>& pattern, double offset,
                          std::size_t maxDashes) {
    DashedOutline result;
    double period = 0;
    for (double dash : pattern) period += dash;
    if (pattern.empty() || !(period > 0) || !std::isfinite(period)) {
        result.dashes = outline;
        return result;
    }
    std::size_t made = 0;
    for (const Subpath& subpath : outline) {
        std::vector<Measured> segments;
        double total = 0;
        Point at = subpath.start;
        auto measure = [&](const Segment& segment) {
            Cubic c = AsCubic(at, segment);
            double length = LengthTo(c, 1);
            if (length > 0) segments.push_back({c, segment.straight, total, length});
            total += length;
            at = segment.end;
        };
        for (const Segment& segment : subpath.segments) measure(segment);
        if (subpath.closed && !(at == subpath.start)) measure(Segment{at, subpath.start, subpath.start, true});
        // Where in the pattern the subpath starts: the element and how
        // much of it is left. A dash of length zero right at the start is
        // drawn; a dash that ends right there is not.
        double phase = std::fmod(offset, period);
        if (phase < 0) phase += period;
        std::size_t index = 0;
        for (std::size_t guard = 0; guard < 2 * pattern.size(); ++guard) {
            bool passed = pattern[index] > 0 ? phase >= pattern[index] : phase > 0;
            if (!passed) break;
            phase = std::max(0.0, phase - pattern[index]);
            index = (index + 1) % pattern.size();
        }
        if (segments.empty()) {
            // A subpath of no length is a dot where it starts in a dash,
            // turned along the x axis as it is undashed.
            if (index % 2 == 0) {
                if (++made > maxDashes) {
                    result.tooMany = true;
                    result.dashes.clear();
                    result.dots.clear();
                    return result;
                }
                result.dots.push_back(DashDot{subpath.start, Point{1, 0}});
            }
            continue;
        }
        double left = std::max(0.0, pattern[index] - phase);
        // The dashes as ranges of length; zero-length ones are dots. A
        // dot at the very end of a closed subpath is the one at its start.
        std::vector<std::pair<double, double>> ranges;
        double s = 0;
        // Each round of the pattern makes a dash or dot, so that rounds
        // beyond the limit (or lengths too small to move along) stop here.
        std::size_t steps = 0;
        // Lengths summed two ways meet to a rounding: the end is within a
        // billionth of the length.
        const double end = total * (1 - 1e-9);
        while (s <= total * (1 + 1e-9)) {
            if (made + ranges.size() > maxDashes || ++steps > 2 * (maxDashes + 1) * pattern.size()) {
                result.tooMany = true;
                result.dashes.clear();
                result.dots.clear();
                return result;
            }
            if (index % 2 == 0) {
                if (left > 0 && s < end) {
                    ranges.emplace_back(s, s + left >= end ? total : s + left);
                } else if (pattern[index] == 0 && !(s >= end && subpath.closed)) {
                    ranges.emplace_back(std::min(s, total), std::min(s, total));
                }
            }
            s += left;
            index = (index + 1) % pattern.size();
            left = pattern[index];
        }
        made += ranges.size();
        // A closed subpath with a dash over its start: the last dash runs on
        // into the first.
        bool wrap = subpath.closed && ranges.size() > 1 && ranges.front().first == 0 &&
                    ranges.front().second > 0 && ranges.back().second == total &&
                    ranges.back().second > ranges.back().first;
        if (subpath.closed && ranges.size() == 1 && ranges.front().first == 0 && ranges.front().second == total) {
            result.dashes.push_back(subpath);
            continue;
        }
        for (std::size_t i = wrap ? 1 : 0; i < ranges.size(); ++i) {
            auto [a, b] = ranges[i];
            if (b > a) {
                Subpath dash = Between(segments, a, b);
                if (wrap && i + 1 == ranges.size()) {
                    Subpath first = Between(segments, ranges.front().first, ranges.front().second);
                    for (const Segment& segment : first.segments) dash.segments.push_back(segment);
                }
                result.dashes.push_back(std::move(dash));
            } else {
                result.dots.push_back(DotAt(segments, a));
            }
        }
    }
    return result;
}

}  // namespace host::svg
