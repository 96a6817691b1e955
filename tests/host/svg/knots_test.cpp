// Subpaths as the host's knots: where the knots are, their in and out
// controls, closing onto the start, and smooth joins.
#include <gtest/gtest.h>

#include "host/svg/knots.h"
#include "host/svg/path_data.h"

namespace {

using host::SubpathDescription;

SubpathDescription Knots(const char* data) {
    host::svg::Outline outline;
    host::svg::PathDataError error;
    EXPECT_TRUE(host::svg::ParsePathData(data, 0.001, 1000, &outline, &error)) << data;
    EXPECT_EQ(outline.size(), 1u);
    return host::svg::SubpathKnots(outline.at(0));
}

TEST(Knots, AClosedPolygonHasAKnotPerCornerAndNoControls) {
    SubpathDescription square = Knots("M0 0 H10 V10 H0 Z");
    EXPECT_TRUE(square.closed);
    ASSERT_EQ(square.knots.size(), 4u);
    for (const host::KnotDescription& knot : square.knots) {
        EXPECT_FALSE(knot.in);
        EXPECT_FALSE(knot.out);
        EXPECT_FALSE(knot.smooth);
    }
    // Drawn back to the start before Z: the same four knots.
    EXPECT_EQ(Knots("M0 0 H10 V10 H0 V0 Z").knots.size(), 4u);
}

TEST(Knots, ControlsComeFromTheSegmentsOnEitherSide) {
    SubpathDescription curve = Knots("M0 0 C0 5 5 10 10 10 C15 10 20 5 20 0");
    EXPECT_FALSE(curve.closed);
    ASSERT_EQ(curve.knots.size(), 3u);
    EXPECT_FALSE(curve.knots[0].in);
    EXPECT_EQ(curve.knots[0].out->y, 5);
    EXPECT_EQ(curve.knots[1].in->x, 5);
    EXPECT_EQ(curve.knots[1].out->x, 15);
    EXPECT_TRUE(curve.knots[1].smooth);
    EXPECT_EQ(curve.knots[2].in->x, 20);
    EXPECT_FALSE(curve.knots[2].out);
    EXPECT_FALSE(curve.knots[0].smooth);
    EXPECT_FALSE(curve.knots[2].smooth);
}

TEST(Knots, AClosingCurveArrivesAtTheFirstKnot) {
    SubpathDescription loop = Knots("M0 0 C10 -10 20 10 30 0 C20 20 10 -20 0 0 Z");
    ASSERT_EQ(loop.knots.size(), 2u);
    ASSERT_TRUE(loop.knots[0].in);
    EXPECT_EQ(loop.knots[0].in->x, 10);
    EXPECT_EQ(loop.knots[0].in->y, -20);
}

TEST(Knots, SmoothOnlyWhereTheTangentsGoOnInTheSameDirection) {
    // A line into a curve leaving along it: smooth. Turning back: corner.
    EXPECT_TRUE(Knots("M0 0 L10 0 C20 0 20 10 30 10").knots[1].smooth);
    EXPECT_FALSE(Knots("M0 0 L10 0 C0 0 0 10 30 10").knots[1].smooth);
    EXPECT_FALSE(Knots("M0 0 L10 0 L20 1").knots[1].smooth);
    // A control on its anchor takes the direction from the next control.
    EXPECT_TRUE(Knots("M0 0 L10 0 C10 0 20 0 30 10").knots[1].smooth);
    EXPECT_TRUE(host::svg::IsSmoothJoin({1, 1}, {2, 2}));
    EXPECT_FALSE(host::svg::IsSmoothJoin({0, 0}, {2, 2}));
    EXPECT_FALSE(host::svg::IsSmoothJoin({1, 1}, {-1, -1}));
}

}  // namespace
