// The stroker: each subpath cut into runs that can be offset, the left
// and right edges built along them with the joins between, and the edges
// closed by the caps.
#include "host/svg/stroke_outline.h"

#include <cmath>

#include "host/svg/stroke_chain.h"
#include "host/svg/stroke_cubic.h"
#include "host/svg/stroke_dash.h"
#include "host/svg/stroke_fit.h"
#include "host/svg/stroke_joins.h"
#include "host/svg/stroke_split.h"

namespace host::svg {

namespace {

// Turns below this (radians) need no join: the edges of the two sides
// meet within a billionth of the width.
constexpr double SMOOTH_TURN = 1e-9;

// A piece of the subpath whose edges are offset as one: a line, or a part
// of a cubic from SplitForStroke; a point where a part has no length.
struct Run {
    Cubic curve;
    bool straight = false;
    bool point = false;
    int fold = 0;
    Point in, out;  // unit tangents at its start and end
};

// What comes after a run: the join to the next one.
struct Vertex {
    Point at;
    bool cusp = false;   // a cusp inside a segment: round on both sides
    bool join = false;   // between segments: the stroke's join
    double turn = 0;     // for cusps: the turn with its sign
};

class SubpathStroker {
public:
    SubpathStroker(const StrokeStyle& style, double tolerance)
        : style_(style), halfWidth_(style.width / 2), tolerance_(tolerance) {}

    void Stroke(const Subpath& subpath, Outline* out) {
        runs_.clear();
        vertices_.clear();
        Point at = subpath.start;
        auto add = [&](const Segment& segment) {
            Cubic c = AsCubic(at, segment);
            at = segment.end;
            double scale = std::max({1.0, std::fabs(c.p0.x), std::fabs(c.p0.y)});
            if (Extent(c) <= 1e-12 * scale) return;
            if (!runs_.empty()) vertices_.push_back(Vertex{c.p0, false, true, 0});
            AddSegment(c, segment.straight);
        };
        for (const Segment& segment : subpath.segments) add(segment);
        if (subpath.closed && !(at == subpath.start)) add(Segment{at, subpath.start, subpath.start, true});
        if (runs_.empty()) {
            Subpath dot;
            if (DotOutline(subpath.start, {1, 0}, halfWidth_, style_.cap, tolerance_, &dot)) out->push_back(dot);
            return;
        }
        if (subpath.closed) vertices_.push_back(Vertex{runs_.front().curve.p0, false, true, 0});
        Chain left = Side(1);
        Chain right = Side(-1);
        if (subpath.closed) {
            out->push_back(left.Closed());
            out->push_back(right.Reversed().Closed());
            return;
        }
        const Run& first = runs_.front();
        const Run& last = runs_.back();
        Cap(&left, last.curve.p3, last.out, halfWidth_, style_.cap, tolerance_);
        left.Append(right.Reversed());
        Cap(&left, first.curve.p0, -first.in, halfWidth_, style_.cap, tolerance_);
        out->push_back(left.Closed());
    }

private:
    void AddSegment(const Cubic& c, bool straight) {
        if (straight) {
            Point direction = Unit(c.p3 - c.p0);
            runs_.push_back(Run{c, true, false, 0, direction, direction});
            return;
        }
        std::vector<CubicPart> parts = SplitForStroke(c, halfWidth_, tolerance_);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const CubicPart& part = parts[i];
            Run run;
            run.curve = Piece(c, part.t0, part.t1);
            run.point = !(part.t1 > part.t0) || Extent(run.curve) == 0;
            run.fold = part.fold;
            run.in = run.point ? Tangent(c, part.t0) : Tangent(run.curve, 0);
            run.out = run.point ? Tangent(c, part.t1) : Tangent(run.curve, 1);
            if (i > 0) {
                vertices_.push_back(part.cuspBefore ? Vertex{part.cusp, true, false, part.cuspTurn}
                                                    : Vertex{run.curve.p0, false, false, 0});
            }
            runs_.push_back(run);
        }
    }

    // The edge on one side (+1 left, -1 right), in the path's direction.
    Chain Side(int side) {
        double offset = side * halfWidth_;
        Chain chain(runs_.front().curve.p0 + offset * QuarterTurn(runs_.front().in));
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            RunEdge(runs_[i], side, &chain);
            if (i < vertices_.size()) {
                const Run& next = runs_[(i + 1) % runs_.size()];
                VertexEdge(vertices_[i], runs_[i].out, next.in, side, &chain);
            }
        }
        return chain;
    }

    void RunEdge(const Run& run, int side, Chain* chain) {
        if (run.point) return;
        double offset = side * halfWidth_;
        if (run.straight) {
            Point shift = offset * QuarterTurn(run.in);
            chain->LineTo(run.curve.p0 + shift);
            chain->LineTo(run.curve.p3 + shift);
            return;
        }
        PlaneCurve edge = OffsetCurve(run.curve, offset);
        if (run.fold != side) {
            chain->LineTo(edge.at(0));
            FitCubics(edge, tolerance_, chain);
            return;
        }
        // This side turns tighter than the half width: its offset runs
        // backward between the evolute's ends. Swept across, the part next
        // to the path is covered with one orientation and the part beyond
        // the evolute with the other; the edge below takes the second
        // part the other way round, so that both are wound alike: out to
        // the evolute, along it, to the offset's end, back along the
        // offset, and along the evolute again.
        PlaneCurve evolute = EvoluteCurve(run.curve);
        Chain centres(evolute.at(0));
        FitCubics(evolute, tolerance_, &centres);
        Chain backward(edge.at(0));
        FitCubics(edge, tolerance_, &backward);
        chain->LineTo(edge.at(0));
        chain->Append(centres);
        chain->LineTo(edge.at(1));
        chain->Append(backward.Reversed());
        chain->Append(centres);
        chain->LineTo(edge.at(1));
    }

    void VertexEdge(const Vertex& vertex, Point before, Point after, int side, Chain* chain) {
        double turn = vertex.cusp ? vertex.turn : std::atan2(Cross(before, after), Dot(before, after));
        if (!vertex.cusp && std::fabs(turn) < SMOOTH_TURN) return;
        double offset = side * halfWidth_;
        bool outer = (side > 0) == (turn < 0);
        if (outer) {
            LineJoin join = vertex.cusp ? LineJoin::Round : style_.join;
            OuterJoin(chain, vertex.at, before, after, turn, offset, join, style_.miterLimit, tolerance_);
            return;
        }
        // The inner side runs through the point of the turn, which closes
        // each segment's sweep there. At a cusp the sweep also turns on
        // this side: a fan wound as the rest, back and forth again.
        Point from = vertex.at + offset * QuarterTurn(before);
        Point to = vertex.at + offset * QuarterTurn(after);
        chain->LineTo(from);
        chain->LineTo(vertex.at);
        chain->LineTo(to);
        if (vertex.cusp) {
            ArcTo(chain, vertex.at, -turn, tolerance_);
            chain->LineTo(from);
            chain->LineTo(vertex.at);
            chain->LineTo(to);
        }
    }

    const StrokeStyle& style_;
    double halfWidth_;
    double tolerance_;
    std::vector<Run> runs_;
    std::vector<Vertex> vertices_;
};

}  // namespace

StrokedOutline StrokeOutlineInPlace(const Outline& path, const StrokeStyle& style, double tolerance) {
    StrokedOutline result;
    if (!(style.width > 0) || !std::isfinite(style.width) || !(tolerance > 0)) return result;
    DashedOutline dashed;
    if (style.dashes.empty()) {
        dashed.dashes = path;
    } else {
        dashed = DashOutline(path, style.dashes, style.dashOffset, STROKE_MAX_DASHES);
        if (dashed.tooMany) {
            result.note = "more than " + std::to_string(STROKE_MAX_DASHES) + " dashes; drawn solid";
            dashed.dashes = path;
        }
    }
    SubpathStroker stroker(style, tolerance);
    for (const Subpath& subpath : dashed.dashes) stroker.Stroke(subpath, &result.outline);
    for (const DashDot& dot : dashed.dots) {
        Subpath outline;
        if (DotOutline(dot.at, dot.direction, style.width / 2, style.cap, tolerance, &outline)) {
            result.outline.push_back(outline);
        }
    }
    return result;
}

StrokedOutline StrokeOutline(const Outline& path, const StrokeStyle& style, const Matrix& ctm, double tolerance) {
    if (style.nonScaling) {
        Outline mapped = path;
        TransformOutline(ctm, &mapped);
        return StrokeOutlineInPlace(mapped, style, tolerance);
    }
    double stretch = StretchOf(ctm);
    if (!(stretch > 0) || !std::isfinite(stretch)) return {};
    StrokedOutline result = StrokeOutlineInPlace(path, style, tolerance / stretch);
    TransformOutline(ctm, &result.outline);
    return result;
}

}  // namespace host::svg
