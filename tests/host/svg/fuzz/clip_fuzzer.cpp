// Fuzzing the clipper: the bytes as two lots of path data (split at the
// first "|"), each filled, the first clipped by the second and cut as a
// line by it. It must end without a fault; what an intersection gives must
// lie within the bounds of both and, at points of a grid over it that lie
// well away from both areas' edges, fill where both fill and nowhere else;
// and the winding index must count as lib2geom counts at those points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string_view>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include "host/svg/clip_area.h"
#include "host/svg/clip_winding.h"
#include "host/svg/path_data.h"

namespace {

// Few segments, so that each input is quick.
constexpr std::size_t FUZZ_MAX_SEGMENTS = 64;

host::svg::Outline Read(std::string_view data) {
    host::svg::Outline outline;
    host::svg::PathDataError error;
    host::svg::ParsePathData(data, 0.01, FUZZ_MAX_SEGMENTS, &outline, &error);
    return outline;
}

bool Within(const host::svg::Bounds& inner, const host::svg::Bounds& outer, double size) {
    // The nudges that keep edges apart move a clip by at most 6e-5 of its
    // size, and no less than of 100 pixels, turning it a little as well.
    double slack = 1e-4 * std::max(size, 100.0);
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
           inner.bottom <= outer.bottom + slack;
}

Geom::PathVector ToPaths(const host::svg::Outline& outline) {
    Geom::PathVector paths;
    for (const host::svg::Subpath& subpath : outline) {
        if (subpath.segments.empty()) continue;
        Geom::Path path(Geom::Point(subpath.start.x, subpath.start.y));
        for (const host::svg::Segment& s : subpath.segments) {
            Geom::Point end(s.end.x, s.end.y);
            if (s.straight) path.appendNew<Geom::LineSegment>(end);
            else path.appendNew<Geom::CubicBezier>(Geom::Point(s.control1.x, s.control1.y),
                                                   Geom::Point(s.control2.x, s.control2.y), end);
        }
        path.close(true);
        paths.push_back(path);
    }
    return paths;
}

double Distance(const Geom::PathVector& paths, Geom::Point p) {
    double nearest = 1e300;
    for (const Geom::Path& path : paths) {
        double distance = 0;
        path.nearestTime(p, &distance);
        nearest = std::min(nearest, distance);
    }
    return nearest;
}

// The result against what both areas fill, and the index against lib2geom,
// at points of a 6 x 6 grid over the result's box.
void CheckFill(const host::svg::Outline& a, const host::svg::Outline& b, const host::svg::Outline& result) {
    const Geom::PathVector pa = ToPaths(a), pb = ToPaths(b), pr = ToPaths(result);
    const Geom::OptRect box = pr.boundsFast();
    if (!box) return;
    const host::svg::WindingIndex ia(pa), ib(pb), ir(pr);
    // Farther than the nudges move a clip, and than the pieces tell apart:
    // both are fractions of the size of the two areas together.
    Geom::PathVector both = pa;
    both.insert(both.end(), pb.begin(), pb.end());
    const Geom::OptRect all = both.boundsFast();
    const double size = std::max({all->width(), all->height(), 100.0});
    const double away = 2e-4 * size;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            Geom::Point p(box->left() + box->width() * (i + 0.5) / 6, box->top() + box->height() * (j + 0.5) / 6);
            if (Distance(pa, p) < away || Distance(pb, p) < away || Distance(pr, p) < 1e-9 * size) continue;
            if (ia.Winding(p) != pa.winding(p) || ib.Winding(p) != pb.winding(p) || ir.Winding(p) != pr.winding(p)) {
                std::abort();
            }
            bool wanted = ia.Winding(p) != 0 && ib.Winding(p) != 0;
            if ((ir.Winding(p) != 0) != wanted) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return 0;
    host::svg::Outline subject = Read(text.substr(0, bar));
    host::svg::Outline clip = host::svg::AreaOf(Read(text.substr(bar + 1)), size % 2 == 1);
    host::svg::Outline area = host::svg::AreaOf(subject, false);
    host::svg::Outline result;
    if (host::svg::IntersectAreas(area, clip, &result) && !result.empty()) {
        std::optional<host::svg::Bounds> got = host::svg::BoundsOf(result);
        std::optional<host::svg::Bounds> a = host::svg::BoundsOf(area), b = host::svg::BoundsOf(clip);
        if (!got || !a || !b) std::abort();
        const double extent = std::max({a->right - a->left, a->bottom - a->top, b->right - b->left, b->bottom - b->top});
        if (!Within(*got, *a, extent) || !Within(*got, *b, extent)) std::abort();
        CheckFill(area, clip, result);
    }
    host::svg::CutLines(subject, clip, &result);
    host::svg::UniteAreas(area, clip, &result);
    return 0;
}
