// Even-odd fills turned for nonzero: which subpaths are turned, that a
// turned subpath covers the same area, and which crossings are reported.
// Not tested here: pictures (drawing_render_test draws even_odd.svg).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/svg/even_odd.h"
#include "host/svg/path_data.h"

namespace {

using host::svg::Outline;
using host::svg::Point;
using host::svg::Subpath;

Outline Parse(const std::string& d) {
    Outline outline;
    host::svg::PathDataError error;
    EXPECT_TRUE(host::svg::ParsePathData(d, 0.001, 100000, &outline, &error)) << d << ": " << error.reason;
    return outline;
}

// The signed area of a subpath of straight segments, closed as a fill
// closes it; positive when it turns from x toward y.
double Area(const Subpath& subpath) {
    std::vector<Point> points{subpath.start};
    for (const host::svg::Segment& segment : subpath.segments) points.push_back(segment.end);
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point a = points[i], b = points[(i + 1) % points.size()];
        area += (a.x * b.y - b.x * a.y) / 2;
    }
    return area;
}

// "+" or "-" per subpath, by the way it runs.
std::string Ways(const Outline& outline) {
    std::string ways;
    for (const Subpath& subpath : outline) ways += Area(subpath) > 0 ? '+' : Area(subpath) < 0 ? '-' : '0';
    return ways;
}

std::string Crossed(const std::vector<host::svg::SubpathCrossing>& crossings) {
    std::string text;
    for (const auto& c : crossings) text += (text.empty() ? "" : " ") + std::to_string(c.first) + "x" + std::to_string(c.second);
    return text;
}

TEST(EvenOdd, EachSubpathRunsByTheParityOfItsDepth) {
    struct WayCase {
        const char* d;
        const char* ways;     // after turning
        const char* crossed;  // the crossings reported
    };
    const WayCase cases[] = {
        {"M0 0h10v10h-10z", "+", ""},
        {"M0 0v10h10v-10z", "-", ""},                                       // left as it runs
        {"M0 0h30v30h-30z M10 10h10v10h-10z", "+-", ""},                    // a hole drawn the same way
        {"M0 0h30v30h-30z M10 10v10h10v-10z", "+-", ""},                    // already the other way
        {"M0 0h70v70h-70z M10 10h50v50h-50z M20 20h30v30h-30z M30 30h10v10h-10z", "+-+-", ""},
        {"M10 10h10v10h-10z M0 0h30v30h-30z", "-+", ""},                    // the hole first
        {"M0 0h30v30h-30z M2 2h5v5h-5z M20 20h5v5h-5z M40 0h5v5h-5z", "+--+", ""},  // two holes, one apart
        {"M0 0h20v20h-20z M10 10h20v20h-20z", "++", "0x1"},                 // overlapping
        {"M0 0h20v20h-20z M20 0h20v20h-20z", "++", ""},                     // side by side, touching
        {"M0 0L20 20L20 0L0 20z", "0", "0x0"},                              // a bow tie crosses itself
        // An icon's cross of relative arcs and lines: its sums end 1e-16
        // beside its start, which closes it and crosses nothing.
        {"M5.72 7.47a.75.75 0 0 1 1.06 0L8 8.69l1.22-1.22a.75.75 0 1 1 1.06 1.06L9.06 9.75l1.22 1.22a.75.75 0 1 1-1.06 "
         "1.06L8 10.81l-1.22 1.22a.75.75 0 0 1-1.06-1.06l1.22-1.22-1.22-1.22a.75.75 0 0 1 0-1.06Z",
         "+", ""},
    };
    for (const WayCase& c : cases) {
        Outline outline = Parse(c.d);
        std::vector<host::svg::SubpathCrossing> crossings = host::svg::OrientForNonzero(&outline);
        EXPECT_EQ(Ways(outline), c.ways) << c.d;
        EXPECT_EQ(Crossed(crossings), c.crossed) << c.d;
    }
}

TEST(EvenOdd, CurvedSubpathsAreTurnedByTheirCurvesNotTheirCorners) {
    // Two circles of arcs drawn the same way: the inner becomes a hole.
    Outline outline = Parse("M50 10a40 40 0 1 0 0.001 0z M50 25a25 25 0 1 0 0.001 0z");
    ASSERT_EQ(outline.size(), 2u);
    Point firstControl = outline[1].segments.front().control1;
    EXPECT_TRUE(host::svg::OrientForNonzero(&outline).empty());
    // The turned circle runs the other way: it leaves its start toward the
    // control that used to come last.
    EXPECT_FALSE(outline[1].segments.front().control1 == firstControl);
    EXPECT_TRUE(outline[1].segments.back().end == outline[1].start);
}

TEST(EvenOdd, ATurnedSubpathVisitsTheSamePointsTheOtherWay) {
    // Open (a fill closes it) and with a curve: the closing line is the
    // turned subpath's first segment.
    Subpath subpath = Parse("M0 0 L10 0 C15 0 15 10 10 10 L0 10").front();
    Subpath turned = host::svg::Reversed(subpath);
    ASSERT_EQ(turned.segments.size(), 4u);
    EXPECT_TRUE(turned.start == (Point{0, 0}));
    EXPECT_TRUE(turned.segments[0].end == (Point{0, 10}) && turned.segments[0].straight);
    EXPECT_TRUE(turned.segments[1].end == (Point{10, 10}) && turned.segments[1].straight);
    EXPECT_TRUE(turned.segments[2].control1 == (Point{15, 10}));
    EXPECT_TRUE(turned.segments[2].control2 == (Point{15, 0}));
    EXPECT_TRUE(turned.segments[2].end == (Point{10, 0}));
    EXPECT_TRUE(turned.segments[3].end == (Point{0, 0}));
    EXPECT_FALSE(turned.closed);
}

}  // namespace
