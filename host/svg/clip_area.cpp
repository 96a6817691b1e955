// The boolean operations through lib2geom: outlines become its path
// vectors and back, and every result is turned into an area outline.
#include "host/svg/clip_area.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/intersection-graph.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <2geom/transforms.h>

#include "host/svg/clip_pieces.h"
#include "host/svg/clip_winding.h"

namespace host::svg {

namespace {

// Subpaths that enclose less than this (in square pixels) are slivers the
// operations leave where two boundaries run together.
constexpr double SLIVER_AREA = 1e-6;

// How far a rectangle's corners may be from lying on its sides, as a
// fraction of its larger side: far above the rounding a transform leaves
// (a few 1e-16 of the coordinates), far below anything drawn.
constexpr double RECTANGLE_SLACK = 1e-9;

Geom::Point ToGeom(Point p) { return {p.x, p.y}; }
Point FromGeom(Geom::Point p) { return {p[Geom::X], p[Geom::Y]}; }

Geom::Path ToGeom(const Subpath& subpath, bool close) {
    Geom::Path path(ToGeom(subpath.start));
    for (const Segment& segment : subpath.segments) {
        if (segment.straight) {
            path.appendNew<Geom::LineSegment>(ToGeom(segment.end));
        } else {
            path.appendNew<Geom::CubicBezier>(ToGeom(segment.control1), ToGeom(segment.control2),
                                              ToGeom(segment.end));
        }
    }
    path.close(close);
    return path;
}

Geom::PathVector ToGeom(const Outline& outline, bool closeAll) {
    Geom::PathVector paths;
    for (const Subpath& subpath : outline) {
        if (!subpath.segments.empty()) paths.push_back(ToGeom(subpath, closeAll || subpath.closed));
    }
    return paths;
}

Subpath FromGeom(const Geom::Path& path) {
    Subpath subpath;
    subpath.start = FromGeom(path.initialPoint());
    subpath.closed = path.closed();
    for (std::size_t i = 0; i < path.size_open(); ++i) {
        const Geom::Curve& curve = path[i];
        Segment segment;
        segment.end = FromGeom(curve.finalPoint());
        const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve);
        if (bezier != nullptr && bezier->order() == 3) {
            segment.control1 = FromGeom((*bezier)[1]);
            segment.control2 = FromGeom((*bezier)[2]);
        } else if (bezier != nullptr && bezier->order() == 2) {
            // A quadratic piece as the cubic of the same curve.
            Geom::Point a = (*bezier)[0], q = (*bezier)[1], b = (*bezier)[2];
            segment.control1 = FromGeom(a + (q - a) * (2.0 / 3));
            segment.control2 = FromGeom(b + (q - b) * (2.0 / 3));
        } else {
            // Lines (and whatever else would come, which the operations on
            // lines and cubics do not make) as straight segments.
            segment.straight = true;
            segment.control1 = FromGeom(curve.initialPoint());
            segment.control2 = segment.end;
        }
        subpath.segments.push_back(segment);
    }
    return subpath;
}

// The signed area a closed path encloses, positive when it turns from +x
// to +y. Gauss-Legendre quadrature of five points is exact here: x dy - y dx
// of a cubic is a polynomial of degree five.
double SignedArea(const Geom::Path& path) {
    static constexpr double NODES[] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                       0.9061798459386640};
    static constexpr double WEIGHTS[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                         0.2369268850561891, 0.2369268850561891};
    double twice = 0;
    for (std::size_t i = 0; i < path.size_closed(); ++i) {
        const Geom::Curve& curve = path[i];
        std::unique_ptr<Geom::Curve> derivative(curve.derivative());
        for (int k = 0; k < 5; ++k) {
            double t = (NODES[k] + 1) / 2;
            Geom::Point p = curve.pointAt(t), d = derivative->pointAt(t);
            twice += WEIGHTS[k] / 2 * (p[Geom::X] * d[Geom::Y] - p[Geom::Y] * d[Geom::X]);
        }
    }
    return twice / 2;
}

// A point on the path away from its corners: the middle of its first
// segment.
Geom::Point PointOn(const Geom::Path& path) { return path[0].pointAt(0.5); }

// Whether a point may be inside a closed path with the box: outside the
// box its winding number is 0.
bool Holds(const Geom::OptRect& box, Geom::Point p) { return box && box->contains(p); }

// Slivers dropped, then each boundary turned so that the outermost go
// with the area's sign and each level inside goes the other way; closed
// boundaries that do not cross are an area outline once turned so.
Outline Oriented(Geom::PathVector paths) {
    Geom::PathVector kept;
    for (Geom::Path& path : paths) {
        if (path.size_closed() > 0 && std::fabs(SignedArea(path)) >= SLIVER_AREA) {
            path.close(true);
            kept.push_back(std::move(path));
        }
    }
    std::vector<Geom::OptRect> boxes;
    for (const Geom::Path& path : kept) boxes.push_back(path.boundsFast());
    Outline outline;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Geom::Point on = PointOn(kept[i]);
        int depth = 0;
        for (std::size_t j = 0; j < kept.size(); ++j) {
            if (j != i && Holds(boxes[j], on) && kept[j].winding(on) % 2 != 0) ++depth;
        }
        bool positive = SignedArea(kept[i]) > 0;
        outline.push_back(FromGeom(positive == (depth % 2 == 0) ? kept[i] : kept[i].reversed()));
    }
    return outline;
}

bool Overlap(const Geom::OptRect& a, const Geom::OptRect& b) { return a && b && a->intersects(*b); }

// Whether two subpaths of the vector cross or touch.
bool AnyCrossing(const Geom::PathVector& paths) {
    std::vector<Geom::OptRect> bounds;
    for (const Geom::Path& path : paths) bounds.push_back(path.boundsFast());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            if (Overlap(bounds[i], bounds[j]) && !paths[i].intersect(paths[j]).empty()) return true;
        }
    }
    return false;
}

enum class Operation { Intersection, Union, Exclusive };

// b moved by far less than the tolerance of the drawing, in no special
// direction, so that edges that lie on one another (a clip's edge on a
// shape's, the commonest case) meet at points instead: the intersection
// graph cannot follow edges that coincide. Each try moves it another way.
constexpr double GRAPH_NUDGES[] = {2e-7, 1e-6, 4e-7, 3e-6, 2e-5, 6e-5};
constexpr int GRAPH_TRIES = 6;

Geom::PathVector Nudged(const Geom::PathVector& b, int attempt, double fraction, double* moved) {
    *moved = 0;
    Geom::OptRect box = b.boundsFast();
    if (!box) return b;
    static constexpr double DIRECTIONS[][2] = {{0.71, 0.43}, {-0.38, 0.77}, {0.52, -0.66},
                                               {-0.61, -0.29}, {0.23, 0.81}, {-0.74, 0.35}};
    double size = std::max({box->width(), box->height(), 100.0});
    double shift = size * fraction;
    *moved = shift;
    Geom::Point centre = box->midpoint();
    Geom::Point by(shift * DIRECTIONS[attempt % 6][0], shift * DIRECTIONS[attempt % 6][1]);
    Geom::Affine nudge =
        Geom::Translate(-centre) * Geom::Rotate(shift / size * 0.83) * Geom::Translate(centre + by);
    return b * nudge;
}

// Whether a result bounds what the operation makes of a and b: just
// inside each of its edges, at a quarter, half and three quarters of it,
// lies a point of both (of either, for a union), just outside one that is
// not. The intersection graph gets it wrong now and then where boundaries
// touch without crossing.
bool Verified(const Geom::PathVector& result, const WindingIndex& a, const WindingIndex& b, Operation operation) {
    Geom::OptRect box = result.boundsFast();
    if (!box) return true;
    double step = std::max({box->width(), box->height(), 100.0}) * 1e-5;
    const WindingIndex made(result);
    auto inA = [&](Geom::Point p) { return a.Winding(p) != 0; };
    auto inB = [&](Geom::Point p) { return b.Winding(p) != 0; };
    for (const Geom::Path& path : result) {
        for (std::size_t i = 0; i < path.size_closed(); ++i) {
            const Geom::Curve& curve = path[i];
            // Pieces too short to tell their sides apart are passed over.
            if (Geom::L2(curve.finalPoint() - curve.initialPoint()) < step * 4 && curve.isLineSegment()) continue;
            for (double t : {0.25, 0.5, 0.75}) {
                Geom::Point tangent = curve.unitTangentAt(t);
                if (!std::isfinite(tangent[Geom::X]) || !std::isfinite(tangent[Geom::Y])) continue;
                Geom::Point on = curve.pointAt(t);
                Geom::Point side = Geom::rot90(tangent) * step;
                Geom::Point in = on + side, out = on - side;
                if (made.Winding(in) == 0) std::swap(in, out);
                bool inside = operation == Operation::Union ? inA(in) || inB(in) : inA(in) && inB(in);
                bool outside = operation == Operation::Union ? !inA(out) && !inB(out) : !inA(out) || !inB(out);
                if (!inside || !outside) return false;
            }
        }
    }
    return true;
}

// Whether the result paints, by either rule, what the rule says beside
// every edge of the result and of the edges it was made from (at a quarter,
// half and three quarters of each, step away on both sides): every edge of
// the true boundary lies on one of those, so an area left out or added
// shows there. Edges that paint nothing different, a hair out and back or
// a seam between two parts, pass.
bool PaintsAsRuled(const Geom::PathVector& result, const Geom::PathVector& edges, const AreaRule& rule, double step) {
    const WindingIndex made(result);
    auto check = [&](const Geom::PathVector& paths) {
        for (const Geom::Path& path : paths) {
            for (std::size_t i = 0; i < path.size_closed(); ++i) {
                const Geom::Curve& curve = path[i];
                if (curve.boundsFast().maxExtent() < step * 4) continue;
                for (double t : {0.25, 0.5, 0.75}) {
                    Geom::Point tangent = curve.unitTangentAt(t);
                    if (!std::isfinite(tangent[Geom::X]) || !std::isfinite(tangent[Geom::Y])) continue;
                    Geom::Point on = curve.pointAt(t), side = Geom::rot90(tangent) * step;
                    for (Geom::Point p : {on + side, on - side}) {
                        int winding = made.Winding(p);
                        bool wanted = rule(p);
                        if ((winding != 0) != wanted || (winding % 2 != 0) != wanted) return false;
                    }
                }
            }
        }
        return true;
    };
    return check(result) && check(edges);
}

// The boundary made of the pieces of a's and b's edges between the points
// where they meet, accepted when it paints what the operation says.
bool ByPieces(const Geom::PathVector& a, const WindingIndex& windingA, const Geom::PathVector& b,
              const WindingIndex& windingB, Operation operation, Geom::PathVector* result) {
    try {
        Geom::PathVector edges = a;
        edges.insert(edges.end(), b.begin(), b.end());
        auto inA = [&](Geom::Point p) { return windingA.Winding(p) != 0; };
        auto inB = [&](Geom::Point p) { return windingB.Winding(p) != 0; };
        AreaRule rule;
        switch (operation) {
            case Operation::Intersection: rule = [&](Geom::Point p) { return inA(p) && inB(p); }; break;
            case Operation::Union: rule = [&](Geom::Point p) { return inA(p) || inB(p); }; break;
            case Operation::Exclusive: rule = [&](Geom::Point p) { return inA(p) != inB(p); }; break;
        }
        *result = BoundaryOfPieces(edges, rule);
        // Looked at a little farther out than the pieces were chosen, and
        // still near enough that strips narrower than the graph's check
        // sees are not taken for faults.
        Geom::OptRect box = edges.boundsFast();
        double step = box ? std::max({box->width(), box->height(), 1.0}) * PIECE_SIDES * 3 : 0;
        if (PaintsAsRuled(*result, edges, rule, step)) return true;
    } catch (...) {
        // As above: what lib2geom cannot resolve fails the operation.
    }
    result->clear();
    return false;
}

// How far b is moved for the pieces, as fractions of its size (at least
// 100 pixels), where they fail with b where it is: edges of a and b closer
// than the pieces can tell apart, and not on one another, are moved far
// enough apart or across one another to be told. An eightieth of a pixel
// for a clip 500 pixels across at the most.
constexpr double PIECE_NUDGES[] = {1e-5, 2.5e-5, 1e-5, 2.5e-5};

bool Apply(const Geom::PathVector& a, const Geom::PathVector& b, Operation operation, Geom::PathVector* result) {
    const WindingIndex windingA(a), windingB(b);
    for (int attempt = 0; attempt < GRAPH_TRIES; ++attempt) {
        try {
            double moved = 0;
            Geom::PathVector nudged = Nudged(b, attempt, GRAPH_NUDGES[attempt], &moved);
            Geom::PathIntersectionGraph graph(a, nudged);
            if (!graph.valid()) continue;
            switch (operation) {
                case Operation::Intersection: *result = graph.getIntersection(); break;
                case Operation::Union: *result = graph.getUnion(); break;
                case Operation::Exclusive: *result = graph.getXOR(); break;
            }
            // What the nudge itself makes between edges that lay on one
            // another: strips no wider than it moved.
            Geom::PathVector kept;
            for (Geom::Path& path : *result) {
                double length = 0;
                for (std::size_t i = 0; i < path.size_closed(); ++i) length += path[i].length(1e-3);
                if (length > 0 && 2 * std::fabs(SignedArea(path)) / length > 4 * moved) kept.push_back(std::move(path));
            }
            *result = std::move(kept);
            if (operation == Operation::Exclusive || Verified(*result, windingA, WindingIndex(nudged), operation)) {
                return true;
            }
        } catch (...) {
            // lib2geom throws on what it cannot resolve; the next try moves b.
        }
    }
    // Where the graph errs every time, the pieces, with b unmoved, then
    // moved a little each way.
    if (ByPieces(a, windingA, b, windingB, operation, result)) return true;
    for (std::size_t attempt = 0; attempt < std::size(PIECE_NUDGES); ++attempt) {
        double moved = 0;
        Geom::PathVector nudged = Nudged(b, static_cast<int>(attempt), PIECE_NUDGES[attempt], &moved);
        if (ByPieces(a, windingA, nudged, WindingIndex(nudged), operation, result)) return true;
    }
    result->clear();
    return false;
}

// Subpaths that do not cross: each one bounds the nonzero area when the
// winding number is 0 on one side of it and not on the other. Crossing
// ones, one at a time: the even-odd area is the exclusive or of what each
// fills, the nonzero one is taken as their union.
Outline SubpathArea(const Geom::PathVector& paths, bool evenOdd, bool crossing) {
    if (!crossing) {
        if (evenOdd) return Oriented(paths);
        Geom::PathVector kept;
        std::vector<Geom::OptRect> boxes;
        for (const Geom::Path& path : paths) boxes.push_back(path.boundsFast());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            double area = SignedArea(paths[i]);
            if (std::fabs(area) < SLIVER_AREA) continue;
            Geom::Point on = PointOn(paths[i]);
            int outside = 0;
            for (std::size_t j = 0; j < paths.size(); ++j) {
                if (j != i && Holds(boxes[j], on)) outside += paths[j].winding(on);
            }
            int inside = outside + (area > 0 ? 1 : -1);
            if ((outside == 0) != (inside == 0)) kept.push_back(paths[i]);
        }
        return Oriented(kept);
    }
    Geom::PathVector area;
    for (const Geom::Path& path : paths) {
        Geom::PathVector next;
        if (area.empty()) {
            area.push_back(path);
            continue;
        }
        if (!Apply(area, Geom::PathVector(path), evenOdd ? Operation::Exclusive : Operation::Union, &next)) continue;
        area = std::move(next);
    }
    return Oriented(area);
}

// How many of the sample points the area outline gets wrong against
// what the outline fills under its rule: points on a grid over the
// outline's box, and points just either side of the middle of each of its
// curves.
std::size_t Mismatches(const Geom::PathVector& paths, bool evenOdd, const Outline& area) {
    Geom::OptRect box = paths.boundsFast();
    if (!box) return 0;
    const WindingIndex given(paths), candidate(ToGeom(area, true));
    auto filled = [&](Geom::Point p) {
        int winding = given.Winding(p);
        return evenOdd ? winding % 2 != 0 : winding != 0;
    };
    std::size_t wrong = 0;
    // An area outline paints the same by either rule (the boolean
    // operations read it by even-odd, the export fills it by nonzero).
    auto check = [&](Geom::Point p) {
        int winding = candidate.Winding(p);
        bool want = filled(p);
        wrong += want != (winding % 2 != 0) || want != (winding != 0);
    };
    constexpr int GRID = 24;
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) {
            // Off the grid's round numbers, where edges along the axes lie.
            check({box->left() + box->width() * (i + 0.5123) / GRID, box->top() + box->height() * (j + 0.4871) / GRID});
        }
    }
    double step = std::max({box->width(), box->height(), 1.0}) * 1e-4;
    for (const Geom::Path& path : paths) {
        for (std::size_t i = 0; i < path.size_default(); ++i) {
            Geom::Point tangent = path[i].unitTangentAt(0.5);
            if (!std::isfinite(tangent[Geom::X]) || !std::isfinite(tangent[Geom::Y])) continue;
            Geom::Point on = path[i].pointAt(0.5), side = Geom::rot90(tangent) * step;
            check(on + side);
            check(on - side);
        }
    }
    return wrong;
}

}  // namespace

std::optional<Bounds> RectangleOf(const Outline& outline) {
    if (outline.size() != 1 || outline[0].segments.size() < 3 || outline[0].segments.size() > 4) return std::nullopt;
    const Subpath& subpath = outline[0];
    std::vector<Point> corners{subpath.start};
    for (const Segment& segment : subpath.segments) {
        if (!segment.straight) return std::nullopt;
        corners.push_back(segment.end);
    }
    Bounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (Point p : corners) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    // Corners that went through a transform differ in their last digits
    // where they should be equal.
    const double near = RECTANGLE_SLACK * std::max(bounds.right - bounds.left, bounds.bottom - bounds.top);
    auto same = [near](double u, double v) { return std::fabs(u - v) <= near; };
    if (corners.size() == 5) {
        if (!same(corners.back().x, corners.front().x) || !same(corners.back().y, corners.front().y)) {
            return std::nullopt;
        }
        corners.pop_back();
    }
    if (corners.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        Point a = corners[i], b = corners[(i + 1) % 4];
        if (!same(a.x, b.x) && !same(a.y, b.y)) return std::nullopt;
    }
    return bounds;
}

bool Inside(const Bounds& inner, const Bounds& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool Disjoint(const Bounds& a, const Bounds& b) {
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

std::optional<Bounds> BoundsOf(const Outline& outline) {
    Geom::OptRect box = ToGeom(outline, false).boundsExact();
    if (!box) return std::nullopt;
    return Bounds{box->left(), box->top(), box->right(), box->bottom()};
}

Outline RectangleArea(const Bounds& b) {
    OutlineBuilder builder;
    builder.MoveTo({b.left, b.top});
    builder.LineTo({b.right, b.top});
    builder.LineTo({b.right, b.bottom});
    builder.LineTo({b.left, b.bottom});
    builder.Close();
    return builder.Take();
}

Outline AreaOf(const Outline& outline, bool evenOdd) {
    // Subpaths that cross one another: the pieces between all crossings,
    // taken when they paint as the rule says beside every edge. Otherwise
    // two ways, the one that agrees with the outline's own fill taken: by
    // its subpaths whole (those that cross united one at a time), right
    // unless one crosses itself, and by the pieces, right unless lib2geom
    // misses a crossing.
    try {
        Geom::PathVector paths = ToGeom(outline, true);
        const WindingIndex given(paths);
        const AreaRule rule = [&](Geom::Point p) {
            int winding = given.Winding(p);
            return evenOdd ? winding % 2 != 0 : winding != 0;
        };
        const bool crossing = AnyCrossing(paths);
        std::optional<Outline> pieces;
        if (crossing) {
            Geom::PathVector boundary = BoundaryOfPieces(paths, rule);
            Geom::OptRect box = paths.boundsFast();
            double step = box ? std::max({box->width(), box->height(), 1.0}) * PIECE_SIDES * 3 : 0;
            if (PaintsAsRuled(boundary, paths, rule, step)) return Oriented(std::move(boundary));
            pieces = Oriented(std::move(boundary));
        }
        Outline whole = SubpathArea(paths, evenOdd, crossing);
        std::size_t wholeWrong = Mismatches(paths, evenOdd, whole);
        if (wholeWrong == 0) return whole;
        if (!pieces) pieces = Oriented(BoundaryOfPieces(paths, rule));
        return Mismatches(paths, evenOdd, *pieces) < wholeWrong ? *pieces : whole;
    } catch (...) {
        // lib2geom throws on what it cannot resolve.
        return {};
    }
}

bool IntersectAreas(const Outline& a, const Outline& b, Outline* result) {
    result->clear();
    std::optional<Bounds> boundsA = BoundsOf(a), boundsB = BoundsOf(b);
    if (!boundsA || !boundsB || Disjoint(*boundsA, *boundsB)) return true;
    // A rectangle round the whole of the other leaves it as it is.
    if (std::optional<Bounds> rectangle = RectangleOf(b); rectangle && Inside(*boundsA, *rectangle)) {
        *result = a;
        return true;
    }
    if (std::optional<Bounds> rectangle = RectangleOf(a); rectangle && Inside(*boundsB, *rectangle)) {
        *result = b;
        return true;
    }
    Geom::PathVector paths;
    if (!Apply(ToGeom(a, true), ToGeom(b, true), Operation::Intersection, &paths)) return false;
    *result = Oriented(std::move(paths));
    return true;
}

bool UniteAreas(const Outline& a, const Outline& b, Outline* result) {
    result->clear();
    if (a.empty() || b.empty()) {
        *result = a.empty() ? b : a;
        return true;
    }
    Geom::PathVector paths;
    if (!Apply(ToGeom(a, true), ToGeom(b, true), Operation::Union, &paths)) return false;
    *result = Oriented(std::move(paths));
    return true;
}

bool CutLines(const Outline& lines, const Outline& area, Outline* result) {
    result->clear();
    try {
        Geom::PathVector boundary = ToGeom(area, true);
        Geom::OptRect areaBox = boundary.boundsFast();
        const WindingIndex winding(boundary);
        auto inside = [&](Geom::Point p) { return winding.Winding(p) != 0; };
        for (const Subpath& subpath : lines) {
            if (subpath.segments.empty()) continue;
            Geom::Path path = ToGeom(subpath, subpath.closed);
            if (!Overlap(path.boundsFast(), areaBox)) continue;
            // Where the line crosses the boundary, as times along it.
            std::vector<Geom::PathTime> cuts;
            for (const Geom::Path& edge : boundary) {
                for (const Geom::PathIntersection& crossing : path.intersect(edge)) cuts.push_back(crossing.first);
            }
            std::sort(cuts.begin(), cuts.end());
            auto global = [](const Geom::PathTime& t) { return static_cast<double>(t.curve_index) + t.t; };
            cuts.erase(std::unique(cuts.begin(), cuts.end(),
                                   [&](const Geom::PathTime& x, const Geom::PathTime& y) {
                                       return global(y) - global(x) < 1e-9;
                                   }),
                       cuts.end());
            if (cuts.empty()) {
                if (inside(PointOn(path))) result->push_back(subpath);
                continue;
            }
            double end = static_cast<double>(path.size_default());
            auto keep = [&](const Geom::Path& piece) {
                if (piece.empty() || !inside(piece.pointAt(piece.timeRange().middle()))) return;
                Subpath kept = FromGeom(piece);
                kept.closed = false;
                result->push_back(std::move(kept));
            };
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) keep(path.portion(cuts[i], cuts[i + 1]));
            if (subpath.closed) {
                // Round the start, from the last cut to the first.
                keep(path.portion(cuts.back(), cuts.front(), true));
            } else {
                if (global(cuts.front()) > 1e-9) keep(path.portion(Geom::PathTime(0, 0), cuts.front()));
                if (end - global(cuts.back()) > 1e-9) {
                    keep(path.portion(cuts.back(), Geom::PathTime(path.size_default() - 1, 1)));
                }
            }
        }
        return true;
    } catch (...) {
        result->clear();
        return false;
    }
}

}  // namespace host::svg
