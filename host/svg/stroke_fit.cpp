// Fitting cubics to offset curves: ends and end tangents kept, the two
// handle lengths chosen so that the cubic passes through the curve's
// middle point, or by least squares on samples of the curve where that
// does not come close enough; split in two where neither does.
#include "host/svg/stroke_fit.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace host::svg {

namespace {

// Samples of the curve inside each piece that the fit must come near.
constexpr int FIT_SAMPLES = 9;
// Samples of a curve searched for the nearest point before refining.
constexpr int NEAREST_SAMPLES = 24;
// Halvings of a piece before the best fit is kept as it is: a piece of a
// 2^-20 of the curve is far below any tolerance for the curves we meet.
constexpr int MAX_DEPTH = 20;

struct Candidate {
    Cubic cubic;
    double error = std::numeric_limits<double>::infinity();
};

// The cubic from p0 to p3 leaving along u0 by alpha and arriving along u1
// by beta.
Cubic WithHandles(Point p0, Point u0, double alpha, Point p3, Point u1, double beta) {
    return {p0, p0 + alpha * u0, p3 - beta * u1, p3};
}

// Bernstein weights of the middle control points at u.
double Weight1(double u) { return 3 * (1 - u) * (1 - u) * u; }
double Weight2(double u) { return 3 * (1 - u) * u * u; }

// The handle lengths that make the cubic pass through m at its middle:
// B(1/2) = (4 p0 + 4 p3 + 3 alpha u0 - 3 beta u1) / 8.
std::optional<Cubic> ThroughMiddle(Point p0, Point u0, Point p3, Point u1, Point m) {
    Point v = (1.0 / 3) * (8 * m - 4 * p0 - 4 * p3);
    double det = -Cross(u0, u1);
    if (std::fabs(det) < 1e-6) return std::nullopt;
    double alpha = Cross(v, -u1) / det;
    double beta = Cross(u0, v) / det;
    if (!(alpha >= 0) || !(beta >= 0)) return std::nullopt;
    return WithHandles(p0, u0, alpha, p3, u1, beta);
}

// The handle lengths of least squares distance to the samples at the
// parameters given, which are then moved to the nearest points of the
// fitted cubic and the fit done again.
std::optional<Cubic> LeastSquares(Point p0, Point u0, Point p3, Point u1, const std::array<Point, FIT_SAMPLES>& samples,
                                  std::array<double, FIT_SAMPLES> params) {
    std::optional<Cubic> fitted;
    for (int round = 0; round < 3; ++round) {
        double aa = 0, ac = 0, cc = 0, ra = 0, rc = 0;
        for (int i = 0; i < FIT_SAMPLES; ++i) {
            double u = params[i];
            Point a = Weight1(u) * u0;
            Point c = Weight2(u) * u1;
            // The cubic with both handles of length zero, at u.
            Point base = At(Cubic{p0, p0, p3, p3}, u);
            Point r = samples[i] - base;
            aa += Dot(a, a);
            ac += Dot(a, c);
            cc += Dot(c, c);
            ra += Dot(r, a);
            rc += Dot(r, c);
        }
        // Minimise the sum of |base + alpha a - beta c - sample|^2.
        double det = aa * cc - ac * ac;
        if (!(std::fabs(det) > 1e-12 * (aa * cc)) || !std::isfinite(det)) break;
        double alpha = (ra * cc - rc * ac) / det;
        double beta = (ra * ac - rc * aa) / det;
        if (!(alpha >= 0) || !(beta >= 0)) break;
        fitted = WithHandles(p0, u0, alpha, p3, u1, beta);
        // Newton's step toward each sample's nearest parameter.
        for (int i = 0; i < FIT_SAMPLES; ++i) {
            double u = params[i];
            Point d = At(*fitted, u) - samples[i];
            Point v = Velocity(*fitted, u);
            double slope = Dot(v, v) + Dot(d, Acceleration(*fitted, u));
            if (slope > 0) params[i] = std::clamp(u - Dot(d, v) / slope, 0.0, 1.0);
        }
    }
    return fitted;
}

double FitError(const PlaneCurve& curve, double t0, double t1, const Cubic& fit,
                const std::array<Point, FIT_SAMPLES>& samples) {
    auto fitAt = [&fit](double u) { return At(fit, u); };
    double error = 0;
    for (const Point& sample : samples) error = std::max(error, DistanceToCurve(fitAt, 0, 1, sample));
    for (int i = 1; i <= FIT_SAMPLES; ++i) {
        double u = static_cast<double>(i) / (FIT_SAMPLES + 1);
        error = std::max(error, DistanceToCurve(curve.at, t0, t1, At(fit, u)));
    }
    return error;
}

// The unit tangent at t, or the direction of a short chord into the piece
// where the curve does not give one.
Point DirectionAt(const PlaneCurve& curve, double t, double t0, double t1, bool atStart) {
    Point direction = curve.direction(t);
    if (!(direction == Point{0, 0})) return direction;
    double h = (t1 - t0) * 1e-4;
    Point p = curve.at(t);
    return atStart ? Unit(curve.at(t + h) - p) : Unit(p - curve.at(t - h));
}

double Fit(const PlaneCurve& curve, double t0, double t1, double tolerance, int depth, Chain* chain) {
    Point p0 = curve.at(t0), p3 = curve.at(t1);
    Point u0 = DirectionAt(curve, t0, t0, t1, true);
    Point u1 = DirectionAt(curve, t1, t0, t1, false);
    std::array<Point, FIT_SAMPLES> samples;
    std::array<double, FIT_SAMPLES> params;
    // Chord lengths of the samples, for the least squares fit's parameters.
    double along = 0;
    Point previous = p0;
    bool straight = true;
    for (int i = 0; i < FIT_SAMPLES; ++i) {
        samples[i] = curve.at(t0 + (t1 - t0) * (i + 1) / (FIT_SAMPLES + 1));
        along += Distance(samples[i], previous);
        params[i] = along;
        previous = samples[i];
    }
    along += Distance(p3, previous);
    // A piece that stays within tolerance of its chord is the chord.
    Point chord = p3 - p0;
    double chordLength = Length(chord);
    for (const Point& sample : samples) {
        double off = chordLength > 0 ? std::fabs(Cross(chord, sample - p0)) / chordLength : Distance(sample, p0);
        double t = chordLength > 0 ? Dot(chord, sample - p0) / (chordLength * chordLength) : 0;
        if (t < 0) off = Distance(sample, p0);
        if (t > 1) off = Distance(sample, p3);
        if (off > tolerance / 2) straight = false;
    }
    if (straight) {
        chain->LineTo(p0);
        chain->LineTo(p3);
        double error = 0;
        for (const Point& sample : samples) {
            error = std::max(error, DistanceToCurve([&](double u) { return p0 + u * chord; }, 0, 1, sample));
        }
        return error;
    }
    for (double& param : params) param = along > 0 ? param / along : 0.5;

    Candidate best;
    std::optional<Cubic> middle = ThroughMiddle(p0, u0, p3, u1, curve.at((t0 + t1) / 2));
    if (middle) best = {*middle, FitError(curve, t0, t1, *middle, samples)};
    if (!(best.error <= tolerance)) {
        if (std::optional<Cubic> squares = LeastSquares(p0, u0, p3, u1, samples, params)) {
            double error = FitError(curve, t0, t1, *squares, samples);
            if (error < best.error) best = {*squares, error};
        }
    }
    if (best.error <= tolerance || depth >= MAX_DEPTH) {
        if (!std::isfinite(best.error)) {
            // No handles fit at all this deep: the chord.
            chain->LineTo(p0);
            chain->LineTo(p3);
            return 0;
        }
        chain->LineTo(p0);
        chain->CubicTo(best.cubic.p1, best.cubic.p2, best.cubic.p3);
        return best.error;
    }
    double middleT = (t0 + t1) / 2;
    double first = Fit(curve, t0, middleT, tolerance, depth + 1, chain);
    double second = Fit(curve, middleT, t1, tolerance, depth + 1, chain);
    return std::max(first, second);
}

}  // namespace

PlaneCurve OffsetCurve(const Cubic& c, double d) {
    return {[c, d](double t) { return At(c, t) + d * QuarterTurn(Tangent(c, t)); },
            [c, d](double t) {
                double k = t <= 0 || t >= 1 ? Curvature(c, std::clamp(t, 1e-9, 1 - 1e-9)) : Curvature(c, t);
                double stretch = 1 - d * k;
                if (!std::isfinite(stretch) || std::fabs(stretch) < 1e-9) return Point{0, 0};
                Point tangent = Tangent(c, t);
                return stretch > 0 ? tangent : -tangent;
            }};
}

PlaneCurve EvoluteCurve(const Cubic& c) {
    return {[c](double t) {
                double k = Curvature(c, t);
                Point p = At(c, t);
                if (!std::isfinite(k) || k == 0) return p;
                return p + (1 / k) * QuarterTurn(Tangent(c, t));
            },
            [](double) { return Point{0, 0}; }};
}

double FitCubics(const PlaneCurve& curve, double tolerance, Chain* chain) {
    return Fit(curve, 0, 1, tolerance, 0, chain);
}

double DistanceToCurve(const std::function<Point(double)>& at, double t0, double t1, Point p) {
    double bestT = t0, best = Distance(at(t0), p);
    const double step = (t1 - t0) / NEAREST_SAMPLES;
    for (int i = 1; i <= NEAREST_SAMPLES; ++i) {
        double t = t0 + step * i;
        double d = Distance(at(t), p);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    // Golden section search around the nearest sample.
    double lo = std::max(t0, bestT - step), hi = std::min(t1, bestT + step);
    const double ratio = 0.6180339887498949;
    double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    double fa = Distance(at(a), p), fb = Distance(at(b), p);
    for (int i = 0; i < 40 && hi - lo > 1e-12 * (t1 - t0); ++i) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - ratio * (hi - lo);
            fa = Distance(at(a), p);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + ratio * (hi - lo);
            fb = Distance(at(b), p);
        }
    }
    return std::min({best, fa, fb});
}

}  // namespace host::svg
