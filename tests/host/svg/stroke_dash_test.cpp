// Dashes laid along subpaths: where each dash starts and ends by length,
// offsets of either sign, dashes over segment ends and over the start of a
// closed subpath, dashes of length zero, subpaths of no length, and the
// limit. Not tested here: the outlines of the dashes (stroke_outline_test,
// the drawing tests).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/svg/path_data.h"
#include "host/svg/stroke_dash.h"

namespace {

using namespace host::svg;

Outline Parse(const char* data) {
    Outline outline;
    PathDataError error;
    EXPECT_TRUE(ParsePathData(data, 1e-4, 1000, &outline, &error)) << data;
    return outline;
}

// A dash of a path along the x axis, as the x of its ends.
struct Span {
    double from, to;
};

std::vector<Span> Spans(const DashedOutline& dashed) {
    std::vector<Span> spans;
    for (const Subpath& dash : dashed.dashes) {
        EXPECT_FALSE(dash.closed);
        spans.push_back({dash.start.x, dash.segments.back().end.x});
    }
    return spans;
}

TEST(StrokeDashes, DashesFallWhereThePatternAndItsOffsetPutThem) {
    struct Case {
        std::vector<double> pattern;
        double offset;
        std::vector<Span> expected;
    };
    const Case cases[] = {
        {{10, 5}, 0, {{0, 10}, {15, 25}, {30, 40}}},
        {{10, 5}, 3, {{0, 7}, {12, 22}, {27, 37}}},
        {{10, 5}, -3, {{3, 13}, {18, 28}, {33, 40}}},
        {{10, 5}, 10, {{5, 15}, {20, 30}, {35, 40}}},  // the offset ends a dash right at the start
        {{10, 5}, 32, {{0, 8}, {13, 23}, {28, 38}}},   // more than a period
        {{4, 2, 1, 3}, 0, {{0, 4}, {6, 7}, {10, 14}, {16, 17}, {20, 24}, {26, 27}, {30, 34}, {36, 37}}},
    };
    for (const Case& c : cases) {
        std::vector<Span> spans = Spans(DashOutline(Parse("M0 0 H40"), c.pattern, c.offset, 1000));
        ASSERT_EQ(spans.size(), c.expected.size()) << "offset " << c.offset;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].from, c.expected[i].from, 1e-9) << "offset " << c.offset << ", dash " << i;
            EXPECT_NEAR(spans[i].to, c.expected[i].to, 1e-9) << "offset " << c.offset << ", dash " << i;
        }
    }
}

TEST(StrokeDashes, ADashRunsOverSegmentEndsAndMeasuresCurvesByTheirLength) {
    // An L of two lines, 10 and 10: a dash of 14 takes all of the first
    // and 4 of the second, with the corner inside it.
    DashedOutline corner = DashOutline(Parse("M0 0 H10 V10"), {14, 100}, 0, 100);
    ASSERT_EQ(corner.dashes.size(), 1u);
    ASSERT_EQ(corner.dashes[0].segments.size(), 2u);
    EXPECT_NEAR(corner.dashes[0].segments[1].end.x, 10, 1e-9);
    EXPECT_NEAR(corner.dashes[0].segments[1].end.y, 4, 1e-9);
    // A half circle of radius 10 (as cubics): a dash of half its length
    // ends at its top.
    const double quarter = 3.14159265358979 * 10 / 2;
    DashedOutline arc = DashOutline(Parse("M0 0 A10 10 0 0 1 20 0"), {quarter, 2 * quarter}, 0, 100);
    ASSERT_EQ(arc.dashes.size(), 1u);
    EXPECT_NEAR(arc.dashes[0].segments.back().end.x, 10, 1e-3);
    EXPECT_NEAR(arc.dashes[0].segments.back().end.y, -10, 1e-3);
}

TEST(StrokeDashes, ADashOverTheStartOfAClosedSubpathIsOneDash) {
    // A square of 40 around: dashes of 12 with gaps of 8 from an offset of
    // 6 start with 6 of a dash and end with 6 of one (from 34 to 40): the
    // two are one, with the corner at the start inside it.
    DashedOutline square = DashOutline(Parse("M0 0 H10 V10 H0 Z"), {12, 8}, 6, 100);
    ASSERT_EQ(square.dashes.size(), 2u);
    const Subpath& joined = square.dashes.back();
    EXPECT_NEAR(joined.start.x, 0, 1e-9);
    EXPECT_NEAR(joined.start.y, 6, 1e-9);
    EXPECT_NEAR(joined.segments.back().end.x, 6, 1e-9);
    EXPECT_NEAR(joined.segments.back().end.y, 0, 1e-9);
    // A pattern that leaves no gap on it: the subpath stays closed.
    DashedOutline whole = DashOutline(Parse("M0 0 H10 V10 H0 Z"), {50, 5}, 0, 100);
    ASSERT_EQ(whole.dashes.size(), 1u);
    EXPECT_TRUE(whole.dashes[0].closed);
}

TEST(StrokeDashes, DashesOfLengthZeroAreDotsWithTheDirectionThere) {
    DashedOutline open = DashOutline(Parse("M0 0 H10 V10"), {0, 5}, 0, 100);
    EXPECT_TRUE(open.dashes.empty());
    // At 0, 5, 10 (the corner), 15 and 20 (the end).
    ASSERT_EQ(open.dots.size(), 5u);
    EXPECT_NEAR(open.dots[1].at.x, 5, 1e-9);
    EXPECT_NEAR(open.dots[1].direction.x, 1, 1e-9);
    EXPECT_NEAR(open.dots[3].at.y, 5, 1e-9);
    EXPECT_NEAR(open.dots[3].direction.y, 1, 1e-9);
    EXPECT_NEAR(open.dots[4].at.y, 10, 1e-9);
    // Around a closed subpath the dot at its end is the one at its start.
    DashedOutline closed = DashOutline(Parse("M0 0 H10 V10 H0 Z"), {0, 10}, 0, 100);
    EXPECT_EQ(closed.dots.size(), 4u);
}

TEST(StrokeDashes, ASubpathOfNoLengthIsADotWhereItStartsInADash) {
    struct Case {
        const char* data;
        std::vector<double> pattern;
        double offset;
        bool dot;
    };
    const Case cases[] = {
        {"M3 4 Z", {5, 10}, 0, true},
        {"M3 4 Z", {5, 10}, 3, true},
        {"M3 4 Z", {5, 10}, 7, false},     // in the gap
        {"M3 4 Z", {5, 10}, 5, false},     // the dash ends right there
        {"M3 4 L3 4", {5, 10}, 7, false},  // a line to its own start the same
        {"M3 4 L3 4", {5, 10}, -12, true},
        {"M3 4 Z", {0, 10}, 10, true},     // a dash of length zero right there
        {"M3 4 Z", {0, 10}, 5, false},
    };
    for (const Case& c : cases) {
        DashedOutline dashed = DashOutline(Parse(c.data), c.pattern, c.offset, 100);
        EXPECT_TRUE(dashed.dashes.empty()) << c.data << " offset " << c.offset;
        ASSERT_EQ(dashed.dots.size(), c.dot ? 1u : 0u) << c.data << " offset " << c.offset;
        if (!c.dot) continue;
        EXPECT_EQ(dashed.dots[0].at.x, 3);
        EXPECT_EQ(dashed.dots[0].at.y, 4);
        EXPECT_EQ(dashed.dots[0].direction.x, 1);
        EXPECT_EQ(dashed.dots[0].direction.y, 0);
    }
    // Beside other subpaths the pattern starts again at each.
    DashedOutline mixed = DashOutline(Parse("M0 0 H4 M10 0 Z"), {2, 3}, 0, 100);
    EXPECT_EQ(mixed.dashes.size(), 1u);
    ASSERT_EQ(mixed.dots.size(), 1u);
    EXPECT_EQ(mixed.dots[0].at.x, 10);
}

TEST(StrokeDashes, MoreDashesThanTheLimitMakeNone) {
    DashedOutline many = DashOutline(Parse("M0 0 H1000"), {1, 1}, 0, 100);
    EXPECT_TRUE(many.tooMany);
    EXPECT_TRUE(many.dashes.empty());
    // Lengths too small to move along the path stop there too.
    DashedOutline stuck = DashOutline(Parse("M0 0 H1e9"), {1e-9, 1e-9}, 0, 100);
    EXPECT_TRUE(stuck.tooMany);
}

}  // namespace
