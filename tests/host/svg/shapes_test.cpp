// Basic shapes as the paths SVG defines for them: start points,
// directions, corner radii and their rules, exact circle pieces, point
// lists, and sizes that keep a shape from being drawn. Not tested here:
// the arc pieces' accuracy (arc_test).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/svg/shapes.h"

namespace {

using host::svg::Outline;
using host::svg::Point;

Outline Shape(const std::string& element, const std::map<std::string, std::string>& attributes,
              std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> ignored;
    host::svg::AttributeLookup lookup = [&](std::string_view name) -> std::optional<std::string_view> {
        auto found = attributes.find(std::string(name));
        if (found == attributes.end()) return std::nullopt;
        return std::string_view(found->second);
    };
    return host::svg::ShapeOutline(element, lookup, {200, 100, 0.001}, problems ? problems : &ignored);
}

std::vector<Point> Anchors(const Outline& outline) {
    std::vector<Point> anchors{outline.at(0).start};
    for (const host::svg::Segment& s : outline[0].segments) anchors.push_back(s.end);
    return anchors;
}

TEST(Shapes, ARectIsFourStraightSidesClockwiseFromItsCorner) {
    Outline rect = Shape("rect", {{"x", "10"}, {"y", "20"}, {"width", "30"}, {"height", "40"}});
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_TRUE(rect[0].closed);
    std::vector<Point> anchors = Anchors(rect);
    const std::vector<Point> expected = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    ASSERT_EQ(anchors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(anchors[i], expected[i]) << i;
    for (const host::svg::Segment& s : rect[0].segments) EXPECT_TRUE(s.straight);
}

TEST(Shapes, RoundedCornersStartAfterTheTopLeftCornerAndFollowTheirRules) {
    // One radius given stands for both; radii are at most half a side.
    struct RadiusCase {
        std::map<std::string, std::string> radii;
        double rx, ry;
    };
    const RadiusCase cases[] = {
        {{{"rx", "5"}}, 5, 5},
        {{{"ry", "4"}}, 4, 4},
        {{{"rx", "50"}, {"ry", "3"}}, 15, 3},
        {{{"rx", "-2"}, {"ry", "6"}}, 6, 6},
        {{{"rx", "10%"}}, 15, 20},  // 10% of the viewport's width, 200, then each at most half its side
    };
    for (const RadiusCase& c : cases) {
        std::map<std::string, std::string> attributes = {{"x", "0"}, {"y", "0"}, {"width", "30"}, {"height", "40"}};
        attributes.insert(c.radii.begin(), c.radii.end());
        Outline rect = Shape("rect", attributes);
        ASSERT_EQ(rect.size(), 1u);
        EXPECT_EQ(rect[0].start, (Point{c.rx, 0})) << c.rx;
        // The first side, then the top right corner's arc down to (30, ry).
        std::vector<Point> anchors = Anchors(rect);
        bool reachesCorner = false;
        for (const Point& p : anchors) reachesCorner = reachesCorner || (p.x == 30 && p.y == c.ry);
        EXPECT_TRUE(reachesCorner) << c.rx << " " << c.ry;
        EXPECT_EQ(anchors.back(), (Point{c.rx, 0}));
    }
}

TEST(Shapes, ASmallCircleIsFourCubicQuartersFromItsRightmostPoint) {
    // Radius 2: four pieces lie within 2 x 2.7e-4 of the circle, within the
    // tolerance, so each quarter is one cubic with its controls at
    // 4/3 tan(pi/8) of the radius along the tangents.
    Outline circle = Shape("circle", {{"cx", "10"}, {"cy", "20"}, {"r", "2"}});
    ASSERT_EQ(circle.size(), 1u);
    ASSERT_EQ(circle[0].segments.size(), 4u);
    const double k = 4.0 / 3.0 * std::tan(std::acos(-1.0) / 8) * 2;
    const Point anchors[] = {{12, 20}, {10, 22}, {8, 20}, {10, 18}, {12, 20}};
    // Clockwise as drawn (y down): right, bottom, left, top.
    const Point leaving[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    EXPECT_EQ(circle[0].start, anchors[0]);
    for (int i = 0; i < 4; ++i) {
        const host::svg::Segment& s = circle[0].segments[i];
        EXPECT_NEAR(s.control1.x, anchors[i].x + k * leaving[i].x, 1e-12) << i;
        EXPECT_NEAR(s.control1.y, anchors[i].y + k * leaving[i].y, 1e-12) << i;
        EXPECT_NEAR(s.control2.x, anchors[i + 1].x - k * leaving[(i + 1) % 4].x, 1e-12) << i;
        EXPECT_NEAR(s.control2.y, anchors[i + 1].y - k * leaving[(i + 1) % 4].y, 1e-12) << i;
        EXPECT_NEAR(s.end.x, anchors[i + 1].x, 1e-12) << i;
        EXPECT_NEAR(s.end.y, anchors[i + 1].y, 1e-12) << i;
    }
    // A large circle cuts each quarter into equal pieces instead.
    Outline large = Shape("circle", {{"r", "100"}});
    EXPECT_EQ(large[0].segments.size() % 4, 0u);
    EXPECT_GT(large[0].segments.size(), 4u);
}

TEST(Shapes, PolylinesStayOpenAndPolygonsClose) {
    Outline polyline = Shape("polyline", {{"points", "0,0 10,0 10 10"}});
    Outline polygon = Shape("polygon", {{"points", "0,0 10,0 10 10"}});
    Outline line = Shape("line", {{"x1", "1"}, {"y1", "2"}, {"x2", "3"}, {"y2", "4"}});
    EXPECT_FALSE(polyline[0].closed);
    EXPECT_TRUE(polygon[0].closed);
    EXPECT_EQ(Anchors(polygon).size(), 3u);
    EXPECT_FALSE(line[0].closed);
    EXPECT_EQ(Anchors(line).back(), (Point{3, 4}));
}

TEST(Shapes, WhatKeepsAShapeFromBeingDrawnIsNamed) {
    struct ProblemCase {
        std::string element;
        std::map<std::string, std::string> attributes;
        std::size_t segments;
        std::string problem;  // a part of it; empty: none
    };
    const ProblemCase cases[] = {
        {"rect", {{"width", "-1"}, {"height", "5"}}, 0, "width: -1 is negative"},
        {"rect", {{"width", "0"}, {"height", "5"}}, 0, ""},
        {"circle", {{"r", "-3"}}, 0, "r: -3 is negative"},
        {"ellipse", {}, 0, ""},
        {"ellipse", {{"rx", "auto"}, {"ry", "auto"}}, 0, ""},
        {"ellipse", {{"rx", "-3"}}, 0, "rx: -3 is negative"},
        // A radius absent or auto is the other one: a circle.
        {"ellipse", {{"rx", "3"}}, 4, ""},
        {"ellipse", {{"rx", "auto"}, {"ry", "3"}}, 4, ""},
        {"rect", {{"width", "abc"}, {"height", "5"}}, 0, "width: \"abc\" is not a length"},
        {"polygon", {{"points", "0,0 10,0 10"}}, 1, "an odd number of coordinates"},
        {"polyline", {{"points", "0,0 10,0 x"}}, 1, "points, offset 9: expected a number"},
    };
    for (const ProblemCase& c : cases) {
        std::vector<std::string> problems;
        Outline outline = Shape(c.element, c.attributes, &problems);
        EXPECT_EQ(host::svg::SegmentCount(outline), c.segments) << c.element << " " << c.problem;
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.element;
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.problem;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

}  // namespace
