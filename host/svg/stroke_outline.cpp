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

// Segments a span's closing takes beside its runs' and vertices' edges:
// two caps of at most 64 arcs each, or the lines across the path.
constexpr std::size_t SPAN_ENDS = 140;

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
        Pieces left = SidePieces(1);
        Pieces right = SidePieces(-1);
        std::size_t total = 0;
        for (const Pieces* pieces : {&left, &right}) {
            for (const Chain& chain : pieces->runs) total += chain.Segments().size();
            for (const Chain& chain : pieces->vertices) total += chain.Segments().size();
        }
        if (total <= STROKE_MAX_SUBPATH_SEGMENTS) {
            Whole(left, right, subpath.closed, out);
        } else {
            Spans(left, right, subpath.closed, out);
        }
    }

private:
    // The edge of each run and of each vertex after it on one side, in the
    // path's direction, each a chain of its own.
    struct Pieces {
        std::vector<Chain> runs;
        std::vector<Chain> vertices;
    };

    Pieces SidePieces(int side) {
        double offset = side * halfWidth_;
        Pieces pieces;
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const Run& run = runs_[i];
            Chain edge(run.curve.p0 + offset * QuarterTurn(run.in));
            RunEdge(run, side, &edge);
            pieces.runs.push_back(edge);
            if (i < vertices_.size()) {
                const Run& next = runs_[(i + 1) % runs_.size()];
                Chain turn(run.curve.p3 + offset * QuarterTurn(run.out));
                VertexEdge(vertices_[i], run.out, next.in, side, &turn);
                pieces.vertices.push_back(turn);
            }
        }
        return pieces;
    }

    // The edge on one side from run first to run last and the vertices
    // between them.
    static Chain Edge(const Pieces& pieces, std::size_t first, std::size_t last) {
        Chain chain(pieces.runs[first].Start());
        for (std::size_t i = first; i <= last; ++i) {
            chain.Append(pieces.runs[i]);
            if (i < last) chain.Append(pieces.vertices[i]);
        }
        return chain;
    }

    // One closed subpath along the left and back along the right (two, one
    // per edge, for a closed subpath).
    void Whole(const Pieces& left, const Pieces& right, bool closed, Outline* out) const {
        const std::size_t last = runs_.size() - 1;
        Chain leftEdge = Edge(left, 0, last);
        Chain rightEdge = Edge(right, 0, last);
        if (closed) {
            leftEdge.Append(left.vertices[last]);
            rightEdge.Append(right.vertices[last]);
            out->push_back(leftEdge.Closed());
            out->push_back(rightEdge.Reversed().Closed());
            return;
        }
        Cap(&leftEdge, runs_[last].curve.p3, runs_[last].out, halfWidth_, style_.cap, tolerance_);
        leftEdge.Append(rightEdge.Reversed());
        Cap(&leftEdge, runs_[0].curve.p0, -runs_[0].in, halfWidth_, style_.cap, tolerance_);
        out->push_back(leftEdge.Closed());
    }

    // A stroke too long for one subpath of the host's: in spans of runs,
    // each closed across the path through the point where it ends (as each
    // run's own sweep is), and the joins where the spans meet on their own.
    // Every part is wound as the whole is, so nonzero paints the same.
    void Spans(const Pieces& left, const Pieces& right, bool closed, Outline* out) const {
        const std::size_t last = runs_.size() - 1;
        auto size = [&](std::size_t i) {
            std::size_t n = left.runs[i].Segments().size() + right.runs[i].Segments().size() + 4;
            if (i < left.vertices.size()) n += left.vertices[i].Segments().size() + right.vertices[i].Segments().size();
            return n;
        };
        std::size_t first = 0;
        while (first <= last) {
            std::size_t end = first, used = size(first);
            while (end < last && used + size(end + 1) + SPAN_ENDS <= STROKE_MAX_SUBPATH_SEGMENTS) used += size(++end);
            Chain leftEdge = Edge(left, first, end);
            Chain rightEdge = Edge(right, first, end);
            if (!closed && end == last) {
                Cap(&leftEdge, runs_[last].curve.p3, runs_[last].out, halfWidth_, style_.cap, tolerance_);
            } else {
                leftEdge.LineTo(runs_[end].curve.p3);
            }
            leftEdge.Append(rightEdge.Reversed());
            if (!closed && first == 0) {
                Cap(&leftEdge, runs_[0].curve.p0, -runs_[0].in, halfWidth_, style_.cap, tolerance_);
            } else {
                leftEdge.LineTo(runs_[first].curve.p0);
            }
            out->push_back(leftEdge.Closed());
            if (end < last || closed) {
                // The vertex after the span, on each side, closed through
                // its point.
                Point at = vertices_[end].at;
                Chain leftTurn = left.vertices[end];
                Chain rightTurn = right.vertices[end];
                leftTurn.LineTo(at);
                rightTurn.LineTo(at);
                if (leftTurn.Segments().size() > 2) out->push_back(leftTurn.Closed());
                if (rightTurn.Segments().size() > 2) out->push_back(rightTurn.Reversed().Closed());
            }
            first = end + 1;
        }
    }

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
