// The path-data parser: every command, absolute and relative, implicit
// repetitions, every number form, and bad data reported with its offset
// and drawn up to there. Not tested here: arcs in detail (arc_test) and
// knots (knots_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/svg/path_data.h"

namespace {

using host::svg::Outline;
using host::svg::Point;
using host::svg::Segment;

constexpr double TOLERANCE = 0.001;
constexpr std::size_t NO_LIMIT = static_cast<std::size_t>(-1);

Outline Parse(const std::string& data) {
    Outline outline;
    host::svg::PathDataError error;
    EXPECT_TRUE(host::svg::ParsePathData(data, TOLERANCE, NO_LIMIT, &outline, &error))
        << data << ": offset " << error.offset << ": " << error.reason;
    return outline;
}

// The anchors of every subpath, start first.
std::vector<std::vector<Point>> Anchors(const Outline& outline) {
    std::vector<std::vector<Point>> anchors;
    for (const host::svg::Subpath& subpath : outline) {
        anchors.push_back({subpath.start});
        for (const Segment& segment : subpath.segments) anchors.back().push_back(segment.end);
    }
    return anchors;
}

void ExpectPoint(Point seen, Point expected, const std::string& context) {
    EXPECT_DOUBLE_EQ(seen.x, expected.x) << context;
    EXPECT_DOUBLE_EQ(seen.y, expected.y) << context;
}

struct NumberCase {
    const char* data;
    std::vector<Point> anchors;  // of the one subpath
};

TEST(PathData, ReadsEveryNumberFormAndSeparator) {
    const NumberCase cases[] = {
        {"M1.5.5L2 2", {{1.5, 0.5}, {2, 2}}},
        {"M-1-2l3-4", {{-1, -2}, {2, -6}}},
        {"M1e1,2E-1 L+3e+1 .5", {{10, 0.2}, {30, 0.5}}},
        {"M.5.5.5.5", {{0.5, 0.5}, {0.5, 0.5}}},
        {"M 0,0\t\r\n L 1 , 1", {{0, 0}, {1, 1}}},
        {"M0 0L10.e0 5.", {{0, 0}, {10, 5}}},
        {"M1e-400 0L1 1", {{0, 0}, {1, 1}}},
    };
    for (const NumberCase& c : cases) {
        std::vector<std::vector<Point>> anchors = Anchors(Parse(c.data));
        ASSERT_EQ(anchors.size(), 1u) << c.data;
        ASSERT_EQ(anchors[0].size(), c.anchors.size()) << c.data;
        for (std::size_t i = 0; i < c.anchors.size(); ++i) ExpectPoint(anchors[0][i], c.anchors[i], c.data);
    }
}

TEST(PathData, AbsoluteAndRelativeCommandsReachTheSamePoints) {
    const char* absolute = "M10 10 L20 10 H30 V20 C30 30 20 30 20 20 S10 10 10 20 Q5 25 10 30 T20 30 Z";
    const char* relative = "m10 10 l10 0 h10 v10 c0 10 -10 10 -10 0 s-10 -10 -10 0 q-5 5 0 10 t10 0 z";
    Outline a = Parse(absolute);
    Outline r = Parse(relative);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(a[0].segments.size(), 7u);
    ASSERT_EQ(r[0].segments.size(), a[0].segments.size());
    EXPECT_TRUE(a[0].closed);
    for (std::size_t i = 0; i < a[0].segments.size(); ++i) {
        const std::string at = "segment " + std::to_string(i);
        ExpectPoint(r[0].segments[i].control1, a[0].segments[i].control1, at);
        ExpectPoint(r[0].segments[i].control2, a[0].segments[i].control2, at);
        ExpectPoint(r[0].segments[i].end, a[0].segments[i].end, at);
        EXPECT_EQ(r[0].segments[i].straight, a[0].segments[i].straight) << at;
    }
    // S reflects the last control of the cubic before: (20, 30) about (20, 20).
    ExpectPoint(a[0].segments[4].control1, {20, 10}, "S");
}

TEST(PathData, RepeatedMovesAreLinesAndRelativeMovesFollowTheClosedStart) {
    std::vector<std::vector<Point>> anchors = Anchors(Parse("m1 1 2 2 3 3z m1 0 l1 1 M0 9 Z L5 5"));
    ASSERT_EQ(anchors.size(), 4u);
    EXPECT_EQ(anchors[0].size(), 3u);
    ExpectPoint(anchors[0][2], {6, 6}, "m repeated as l");
    // After z the current point is the subpath's start (1, 1).
    ExpectPoint(anchors[1][0], {2, 1}, "m after z");
    // "M0 9 Z" is a point; a segment after Z starts a subpath at the
    // closed one's start.
    EXPECT_EQ(anchors[2].size(), 1u);
    ExpectPoint(anchors[3][0], {0, 9}, "L after Z");
}

TEST(PathData, QuadraticsBecomeTheCubicOfTheSameCurve) {
    // Control points two thirds of the way to the quadratic's control:
    // with multiples of 3 the elevation is exact.
    Outline outline = Parse("M0 0 Q30 60 90 0 T180 0");
    ASSERT_EQ(outline[0].segments.size(), 2u);
    const Segment& q = outline[0].segments[0];
    EXPECT_FALSE(q.straight);
    EXPECT_EQ(q.control1.x, 20);
    EXPECT_EQ(q.control1.y, 40);
    EXPECT_EQ(q.control2.x, 50);
    EXPECT_EQ(q.control2.y, 40);
    // T reflects the control (30, 60) about (90, 0): (150, -60).
    const Segment& t = outline[0].segments[1];
    EXPECT_EQ(t.control1.x, 90 + 2.0 / 3.0 * 60);
    EXPECT_EQ(t.control1.y, -40);
    EXPECT_EQ(t.control2.x, 180 + 2.0 / 3.0 * -30);
    EXPECT_EQ(t.control2.y, -40);
}

TEST(PathData, SmoothCommandsAfterOtherCommandsStartFromTheCurrentPoint) {
    Outline outline = Parse("M0 0 L10 0 S20 10 30 0 L40 0 T50 10 Q60 0 70 0 S80 0 90 0");
    const std::vector<Segment>& s = outline[0].segments;
    ExpectPoint(s[1].control1, {10, 0}, "S after L");
    ExpectPoint(s[3].control1, {40, 0}, "T after L: control at the current point");
    ExpectPoint(s[5].control1, {70, 0}, "S after Q");
}

struct BadCase {
    const char* data;
    std::size_t offset;
    const char* reason;     // a part of it
    std::size_t segments;   // drawn before the error
};

TEST(PathData, BadDataNameTheirOffsetAndKeepWhatCameBefore) {
    const BadCase cases[] = {
        {"L10 10", 0, "must start with a move", 0},
        {"M0 0 L10 10 L20", 15, "expected a number, found the end (argument 2 of L)", 1},
        {"M0 0 L10 10 X 5", 12, "expected a command or a number, found \"X\"", 1},
        {"M0 0 L1 1 Z 5 5", 12, "expected a command, found \"5\"", 1},
        {"M0 0 L1 1,", 9, "a comma where no number follows", 1},
        {"M0 0 L1 1, L2 2", 9, "a comma where no number follows", 1},
        {"M0 0 A5 5 0 2 1 9 9", 12, "an arc flag (0 or 1)", 0},
        {"M0 0 L1e999 0", 6, "out of range", 0},
        {"M0 0 L- 1", 6, "out of range, or a sign or point without digits", 0},
        {"M0 0 L1 1 L2 2 L3 3", 15, "more than 2 segments", 2},
    };
    for (const BadCase& c : cases) {
        Outline outline;
        host::svg::PathDataError error;
        std::size_t limit = std::string(c.reason).find("more than") == 0 ? 2 : NO_LIMIT;
        EXPECT_FALSE(host::svg::ParsePathData(c.data, TOLERANCE, limit, &outline, &error)) << c.data;
        EXPECT_EQ(error.offset, c.offset) << c.data << ": " << error.reason;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.data << ": " << error.reason;
        EXPECT_EQ(host::svg::SegmentCount(outline), c.segments) << c.data;
    }
}

TEST(PathData, EmptyDataAndLoneMovesDrawNothingAndAClosedMoveIsAPoint) {
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse("  \n").empty());
    EXPECT_TRUE(Parse("M10 10 M20 20").empty());
    // A closed subpath of no segment is a point, which caps paint as a dot.
    Outline point = Parse("M10 10 M20 20 z");
    ASSERT_EQ(point.size(), 1u);
    EXPECT_TRUE(point[0].closed);
    EXPECT_TRUE(point[0].segments.empty());
    ExpectPoint(point[0].start, {20, 20}, "the closed move");
}

}  // namespace
