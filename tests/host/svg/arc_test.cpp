// Arcs: SVG's rules for equal ends, zero and negative radii and radii too
// small, the four flag combinations, pieces of at most 90 degrees, and the
// distance of every piece from the true ellipse, measured and printed.
// Not tested here: the path grammar around arcs (path_data_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/svg/arc.h"

namespace {

using host::svg::AppendArc;
using host::svg::ArcParameters;
using host::svg::Outline;
using host::svg::OutlineBuilder;
using host::svg::Point;
using host::svg::Segment;

constexpr double TOLERANCE = 0.001;

Outline Arc(Point from, ArcParameters arc, Point to, double tolerance = TOLERANCE) {
    OutlineBuilder builder;
    builder.MoveTo(from);
    AppendArc(&builder, arc, to, tolerance);
    return builder.Take();
}

Point Bezier(Point p0, const Segment& s, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.control1.x + c * s.control2.x + d * s.end.x,
            a * p0.y + b * s.control1.y + c * s.control2.y + d * s.end.y};
}

// The largest distance of the pieces from the ellipse (centre, radii,
// rotation in degrees), bounded from above: a point's distance in the
// ellipse's unit-circle frame times the larger radius.
double LargestDeviation(const Outline& outline, Point centre, double rx, double ry, double degrees) {
    double phi = degrees * std::numbers::pi / 180;
    double worst = 0;
    Point from = outline[0].start;
    for (const Segment& segment : outline[0].segments) {
        for (int i = 0; i <= 200; ++i) {
            Point p = Bezier(from, segment, i / 200.0);
            double dx = p.x - centre.x, dy = p.y - centre.y;
            double ux = (std::cos(phi) * dx + std::sin(phi) * dy) / rx;
            double uy = (-std::sin(phi) * dx + std::cos(phi) * dy) / ry;
            worst = std::max(worst, std::fabs(std::hypot(ux, uy) - 1) * std::max(rx, ry));
        }
        from = segment.end;
    }
    return worst;
}

TEST(Arc, EqualEndsDrawNothingAndAZeroRadiusIsAStraightSegment) {
    EXPECT_TRUE(Arc({5, 5}, {10, 10, 0, false, true}, {5, 5}).empty());
    for (ArcParameters zero : {ArcParameters{0, 10, 0, false, true}, ArcParameters{10, 0, 30, true, false}}) {
        Outline outline = Arc({0, 0}, zero, {10, 5});
        ASSERT_EQ(outline.size(), 1u);
        ASSERT_EQ(outline[0].segments.size(), 1u);
        EXPECT_TRUE(outline[0].segments[0].straight);
    }
}

TEST(Arc, RadiiTooSmallAreScaledUpToAHalfEllipseThroughBothEnds) {
    // From (0, 0) to (40, 0) with radius 1: a half circle of radius 20,
    // bulging to y = +20 with the sweep flag set (angles growing), -20
    // without.
    for (bool sweep : {true, false}) {
        Outline outline = Arc({0, 0}, {1, 1, 0, false, sweep}, {40, 0});
        ASSERT_EQ(outline.size(), 1u);
        double farthest = 0;
        Point from = outline[0].start;
        for (const Segment& s : outline[0].segments) {
            for (int i = 0; i <= 100; ++i) {
                double y = Bezier(from, s, i / 100.0).y;
                if (std::fabs(y) > std::fabs(farthest)) farthest = y;
            }
            from = s.end;
        }
        EXPECT_NEAR(farthest, sweep ? -20 : 20, TOLERANCE);
        EXPECT_LE(LargestDeviation(outline, {20, 0}, 20, 20, 0), TOLERANCE);
    }
}

TEST(Arc, NegativeRadiiCountByTheirMagnitude) {
    Outline negative = Arc({0, 0}, {-15, -15, 0, false, true}, {30, 0});
    Outline positive = Arc({0, 0}, {15, 15, 0, false, true}, {30, 0});
    ASSERT_EQ(negative[0].segments.size(), positive[0].segments.size());
    for (std::size_t i = 0; i < positive[0].segments.size(); ++i) {
        EXPECT_EQ(negative[0].segments[i].end.x, positive[0].segments[i].end.x);
        EXPECT_EQ(negative[0].segments[i].end.y, positive[0].segments[i].end.y);
    }
}

TEST(Arc, TheFlagsChooseAmongTheFourArcs) {
    // Radius 10 from (0, 0) to (10, 0): centres at (5, +-8.66); the large
    // arcs sweep 300 degrees, the small ones 60.
    struct FlagCase {
        bool large, sweep;
        double centreY;
        std::size_t fewestPieces;
    };
    const double h = std::sqrt(75.0);
    for (FlagCase c : {FlagCase{false, false, -h, 1}, FlagCase{false, true, h, 1}, FlagCase{true, false, h, 4},
                       FlagCase{true, true, -h, 4}}) {
        Outline outline = Arc({0, 0}, {10, 10, 0, c.large, c.sweep}, {10, 0});
        EXPECT_GE(outline[0].segments.size(), c.fewestPieces);
        EXPECT_LE(LargestDeviation(outline, {5, c.centreY}, 10, 10, 0), TOLERANCE)
            << "large " << c.large << " sweep " << c.sweep;
    }
}

TEST(Arc, PiecesSpanAtMostNinetyDegreesAndMoreWhenTheRadiusAsks) {
    // A small half circle: exactly two quarter pieces.
    EXPECT_EQ(Arc({0, 0}, {1, 1, 0, false, true}, {2, 0})[0].segments.size(), 2u);
    // A large one needs more pieces to stay within the tolerance.
    EXPECT_GT(Arc({0, 0}, {1000, 1000, 0, false, true}, {2000, 0})[0].segments.size(), 2u);
}

TEST(Arc, EveryPieceLiesWithinAThousandthOfAPixelOfTheEllipse) {
    struct EllipseCase {
        double rx, ry, rotation;
    };
    const EllipseCase ellipses[] = {{1, 1, 0},      {3.6, 3.6, 0},   {10, 4, 30},  {100, 100, 0},
                                    {500, 40, 75},  {2000, 2000, 0}, {30000, 10, -20}};
    double worst = 0;
    for (const EllipseCase& e : ellipses) {
        for (double start = 0; start < 360; start += 37) {
            for (double sweep : {30.0, 89.0, 91.0, 179.0, 270.0, 359.0}) {
                double phi = e.rotation * std::numbers::pi / 180;
                auto at = [&](double degrees) {
                    double t = degrees * std::numbers::pi / 180;
                    return Point{e.rx * std::cos(t) * std::cos(phi) - e.ry * std::sin(t) * std::sin(phi),
                                 e.rx * std::cos(t) * std::sin(phi) + e.ry * std::sin(t) * std::cos(phi)};
                };
                Outline outline = Arc(at(start), {e.rx, e.ry, e.rotation, sweep > 180, true}, at(start + sweep));
                double deviation = LargestDeviation(outline, {0, 0}, e.rx, e.ry, e.rotation);
                EXPECT_LE(deviation, TOLERANCE) << e.rx << " x " << e.ry << " from " << start << " by " << sweep;
                worst = std::max(worst, deviation);
            }
        }
    }
    std::printf("largest distance of an arc piece from its ellipse: %.3g pixels (bound %g)\n", worst, TOLERANCE);
}

TEST(Arc, HugeArcsAreCutIntoAtMostTheLimitOfPieces) {
    // Radii scaled up to 1e131 to reach the end point (found by fuzzing).
    Outline outline = Arc({1.5, 0.5}, {10, 5, 30, true, false}, {1.5, -1e131});
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_LE(outline[0].segments.size(), static_cast<std::size_t>(host::svg::ARC_MAX_PIECES));
    EXPECT_EQ(outline[0].segments.back().end.y, -1e131);
}

TEST(Arc, TheDeviationFormulaMatchesAQuarterCircle) {
    // The known figure for a quarter circle of radius 1: 2.7e-4.
    EXPECT_NEAR(host::svg::ArcPieceDeviation(std::numbers::pi / 2), 2.725e-4, 1e-6);
    Outline quarter = Arc({1, 0}, {1, 1, 0, false, true}, {0, 1}, 1.0);
    ASSERT_EQ(quarter[0].segments.size(), 1u);
    EXPECT_NEAR(LargestDeviation(quarter, {0, 0}, 1, 1, 0), host::svg::ArcPieceDeviation(std::numbers::pi / 2),
                1e-6);
}

}  // namespace
