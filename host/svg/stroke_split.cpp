// Cutting a cubic for its stroke. The parameters where something changes
// are roots of functions of t, found where sampled values change sign and
// refined by bisection.
#include "host/svg/stroke_split.h"

#include <algorithm>
#include <functional>

namespace host::svg {

namespace {

// Samples per unit of t when looking for sign changes: a cubic's speed,
// curvature and their products change sign only a few times, so that
// roots closer together than this are rare and then of no visible effect.
constexpr int ROOT_SAMPLES = 64;
// A turn of the tangent below this (radians) across a near cusp is left to
// the offsets.
constexpr double CUSP_MIN_TURN = 0.02;

std::vector<double> Roots(const std::function<double(double)>& f, double t0, double t1) {
    std::vector<double> roots;
    // The last sample that was not zero, and a sample that was zero since.
    double lastT = t0, last = f(t0);
    double zeroT = -1;
    if (last == 0) zeroT = t0;
    for (int i = 1; i <= ROOT_SAMPLES; ++i) {
        double t = t0 + (t1 - t0) * i / ROOT_SAMPLES;
        double value = f(t);
        if (value == 0) {
            if (zeroT < 0) zeroT = t;
            continue;
        }
        if (last != 0 && (last < 0) != (value < 0)) {
            if (zeroT >= 0) {
                roots.push_back(zeroT);
            } else {
                double lo = lastT, hi = t, flo = last;
                for (int k = 0; k < 60 && hi - lo > 1e-15; ++k) {
                    double mid = (lo + hi) / 2;
                    double fm = f(mid);
                    if (fm == 0) {
                        lo = hi = mid;
                        break;
                    }
                    if ((fm < 0) == (flo < 0)) {
                        lo = mid;
                        flo = fm;
                    } else {
                        hi = mid;
                    }
                }
                roots.push_back((lo + hi) / 2);
            }
        }
        lastT = t;
        last = value;
        zeroT = -1;
    }
    return roots;
}

// Interior local minima of the speed: where the derivative of the squared
// speed, v . a, goes from negative to positive.
std::vector<double> SlowestPoints(const Cubic& c) {
    auto slope = [&c](double t) { return Dot(Velocity(c, t), Acceleration(c, t)); };
    std::vector<double> minima;
    for (double t : Roots(slope, 0, 1)) {
        if (slope(std::max(0.0, t - 1e-7)) < 0 && t > 0 && t < 1) minima.push_back(t);
    }
    return minima;
}

// The stretch around t inside which the curve stays within reach of its
// point at t, as [t - before, t + after].
void NearCusp(const Cubic& c, double t, double reach, double* from, double* to) {
    Point centre = At(c, t);
    auto side = [&](double limit, double direction) {
        double lo = 0, hi = limit;
        if (Distance(At(c, t + direction * hi), centre) <= reach) return hi;
        for (int k = 0; k < 60; ++k) {
            double mid = (lo + hi) / 2;
            if (Distance(At(c, t + direction * mid), centre) <= reach) lo = mid;
            else hi = mid;
        }
        return lo;
    };
    *from = t - side(t, -1);
    *to = t + side(1 - t, 1);
}

double TurnBetween(Point a, Point b) { return std::atan2(Cross(a, b), Dot(a, b)); }

}  // namespace

std::vector<CubicPart> SplitForStroke(const Cubic& c, double halfWidth, double tolerance) {
    // The stretches kept: the whole cubic less its near cusps.
    struct Stretch {
        double t0, t1;
        bool cuspBefore;
        Point cusp;
        double cuspTurn;
    };
    std::vector<Stretch> stretches;
    double start = 0;
    bool cuspBefore = false;
    Point cusp;
    double cuspTurn = 0;
    for (double t : SlowestPoints(c)) {
        double from = 0, to = 0;
        NearCusp(c, t, tolerance / 4, &from, &to);
        if (from < start) continue;
        // The turn in two halves, each less than a half turn, so that its
        // sign is the way the curve turns (at a true cusp either way
        // gives the same: fans all round).
        Point middle = Tangent(c, t);
        double turn = TurnBetween(Tangent(c, from), middle) + TurnBetween(middle, Tangent(c, to));
        if (std::fabs(turn) < CUSP_MIN_TURN && Length(Velocity(c, t)) > 0) continue;
        stretches.push_back({start, from, cuspBefore, cusp, cuspTurn});
        start = to;
        cuspBefore = true;
        cusp = At(c, t);
        cuspTurn = turn;
    }
    stretches.push_back({start, 1, cuspBefore, cusp, cuspTurn});

    std::vector<CubicPart> parts;
    for (const Stretch& stretch : stretches) {
        std::vector<double> cuts = {stretch.t0, stretch.t1};
        // Inflections: the cross product of velocity and acceleration.
        auto bend = [&c](double t) { return Cross(Velocity(c, t), Acceleration(c, t)); };
        // Where the radius of curvature is the half width: |v|^3 equals
        // halfWidth |v x a|.
        auto reach = [&c, halfWidth](double t) {
            Point v = Velocity(c, t);
            double speed = Length(v);
            return halfWidth * std::fabs(Cross(v, Acceleration(c, t))) - speed * speed * speed;
        };
        if (stretch.t1 > stretch.t0) {
            for (double t : Roots(bend, stretch.t0, stretch.t1)) cuts.push_back(t);
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            // The radius is infinite at an inflection, so reach is below 0
            // there; where the curve crawls through it, reach is below 0
            // only for a moment, between two samples of the whole stretch.
            // Searched from each inflection, that moment starts at a
            // sample, and no part that turns tighter than the half width
            // ends at an inflection, where its evolute would run off to
            // infinity.
            std::vector<double> between;
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                for (double t : Roots(reach, cuts[i], cuts[i + 1])) between.push_back(t);
            }
            cuts.insert(cuts.end(), between.begin(), between.end());
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        // Inside folded parts, the evolute has a cusp where the curvature
        // peaks: cut there too, where the radius of curvature turns.
        std::vector<double> more;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            double mid = (cuts[i] + cuts[i + 1]) / 2;
            if (reach(mid) <= 0) continue;
            auto radiusSlope = [&c](double t) {
                const double h = 1e-6;
                return std::fabs(1 / Curvature(c, t + h)) - std::fabs(1 / Curvature(c, t - h));
            };
            double lo = cuts[i] + (cuts[i + 1] - cuts[i]) * 1e-3, hi = cuts[i + 1] - (cuts[i + 1] - cuts[i]) * 1e-3;
            if (hi > lo) {
                for (double t : Roots(radiusSlope, lo, hi)) more.push_back(t);
            }
        }
        cuts.insert(cuts.end(), more.begin(), more.end());
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size() || (cuts.size() == 1 && i == 0); ++i) {
            CubicPart part;
            part.t0 = cuts[i];
            part.t1 = i + 1 < cuts.size() ? cuts[i + 1] : cuts[i];
            double mid = (part.t0 + part.t1) / 2;
            if (reach(mid) > 0) part.fold = Curvature(c, mid) > 0 ? 1 : -1;
            if (i == 0) {
                part.cuspBefore = stretch.cuspBefore;
                part.cusp = stretch.cusp;
                part.cuspTurn = stretch.cuspTurn;
            }
            if (part.t1 - part.t0 > 0 || i == 0) parts.push_back(part);
            if (cuts.size() == 1) break;
        }
    }
    return parts;
}

}  // namespace host::svg
