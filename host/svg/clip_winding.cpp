// Rising and falling pieces of curves, filed by height.
#include "host/svg/clip_winding.h"

#include <2geom/bezier-curve.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace host::svg {

namespace {

// Bands per piece, at most: a few pieces to a band where they are short.
constexpr std::size_t PIECES_PER_BAND = 2;
constexpr std::size_t MOST_BANDS = 4096;
// Entries in the bands per piece, at most: long pieces fill many bands,
// and the bands are halved until they fit.
constexpr std::size_t ENTRIES_PER_PIECE = 8;

// Halvings of a piece's times that find where the ray meets it: 2^-60 of
// a curve's time is below the rounding of its points.
constexpr int HALVINGS = 60;

// The times in (0, 1) where the curve's height turns: the roots of the
// derivative of y, for the quadratic and cubic curves the clipper makes.
std::vector<double> Turns(const Geom::Curve& curve) {
    std::vector<double> turns;
    const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve);
    if (bezier == nullptr || bezier->order() < 2) return turns;
    auto add = [&](double t) {
        if (t > 0 && t < 1 && std::isfinite(t)) turns.push_back(t);
    };
    if (bezier->order() == 2) {
        // y' = 2 ((y1 - y0) (1 - t) + (y2 - y1) t)
        double d0 = (*bezier)[1][Geom::Y] - (*bezier)[0][Geom::Y];
        double d1 = (*bezier)[2][Geom::Y] - (*bezier)[1][Geom::Y];
        if (d0 != d1) add(d0 / (d0 - d1));
    } else if (bezier->order() == 3) {
        // y' = 3 (d0 (1 - t)^2 + 2 d1 t (1 - t) + d2 t^2) with d the
        // differences of the control heights: a t^2 + b t + c.
        double d0 = (*bezier)[1][Geom::Y] - (*bezier)[0][Geom::Y];
        double d1 = (*bezier)[2][Geom::Y] - (*bezier)[1][Geom::Y];
        double d2 = (*bezier)[3][Geom::Y] - (*bezier)[2][Geom::Y];
        double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
        double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
        if (scale == 0) return turns;
        if (std::fabs(a) <= 1e-12 * scale) {
            if (b != 0) add(-c / b);
        } else {
            double discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                // The root of the larger size first, the other from their
                // product, so that neither loses digits.
                double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
                if (q != 0) {
                    add(q / a);
                    add(c / q);
                } else {
                    add(0.0);
                }
            }
        }
    } else {
        std::unique_ptr<Geom::Curve> derivative(curve.derivative());
        for (double t : derivative->roots(0, Geom::Y)) add(t);
    }
    std::sort(turns.begin(), turns.end());
    turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
    return turns;
}

}  // namespace

WindingIndex::WindingIndex(const Geom::PathVector& paths) {
    auto addCurve = [&](const Geom::Curve& curve) {
        std::size_t index = curves_.size();
        curves_.emplace_back(curve.duplicate());
        const Geom::Curve& own = *curves_.back();
        bool straight = own.isLineSegment();
        std::vector<double> times{0};
        if (!straight) {
            std::vector<double> turns = Turns(own);
            times.insert(times.end(), turns.begin(), turns.end());
        }
        times.push_back(1);
        // The heights at the cuts, each worked out once, so that the two
        // pieces that meet at a cut agree on it.
        std::vector<double> heights;
        for (std::size_t i = 0; i < times.size(); ++i) {
            heights.push_back(i == 0 ? own.initialPoint()[Geom::Y]
                                     : i + 1 == times.size() ? own.finalPoint()[Geom::Y]
                                                             : own.pointAt(times[i])[Geom::Y]);
        }
        for (std::size_t i = 0; i + 1 < times.size(); ++i) {
            double y0 = heights[i], y1 = heights[i + 1];
            if (!(y0 != y1) || !std::isfinite(y0) || !std::isfinite(y1)) continue;  // level: no ray crosses it
            Piece piece;
            piece.curve = index;
            piece.t0 = times[i];
            piece.t1 = times[i + 1];
            piece.direction = y1 > y0 ? 1 : -1;
            piece.yLow = std::min(y0, y1);
            piece.yHigh = std::max(y0, y1);
            piece.straight = straight;
            Geom::Rect box = straight ? own.boundsFast() : *own.boundsLocal(Geom::Interval(piece.t0, piece.t1));
            piece.xLeft = box.left();
            piece.xRight = box.right();
            pieces_.push_back(piece);
        }
    };
    for (const Geom::Path& path : paths) {
        // With its closing line, whether the path is closed or not.
        for (std::size_t i = 0; i < path.size_closed(); ++i) addCurve(path[i]);
    }
    if (pieces_.empty()) return;
    top_ = pieces_[0].yLow;
    double bottom = pieces_[0].yHigh;
    for (const Piece& piece : pieces_) {
        top_ = std::min(top_, piece.yLow);
        bottom = std::max(bottom, piece.yHigh);
    }
    std::size_t bands = std::clamp<std::size_t>(pieces_.size() / PIECES_PER_BAND, 1, MOST_BANDS);
    auto bandOf = [&](double y) {
        double band = std::floor((y - top_) / bandHeight_);
        return static_cast<std::size_t>(std::clamp(band, 0.0, static_cast<double>(starts_.size() - 2)));
    };
    for (;;) {
        bandHeight_ = (bottom - top_) / static_cast<double>(bands);
        if (!(bandHeight_ > 0)) {
            bands = 1;
            bandHeight_ = 1;
        }
        starts_.assign(bands + 1, 0);
        std::size_t entries = 0;
        for (const Piece& piece : pieces_) entries += bandOf(piece.yHigh) - bandOf(piece.yLow) + 1;
        if (bands == 1 || entries <= ENTRIES_PER_PIECE * pieces_.size()) break;
        bands /= 2;
    }
    for (const Piece& piece : pieces_) {
        for (std::size_t b = bandOf(piece.yLow), last = bandOf(piece.yHigh); b <= last; ++b) ++starts_[b + 1];
    }
    for (std::size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
    bands_.resize(starts_.back());
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        for (std::size_t b = bandOf(piece.yLow), last = bandOf(piece.yHigh); b <= last; ++b) bands_[filled[b]++] = i;
    }
}

bool WindingIndex::Crosses(const Piece& piece, Geom::Point p) const {
    if (p[Geom::X] < piece.xLeft) return true;
    if (p[Geom::X] >= piece.xRight) return false;
    const Geom::Curve& curve = *curves_[piece.curve];
    if (piece.straight) {
        Geom::Point low = curve.initialPoint(), high = curve.finalPoint();
        if (piece.direction < 0) std::swap(low, high);
        // p lies left of the rising line from low to high: the line is
        // met to the right of p.
        return (high[Geom::X] - low[Geom::X]) * (p[Geom::Y] - low[Geom::Y]) -
                   (high[Geom::Y] - low[Geom::Y]) * (p[Geom::X] - low[Geom::X]) >
               0;
    }
    // The time where the piece is at p's height, by halving: the piece
    // only rises or only falls.
    double lowTime = piece.direction > 0 ? piece.t0 : piece.t1;
    double highTime = piece.direction > 0 ? piece.t1 : piece.t0;
    for (int i = 0; i < HALVINGS; ++i) {
        double middle = (lowTime + highTime) / 2;
        if (middle == lowTime || middle == highTime) break;
        if (curve.valueAt(middle, Geom::Y) <= p[Geom::Y]) lowTime = middle;
        else highTime = middle;
    }
    return curve.valueAt((lowTime + highTime) / 2, Geom::X) > p[Geom::X];
}

int WindingIndex::Winding(Geom::Point p) const {
    if (starts_.size() < 2 || !(p[Geom::Y] >= top_)) return 0;
    double band = std::floor((p[Geom::Y] - top_) / bandHeight_);
    if (!(band < static_cast<double>(starts_.size() - 1))) {
        band = static_cast<double>(starts_.size() - 2);
    }
    std::size_t b = static_cast<std::size_t>(band);
    int winding = 0;
    for (std::size_t k = starts_[b]; k < starts_[b + 1]; ++k) {
        const Piece& piece = pieces_[bands_[k]];
        if (p[Geom::Y] >= piece.yLow && p[Geom::Y] < piece.yHigh && Crosses(piece, p)) winding += piece.direction;
    }
    return winding;
}

}  // namespace host::svg
