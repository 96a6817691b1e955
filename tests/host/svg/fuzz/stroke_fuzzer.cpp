// Fuzzing the stroker: the first bytes choose the stroke (width, join,
// cap, miter limit, dashes), the rest is path data, and its outline is
// made. The stroker must end, close every subpath, keep every point
// finite, and stay within reach of the path: no point of an edge farther
// from the path's control points than the miter limit times the width
// allows (or the square cap's corner, or a dot's).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/svg/path_data.h"
#include "host/svg/stroke_outline.h"

namespace {

constexpr std::size_t MAX_SEGMENTS = 400;
constexpr std::size_t HEADER = 6;

using namespace host::svg;

// The distance from p to the nearest control point of the path: the curve
// lies in the hull of its control points, so an outline point may be no
// farther from them than its reach from the curve plus the hull's size;
// the hull's size is bounded by the distance between neighbouring points.
double NearestControl(const Outline& path, Point p, double* hull) {
    double best = INFINITY;
    *hull = 0;
    for (const Subpath& subpath : path) {
        Point previous = subpath.start;
        best = std::min(best, std::hypot(p.x - previous.x, p.y - previous.y));
        for (const Segment& segment : subpath.segments) {
            for (Point q : {segment.control1, segment.control2, segment.end}) {
                best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
                *hull = std::max(*hull, std::hypot(q.x - previous.x, q.y - previous.y));
                previous = q;
            }
        }
    }
    return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEADER) return 0;
    StrokeStyle style;
    // Widths from 2^-10 to 2^10, joins and caps of every kind, limits of
    // 1 to 16, dashes from two bytes (a zero one makes dots).
    style.width = std::ldexp(1.0 + data[0] % 16 / 16.0, data[0] / 16 % 21 - 10);
    style.join = static_cast<LineJoin>(data[1] % 4);
    style.cap = static_cast<LineCap>(data[1] / 4 % 3);
    style.miterLimit = 1 + data[2] % 16;
    if (data[3] != 0) {
        style.dashes = {data[3] / 16.0, data[4] / 16.0 + 0.25};
        style.dashOffset = (static_cast<int>(data[5]) - 128) / 8.0;
    }
    std::string_view text(reinterpret_cast<const char*>(data + HEADER), size - HEADER);
    Outline path;
    PathDataError error;
    ParsePathData(text, 0.001, MAX_SEGMENTS, &path, &error);
    for (const Subpath& subpath : path) {
        for (const Segment& segment : subpath.segments) {
            for (Point p : {segment.control1, segment.control2, segment.end}) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6 || std::fabs(p.y) > 1e6) {
                    return 0;  // far beyond any drawing the importer takes
                }
            }
        }
    }
    StrokedOutline stroke = StrokeOutlineInPlace(path, style, 0.01);
    const double reach = style.width / 2 * std::max(style.miterLimit, 1.5) + 0.05;
    for (const Subpath& subpath : stroke.outline) {
        if (!subpath.closed) std::abort();
        for (const Segment& segment : subpath.segments) {
            Point p = segment.end;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
            double hull = 0;
            if (NearestControl(path, p, &hull) > reach + hull) std::abort();
        }
    }
    return 0;
}
