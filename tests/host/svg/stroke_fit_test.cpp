// The offset edges of cubics against the true offset curves, measured
// here on dense samples of both: every fitted edge lies within the
// tolerance of the curve it stands for, both ways. The largest distance
// measured is printed. Also: where cubics are cut for their strokes. Not
// tested here: joins, caps and the assembled outline (stroke_outline_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "host/svg/stroke_fit.h"
#include "host/svg/stroke_split.h"

namespace {

using namespace host::svg;

constexpr double TOLERANCE = 0.01;

// The distance from p to the curve on [0, 1]: the nearest of many samples,
// then narrowed down around it by halving.
double Nearest(const std::function<Point(double)>& at, Point p) {
    constexpr int SAMPLES = 1000;
    double best = 1e300, bestT = 0;
    for (int i = 0; i <= SAMPLES; ++i) {
        double t = static_cast<double>(i) / SAMPLES, d = Distance(at(t), p);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    double lo = std::max(0.0, bestT - 1.0 / SAMPLES), hi = std::min(1.0, bestT + 1.0 / SAMPLES);
    for (int k = 0; k < 60; ++k) {
        double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (Distance(at(a), p) < Distance(at(b), p)) hi = b;
        else lo = a;
    }
    return std::min(best, Distance(at((lo + hi) / 2), p));
}

// The largest distance between the chain's cubics and the curve, both ways.
double Deviation(const Chain& chain, const PlaneCurve& curve) {
    std::vector<Cubic> cubics;
    Point from = chain.Start();
    for (const Segment& segment : chain.Segments()) {
        cubics.push_back(AsCubic(from, segment));
        from = segment.end;
    }
    double worst = Distance(chain.Start(), curve.at(0));
    worst = std::max(worst, Distance(chain.End(), curve.at(1)));
    for (const Cubic& c : cubics) {
        for (int i = 1; i < 40; ++i) worst = std::max(worst, Nearest(curve.at, At(c, i / 40.0)));
    }
    for (int i = 1; i < 200; ++i) {
        Point p = curve.at(i / 200.0);
        double best = 1e300;
        for (const Cubic& c : cubics) best = std::min(best, Nearest([&c](double t) { return At(c, t); }, p));
        worst = std::max(worst, best);
    }
    return worst;
}

struct OffsetCase {
    const char* what;
    Cubic curve;
    double halfWidth;
};

const OffsetCase CASES[] = {
    {"a gentle arch", {{0, 0}, {30, -40}, {70, -40}, {100, 0}}, 5},
    {"an s-bend", {{0, 0}, {30, -20}, {60, 20}, {90, 0}}, 4},
    {"a wide stroke on a tight bend", {{0, 0}, {50, 0}, {50, 2}, {0, 6}}, 2.5},
    {"a u-turn tighter than the half width", {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, 4.5},
    {"a loop", {{10, 30}, {40, 5}, {40, 55}, {10, 30}}, 7},
    {"a near cusp", {{0, 40}, {40, 0}, {0, 0.6}, {40, 39}}, 3},
    {"a long flat curve", {{0, 0}, {300, 10}, {600, -10}, {900, 5}}, 20},
    {"a thin stroke on a big curve", {{0, 0}, {1000, 3000}, {2000, -3000}, {3000, 0}}, 0.5},
};

TEST(StrokeOffsets, EveryFittedEdgeIsWithinTheToleranceOfTheTrueOffset) {
    double largest = 0;
    for (const OffsetCase& c : CASES) {
        for (const CubicPart& part : SplitForStroke(c.curve, c.halfWidth, TOLERANCE)) {
            if (!(part.t1 > part.t0)) continue;
            Cubic piece = Piece(c.curve, part.t0, part.t1);
            for (int side : {1, -1}) {
                PlaneCurve edge = OffsetCurve(piece, side * c.halfWidth);
                Chain chain(edge.at(0));
                FitCubics(edge, TOLERANCE, &chain);
                double deviation = Deviation(chain, edge);
                largest = std::max(largest, deviation);
                EXPECT_LE(deviation, TOLERANCE) << c.what << ", part " << part.t0 << " to " << part.t1 << ", side "
                                                << side;
                if (part.fold == side) {
                    // The evolute the edge follows there, as closely.
                    PlaneCurve centres = EvoluteCurve(piece);
                    Chain evolute(centres.at(0));
                    FitCubics(centres, TOLERANCE, &evolute);
                    EXPECT_LE(Deviation(evolute, centres), TOLERANCE) << c.what << ", evolute";
                }
            }
        }
    }
    std::printf("largest distance from an offset edge to the true offset: %.5f\n", largest);
}

TEST(StrokeOffsets, ACubicIsCutWhereItsRadiusOfCurvaturePassesTheHalfWidthAndAtItsCusps) {
    // A u-turn whose apex has a radius of curvature of 15/16, below a half
    // width of 4.5: folded on its left where the radius is below 4.5, and
    // cut again at the apex, where the radius is least (the evolute has a
    // cusp there).
    const Cubic turn{{0, 0}, {40, 0}, {40, 10}, {0, 10}};
    std::vector<CubicPart> parts = SplitForStroke(turn, 4.5, TOLERANCE);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].fold, 0);
    EXPECT_EQ(parts[1].fold, 1);
    EXPECT_EQ(parts[2].fold, 1);
    EXPECT_EQ(parts[3].fold, 0);
    for (double t : {parts[1].t0, parts[3].t0}) EXPECT_NEAR(1 / std::fabs(Curvature(turn, t)), 4.5, 1e-6);
    EXPECT_NEAR(parts[2].t0, 0.5, 1e-6);
    // Thinner than the apex's radius: nothing folds, nothing is cut.
    std::vector<CubicPart> thin = SplitForStroke(turn, 0.5, TOLERANCE);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_EQ(thin[0].fold, 0);

    // A cusp at t = 1/2 (the velocity vanishes there): cut around it, the
    // turn of about half a circle between the ends of the cut kept for the
    // round fans.
    const Cubic cusp{{0, 0}, {40, 40}, {0, 40}, {40, 0}};
    std::vector<CubicPart> around = SplitForStroke(cusp, 1, TOLERANCE);
    bool found = false;
    for (const CubicPart& part : around) {
        if (!part.cuspBefore) continue;
        found = true;
        EXPECT_NEAR(part.cusp.x, 20, 1e-6);
        EXPECT_NEAR(part.cusp.y, 30, 1e-6);
        EXPECT_NEAR(std::fabs(part.cuspTurn), 3.14159265, 0.05);
        EXPECT_LT(part.t0, 0.51);
    }
    EXPECT_TRUE(found);
}

}  // namespace
