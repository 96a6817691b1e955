// Cutting edges where they meet, and keeping the pieces that bound the area.
#include "host/svg/clip_pieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>

namespace host::svg {

namespace {

// The other lengths that decide, as fractions of the same size: a point
// this near an edge is on it, and edges this near one another lie on one
// another...
constexpr double ON_EDGE = PIECE_SIDES / 4;
// ...pieces smaller than this have no sides that can be told apart...
constexpr double TINY_PIECE = PIECE_SIDES;
// ...and ends this near one another are one point of the boundary.
constexpr double SAME_END = PIECE_SIDES * 2;

// The precision asked of lib2geom's crossings of two curves. It is no
// tolerance: asked for a coarse one, it can miss crossings altogether.
constexpr double CROSSING_PRECISION = 1e-9;

// Where edges meet, as times along each path (curve index plus time in
// the curve, so that they sort along it).
using Times = std::vector<std::vector<double>>;

// The curves of each path that repeat one that comes earlier (the same
// curve either way round), which bound nothing the earlier one does not.
// Outlines of strokes go over their own edges again at joins.
using Repeats = std::vector<std::vector<bool>>;

// Whether two curves are one, either way round: their end points and
// control points within near.
bool SameCurve(const Geom::Curve& a, const Geom::Curve& b, double near) {
    auto close = [near](Geom::Point p, Geom::Point q) { return Geom::L2(p - q) <= near; };
    if (a.isLineSegment() && b.isLineSegment()) {
        return (close(a.initialPoint(), b.initialPoint()) && close(a.finalPoint(), b.finalPoint())) ||
               (close(a.initialPoint(), b.finalPoint()) && close(a.finalPoint(), b.initialPoint()));
    }
    const auto* ba = dynamic_cast<const Geom::BezierCurve*>(&a);
    const auto* bb = dynamic_cast<const Geom::BezierCurve*>(&b);
    if (ba == nullptr || bb == nullptr || ba->order() != bb->order()) return false;
    std::size_t n = ba->order();
    bool forward = true, backward = true;
    for (std::size_t i = 0; i <= n; ++i) {
        forward = forward && close((*ba)[i], (*bb)[i]);
        backward = backward && close((*ba)[i], (*bb)[n - i]);
    }
    return forward || backward;
}

// The edges with those of no length left out (each curve starting where
// the one kept before it ends) and each subpath closed; one that ends a
// hair from its start is closed there, with no closing edge of its own.
Geom::PathVector Prepared(const Geom::PathVector& given, double tiny, double gap) {
    Geom::PathVector paths;
    for (const Geom::Path& path : given) {
        std::optional<Geom::Path> kept;
        for (std::size_t i = 0; i < path.size_closed(); ++i) {
            const Geom::Curve& curve = path[i];
            if (curve.boundsFast().maxExtent() <= tiny) continue;
            if (!kept) {
                kept.emplace(curve.initialPoint());
                kept->append(curve);
                continue;
            }
            std::unique_ptr<Geom::Curve> joined(curve.duplicate());
            joined->setInitial(kept->finalPoint());
            kept->append(joined.release());
        }
        if (!kept) continue;
        if (kept->size_open() > 1 && Geom::L2(kept->finalPoint() - kept->initialPoint()) <= gap) {
            kept->setFinal(kept->initialPoint());
        }
        kept->close(true);
        paths.push_back(std::move(*kept));
    }
    return paths;
}

// The ends of other that lie on curve (within near), away from curve's
// own ends: a corner of one edge on another edge, and the ends of the
// stretch where two edges lie on one another, which no crossing marks.
// Each is a meeting of both: its time on curve goes to onCurve, its end
// of other (0 or 1) to onOther.
void EndsOnCurve(const Geom::Curve& curve, const Geom::Curve& other, double near, std::vector<double>* onCurve,
                 std::vector<double>* onOther) {
    Geom::Rect box = curve.boundsFast();
    box.expandBy(near);
    for (double end : {0.0, 1.0}) {
        Geom::Point point = other.pointAt(end);
        if (!box.contains(point)) continue;
        double t = curve.nearestTime(point);
        if (t <= 0 || t >= 1 || Geom::L2(curve.pointAt(t) - point) > near) continue;
        // A time so near an end of curve that the point is that end is
        // no cut.
        if (Geom::L2(curve.initialPoint() - point) <= near || Geom::L2(curve.finalPoint() - point) <= near) continue;
        onCurve->push_back(t);
        onOther->push_back(end);
    }
}

// Where the paths cross one another or themselves, touch, or begin and end
// lying on one another, sorted along each path. Curves are paired only
// where their boxes overlap, found by a sweep along x.
Times MeetingTimes(const Geom::PathVector& paths, double near, Repeats* repeats) {
    struct Piece {
        std::size_t path, curve;
        Geom::Rect box;
    };
    std::vector<Piece> pieces;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        for (std::size_t c = 0; c < paths[p].size_default(); ++c) {
            Geom::Rect box = paths[p][c].boundsFast();
            box.expandBy(near);
            pieces.push_back({p, c, box});
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.box.left() < b.box.left(); });
    Times times(paths.size());
    repeats->assign(paths.size(), {});
    for (std::size_t p = 0; p < paths.size(); ++p) (*repeats)[p].assign(paths[p].size_default(), false);
    // A closed path's end is its start: a meeting there is at time 0.
    auto add = [&](std::size_t path, std::size_t curve, double t) {
        double global = static_cast<double>(curve) + std::clamp(t, 0.0, 1.0);
        if (global > static_cast<double>(paths[path].size_default()) - 1e-9) global = 0;
        times[path].push_back(global);
    };
    std::vector<double> found, ends;
    for (const Piece& piece : pieces) {
        // A cubic may loop across itself.
        const Geom::Curve& curve = paths[piece.path][piece.curve];
        if (curve.isLineSegment()) continue;
        for (const Geom::CurveIntersection& x : curve.intersectSelf(CROSSING_PRECISION)) {
            add(piece.path, piece.curve, x.first);
            add(piece.path, piece.curve, x.second);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size() && pieces[j].box.left() <= pieces[i].box.right(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            if (!a.box.intersects(b.box)) continue;
            const Geom::Curve& ca = paths[a.path][a.curve];
            const Geom::Curve& cb = paths[b.path][b.curve];
            std::size_t count = paths[a.path].size_default();
            bool same = a.path == b.path;
            // Neighbours meet at their shared end, which is no crossing.
            bool aThenB = same && (a.curve + 1) % count == b.curve;
            bool bThenA = same && (b.curve + 1) % count == a.curve;
            if (SameCurve(ca, cb, near)) {
                // The later one is left out: cut at its ends, and its
                // pieces not kept. Their crossings would be everywhere.
                bool aLater = a.path > b.path || (a.path == b.path && a.curve > b.curve);
                const Piece& later = aLater ? a : b;
                (*repeats)[later.path][later.curve] = true;
                add(later.path, later.curve, 0);
                add(later.path, later.curve, 1);
                continue;
            }
            for (const Geom::CurveIntersection& x : ca.intersect(cb, CROSSING_PRECISION)) {
                if (aThenB && x.first > 1 - 1e-9 && x.second < 1e-9) continue;
                if (bThenA && x.second > 1 - 1e-9 && x.first < 1e-9) continue;
                add(a.path, a.curve, x.first);
                add(b.path, b.curve, x.second);
            }
            for (bool aFirst : {true, false}) {
                found.clear();
                ends.clear();
                const Piece& on = aFirst ? a : b;
                const Piece& off = aFirst ? b : a;
                EndsOnCurve(aFirst ? ca : cb, aFirst ? cb : ca, near, &found, &ends);
                for (double t : found) add(on.path, on.curve, t);
                for (double t : ends) add(off.path, off.curve, t);
            }
        }
    }
    for (std::vector<double>& list : times) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end(), [](double x, double y) { return y - x < 1e-9; }), list.end());
    }
    return times;
}

Geom::PathTime TimeOf(double global, std::size_t curves) {
    double whole = std::floor(global);
    std::size_t index = static_cast<std::size_t>(whole);
    if (index >= curves) return Geom::PathTime(curves - 1, 1);
    return Geom::PathTime(index, global - whole);
}

// The piece of a closed path from one time on past its end and start to
// another, made of the two portions on either side of the start (each
// ending where a curve of the path ends, so that they join exactly).
Geom::Path RoundTheStart(const Geom::Path& path, Geom::PathTime from, Geom::PathTime to) {
    Geom::Path piece = path.portion(from, Geom::PathTime(path.size_default() - 1, 1));
    if (to.curve_index > 0 || to.t > 0) {
        Geom::Path rest = path.portion(Geom::PathTime(0, 0), to);
        piece.setFinal(rest.initialPoint());
        piece.append(rest);
    }
    return piece;
}

// The point at a fraction of the way along a piece, by its curves' times.
Geom::Point Along(const Geom::Path& piece, double fraction) {
    return piece.pointAt(fraction * static_cast<double>(piece.size_default()));
}

// Whether the piece lies on the other one: three points of it along it
// are within near of it.
bool LiesOn(const Geom::Path& piece, const Geom::Path& other, double near) {
    for (double fraction : {0.25, 0.5, 0.75}) {
        Geom::Point p = Along(piece, fraction);
        if (Geom::L2(other.pointAt(other.nearestTime(p)) - p) > near) return false;
    }
    return true;
}

// Boxes filed in the cells of a grid over the edges' box, so that those
// near a point are found without looking at all: each box in every cell it
// covers, and one that covers too many cells in a list of its own that
// every look-up reads.
class BoxGrid {
public:
    BoxGrid(const Geom::Rect& over, std::size_t items) : over_(over) {
        cells_ = std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(static_cast<double>(items))), 1, MOST_CELLS);
        width_ = over.width() > 0 ? over.width() / static_cast<double>(cells_) : 1;
        height_ = over.height() > 0 ? over.height() / static_cast<double>(cells_) : 1;
        grid_.resize(cells_ * cells_);
    }

    void Add(const Geom::Rect& box, std::size_t item) {
        std::size_t left = Column(box.left()), right = Column(box.right());
        std::size_t top = Row(box.top()), bottom = Row(box.bottom());
        if ((right - left + 1) * (bottom - top + 1) > MOST_CELLS_PER_BOX) {
            large_.push_back(item);
            return;
        }
        for (std::size_t row = top; row <= bottom; ++row) {
            for (std::size_t column = left; column <= right; ++column) grid_[row * cells_ + column].push_back(item);
        }
    }

    // Calls each(item) for the items whose boxes may hold a point of the
    // box (some more than once).
    template <typename Each>
    void Near(const Geom::Rect& box, Each each) const {
        for (std::size_t item : large_) each(item);
        std::size_t left = Column(box.left()), right = Column(box.right());
        std::size_t top = Row(box.top()), bottom = Row(box.bottom());
        for (std::size_t row = top; row <= bottom; ++row) {
            for (std::size_t column = left; column <= right; ++column) {
                for (std::size_t item : grid_[row * cells_ + column]) each(item);
            }
        }
    }

private:
    static constexpr std::size_t MOST_CELLS = 512;
    static constexpr std::size_t MOST_CELLS_PER_BOX = 64;

    std::size_t Index(double offset, double cell) const {
        double index = std::floor(offset / cell);
        if (!(index > 0)) return 0;
        return static_cast<std::size_t>(std::min(index, static_cast<double>(cells_ - 1)));
    }
    std::size_t Column(double x) const { return Index(x - over_.left(), width_); }
    std::size_t Row(double y) const { return Index(y - over_.top(), height_); }

    Geom::Rect over_;
    std::size_t cells_ = 1;
    double width_ = 1, height_ = 1;
    std::vector<std::vector<std::size_t>> grid_;
    std::vector<std::size_t> large_;
};

}  // namespace

Geom::PathVector BoundaryOfPieces(const Geom::PathVector& given, const AreaRule& filled) {
    Geom::OptRect all = given.boundsFast();
    if (!all) return {};
    const double size = std::max({all->width(), all->height(), 1.0});
    const double near = size * ON_EDGE, step = size * PIECE_SIDES, tiny = size * TINY_PIECE, sameEnd = size * SAME_END;
    Geom::PathVector paths = Prepared(given, near, sameEnd / 2);
    Repeats repeats;
    Times times = MeetingTimes(paths, near, &repeats);
    // Whether the piece bounds the area, and which way round it must go:
    // looked at beside the middle of its longest curve, away from corners.
    auto side = [&](const Geom::Path& piece, bool* reverse) {
        std::size_t longest = 0;
        double length = -1;
        for (std::size_t i = 0; i < piece.size_default(); ++i) {
            double extent = Geom::L2(piece[i].finalPoint() - piece[i].initialPoint()) + piece[i].boundsFast().maxExtent();
            if (extent > length) {
                length = extent;
                longest = i;
            }
        }
        const Geom::Curve& curve = piece[longest];
        Geom::Point tangent = curve.unitTangentAt(0.5);
        if (!std::isfinite(tangent[Geom::X]) || !std::isfinite(tangent[Geom::Y])) return false;
        Geom::Point on = curve.pointAt(0.5), across = Geom::rot90(tangent) * step;
        bool left = filled(on + across), right = filled(on - across);
        *reverse = right;
        return left != right;
    };
    std::vector<Geom::Path> pieces;
    std::vector<Geom::Rect> boxes;
    std::size_t curveCount = 0;
    for (const Geom::Path& path : paths) curveCount += path.size_default();
    Geom::Rect over = *all;
    over.expandBy(near * 8);
    BoxGrid kept(over, curveCount);
    auto keep = [&](const Geom::Path& piece) {
        bool reverse = false;
        if (!side(piece, &reverse)) return;
        // Where edges lie on one another, each of them bounds the area
        // there; it is kept once. A piece lies on a kept one only inside
        // its box, so only the kept ones filed near its corner are asked.
        Geom::Rect box = *piece.boundsFast();
        bool repeated = false;
        kept.Near(Geom::Rect(box.min(), box.min()), [&](std::size_t k) {
            if (repeated) return;
            Geom::Rect wider = boxes[k];
            wider.expandBy(near * 4);
            repeated = wider.contains(box) && LiesOn(piece, pieces[k], near * 4);
        });
        if (repeated) return;
        Geom::Rect wider = box;
        wider.expandBy(near * 4);
        kept.Add(wider, pieces.size());
        pieces.push_back(reverse ? piece.reversed() : piece);
        boxes.push_back(box);
    };
    Geom::PathVector loops;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const Geom::Path& path = paths[p];
        std::size_t curves = path.size_default();
        if (curves == 0) continue;
        const std::vector<double>& cuts = times[p];
        if (cuts.empty()) {
            keep(path);
            continue;
        }
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            Geom::PathTime from = TimeOf(cuts[i], curves);
            Geom::PathTime to = TimeOf(cuts[(i + 1) % cuts.size()], curves);
            Geom::Path piece = i + 1 < cuts.size() ? path.portion(from, to) : RoundTheStart(path, from, to);
            // Pieces too small to have sides (between cuts at one point)
            // are left out; the joining below steps over them.
            if (piece.empty() || piece.size_default() == 0 || piece.boundsFast()->maxExtent() < tiny) continue;
            // The pieces of a repeated curve lie within it.
            double middle = (cuts[i] + (i + 1 < cuts.size() ? cuts[i + 1] : cuts.front() + static_cast<double>(curves))) / 2;
            if (repeats[p][static_cast<std::size_t>(std::floor(middle)) % curves]) continue;
            keep(piece);
        }
    }
    // A piece that closes on itself is a loop; the others are joined where
    // one ends and another begins: the nearest start within sameEnd, the
    // latest piece of those as near.
    BoxGrid starts(over, pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        starts.Add(Geom::Rect(pieces[k].initialPoint(), pieces[k].initialPoint()), k);
    }
    std::vector<bool> used(pieces.size(), false);
    for (std::size_t first = 0; first < pieces.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        Geom::Path loop = pieces[first];
        for (std::size_t guard = 0; guard < pieces.size(); ++guard) {
            Geom::Point end = loop.finalPoint();
            if (Geom::L2(end - loop.initialPoint()) <= sameEnd && loop.size_default() > 1) break;
            std::size_t next = pieces.size();
            double best = sameEnd;
            Geom::Rect around(end, end);
            around.expandBy(sameEnd);
            starts.Near(around, [&](std::size_t k) {
                if (used[k]) return;
                double gap = Geom::L2(pieces[k].initialPoint() - end);
                if (gap < best || (gap == best && (next == pieces.size() || k > next))) {
                    best = gap;
                    next = k;
                }
            });
            if (next == pieces.size()) break;
            used[next] = true;
            loop.setFinal(pieces[next].initialPoint());
            loop.append(pieces[next]);
        }
        loop.close(true);
        loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace host::svg
