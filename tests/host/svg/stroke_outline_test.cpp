// The stroker's outlines against the area SVG says a stroke paints,
// computed here from its definition: the line across the path, a width
// long, swept along it (plus joins and caps). Each case fills the outline
// with the nonzero rule on a grid of points and asks the definition about
// each point; points within a few tolerances of the edge are not asked.
// Also: how far joins reach, strokes under transforms, dots, and how few
// cubics a round outline takes. Not tested here: the knots and files these
// outlines become (the drawing tests do that).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "host/svg/path_data.h"
#include "host/svg/stroke_cubic.h"
#include "host/svg/stroke_joins.h"
#include "host/svg/stroke_outline.h"

namespace {

using namespace host::svg;

constexpr double TOLERANCE = 0.01;

Outline Parse(const char* data) {
    Outline outline;
    PathDataError error;
    EXPECT_TRUE(ParsePathData(data, 1e-4, 100000, &outline, &error)) << data;
    return outline;
}

// The outline as line pieces, each cubic cut into many.
std::vector<std::pair<Point, Point>> Flattened(const Outline& outline) {
    std::vector<std::pair<Point, Point>> lines;
    for (const Subpath& subpath : outline) {
        EXPECT_TRUE(subpath.closed);
        Point at = subpath.start;
        for (const Segment& segment : subpath.segments) {
            Cubic c = AsCubic(at, segment);
            // Pieces short enough that the chords stray far less than
            // the margin the comparisons keep from the edge.
            const int pieces =
                segment.straight ? 1 : std::clamp(static_cast<int>(2 * std::sqrt(Extent(c) / TOLERANCE)) + 1, 2, 64);
            Point previous = at;
            for (int i = 1; i <= pieces; ++i) {
                Point next = At(c, static_cast<double>(i) / pieces);
                lines.emplace_back(previous, next);
                previous = next;
            }
            at = segment.end;
        }
        lines.emplace_back(at, subpath.start);
    }
    return lines;
}

int Winding(const std::vector<std::pair<Point, Point>>& lines, Point p) {
    int winding = 0;
    for (const auto& [a, b] : lines) {
        if (a.y <= p.y && b.y > p.y && Cross(b - a, p - a) > 0) ++winding;
        if (a.y > p.y && b.y <= p.y && Cross(b - a, p - a) < 0) --winding;
    }
    return winding;
}

// Whether p lies on the line across the curve at some t, within half a
// width of it: the swept line of SVG's stroke (of a butt-capped piece).
bool OnSweep(const Cubic& c, double halfWidth, Point p) {
    constexpr int SAMPLES = 600;
    auto foot = [&](double t) { return Dot(p - At(c, t), Velocity(c, t)); };
    double previous = foot(0);
    for (int i = 1; i <= SAMPLES; ++i) {
        double t1 = static_cast<double>(i) / SAMPLES, value = foot(t1);
        if ((previous <= 0) != (value <= 0)) {
            double lo = static_cast<double>(i - 1) / SAMPLES, hi = t1;
            for (int k = 0; k < 40; ++k) {
                double mid = (lo + hi) / 2;
                if ((foot(mid) <= 0) == (previous <= 0)) lo = mid;
                else hi = mid;
            }
            if (Distance(p, At(c, (lo + hi) / 2)) <= halfWidth) return true;
        }
        previous = value;
    }
    return false;
}

// Compares the filled outline with inside() on a grid over the box, but
// for points near the edge (where inside() differs within reach of them).
void ExpectPaints(const Outline& outline, const std::function<bool(Point)>& inside, Point low, Point high,
                  int steps, const std::string& what) {
    const double reach = 4 * TOLERANCE;
    auto lines = Flattened(outline);
    int asked = 0, wrong = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            Point p{low.x + (high.x - low.x) * i / steps, low.y + (high.y - low.y) * j / steps};
            bool expected = inside(p);
            bool nearEdge = false;
            for (int k = 0; k < 8 && !nearEdge; ++k) {
                Point q = p + reach * Point{std::cos(k * std::numbers::pi / 4), std::sin(k * std::numbers::pi / 4)};
                nearEdge = inside(q) != expected;
            }
            if (nearEdge) continue;
            ++asked;
            if ((Winding(lines, p) != 0) != expected) {
                if (++wrong <= 5) ADD_FAILURE() << what << ": at " << p.x << ", " << p.y << " expected "
                                                << (expected ? "inside" : "outside");
            }
        }
    }
    EXPECT_GT(asked, steps * steps / 2) << what;
    EXPECT_EQ(wrong, 0) << what << " (of " << asked << " points)";
}

struct CurveCase {
    const char* what;
    const char* data;  // one cubic
    double width;
};

// Curves that turn gently, both ways, tighter than half the width (where
// the inner edge follows the evolute), back on themselves, and around a
// near cusp.
const CurveCase CURVES[] = {
    {"an s-bend", "M0 0 C 30 -20 60 20 90 0", 8},
    {"a u-turn tighter than the width", "M0 0 C 40 0 40 10 0 10", 9},
    {"a loop wider than itself", "M10 30 C 40 5 40 55 10 30", 14},
    {"a near cusp", "M0 40 C 40 0 0 0.6 40 39", 6},
    {"a bend with a peak of curvature", "M0 0 C 50 0 50 2 0 6", 5},
};

TEST(StrokeOutline, FilledNonzeroACurvesOutlinePaintsItsSweptArea) {
    for (const CurveCase& curve : CURVES) {
        Outline path = Parse(curve.data);
        ASSERT_EQ(path.size(), 1u);
        Cubic c = AsCubic(path[0].start, path[0].segments[0]);
        StrokeStyle style;
        style.width = curve.width;
        StrokedOutline stroke = StrokeOutlineInPlace(path, style, TOLERANCE);
        Point low{1e9, 1e9}, high{-1e9, -1e9};
        for (Point p : {c.p0, c.p1, c.p2, c.p3}) {
            low = {std::min(low.x, p.x - curve.width), std::min(low.y, p.y - curve.width)};
            high = {std::max(high.x, p.x + curve.width), std::max(high.y, p.y + curve.width)};
        }
        ExpectPaints(stroke.outline, [&](Point p) { return OnSweep(c, curve.width / 2, p); }, low, high, 90,
                     curve.what);
    }
}

// Round joins and round caps paint every point within half the width of
// the path: the oracle is the distance to the polyline.
TEST(StrokeOutline, RoundJoinsAndCapsPaintWhatIsWithinHalfTheWidth) {
    const std::vector<Point> points = {{0, 0}, {20, 0}, {25, 15}, {5, 14}, {30, 30}, {31, 0}};
    std::string data = "M0 0";
    for (std::size_t i = 1; i < points.size(); ++i) {
        data += " L" + std::to_string(points[i].x) + " " + std::to_string(points[i].y);
    }
    StrokeStyle style;
    style.width = 6;
    style.join = LineJoin::Round;
    style.cap = LineCap::Round;
    StrokedOutline stroke = StrokeOutlineInPlace(Parse(data.c_str()), style, TOLERANCE);
    auto near = [&](Point p) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            Point a = points[i - 1], d = points[i] - a;
            double t = std::clamp(Dot(p - a, d) / Dot(d, d), 0.0, 1.0);
            if (Distance(p, a + t * d) <= 3) return true;
        }
        return false;
    };
    ExpectPaints(stroke.outline, near, {-5, -5}, {36, 35}, 120, "a polyline with round joins");
}

// A polyline whose stroke is far too long for one of the host's subpaths,
// open and closed: it comes in spans that are each small enough and
// together paint what one would.
TEST(StrokeOutline, AStrokeTooLongForOneSubpathIsCutIntoSpansThatPaintTheSame) {
    std::vector<Point> points;
    for (int i = 0; i <= 600; ++i) points.push_back({i * 0.05, (i % 2) * 1.5 + (i % 7) * 0.2});
    for (bool closed : {false, true}) {
        std::string data = "M0 0";
        for (std::size_t i = 1; i < points.size(); ++i) {
            data += " L" + std::to_string(points[i].x) + " " + std::to_string(points[i].y);
        }
        if (closed) data += " Z";
        StrokeStyle style;
        style.width = 0.6;
        style.join = LineJoin::Round;
        style.cap = LineCap::Round;
        StrokedOutline stroke = StrokeOutlineInPlace(Parse(data.c_str()), style, TOLERANCE);
        EXPECT_GT(stroke.outline.size(), 2u);
        for (const Subpath& subpath : stroke.outline) {
            EXPECT_LE(subpath.segments.size(), STROKE_MAX_SUBPATH_SEGMENTS + 1);
        }
        std::vector<Point> path = points;
        if (closed) path.push_back(points.front());
        auto near = [&](Point p) {
            for (std::size_t i = 1; i < path.size(); ++i) {
                Point a = path[i - 1], d = path[i] - a;
                double t = std::clamp(Dot(p - a, d) / Dot(d, d), 0.0, 1.0);
                if (Distance(p, a + t * d) <= 0.3) return true;
            }
            return false;
        };
        ExpectPaints(stroke.outline, near, {-0.5, -0.5}, {30.5, 3}, 150,
                     closed ? "a long closed polyline" : "a long open polyline");
    }
}

TEST(StrokeOutline, AClosedSubpathsStrokeIsARingWithItsMiddleOpen) {
    StrokeStyle style;
    style.width = 4;
    StrokedOutline stroke = StrokeOutlineInPlace(Parse("M0 0 H20 V20 H0 Z"), style, TOLERANCE);
    ASSERT_EQ(stroke.outline.size(), 2u);
    auto inside = [](Point p) {
        bool outer = std::fabs(p.x - 10) <= 12 && std::fabs(p.y - 10) <= 12;
        bool hole = std::fabs(p.x - 10) < 8 && std::fabs(p.y - 10) < 8;
        return outer && !hole;  // miter corners: the full square ring
    };
    ExpectPaints(stroke.outline, inside, {-4, -4}, {24, 24}, 70, "a stroked square");
}

// How far the outside of a join reaches from its corner, along the line
// halfway between the two segments, for two segments meeting at an angle.
double Reach(LineJoin join, double limit, double angleDegrees, double width) {
    double turn = (180 - angleDegrees) * std::numbers::pi / 180;
    Point leaving{std::cos(turn), std::sin(turn)};
    std::string data = "M-20 0 L0 0 L" + std::to_string(20 * leaving.x) + " " + std::to_string(20 * leaving.y);
    StrokeStyle style;
    style.width = width;
    style.join = join;
    style.miterLimit = limit;
    StrokedOutline stroke = StrokeOutlineInPlace(Parse(data.c_str()), style, TOLERANCE);
    // The outer side of a left turn is on the right: away from the
    // bisector of the two directions back along each segment.
    Point axis = -Unit(Point{-1, 0} + leaving);
    double reach = 0;
    for (const auto& [a, b] : Flattened(stroke.outline)) reach = std::max({reach, Dot(a, axis), Dot(b, axis)});
    return reach;
}

TEST(StrokeOutline, JoinsReachAsFarAsTheirKindAndTheMiterLimitSay) {
    const double w = 4, r = w / 2;
    struct JoinCase {
        LineJoin join;
        double limit;
        double angle;  // degrees between the two segments
        double reach;  // from the corner, along the axis
    };
    auto miter = [&](double angle) { return r / std::sin(angle * std::numbers::pi / 360); };
    auto bevel = [&](double angle) { return r * std::sin(angle * std::numbers::pi / 360); };
    const JoinCase cases[] = {
        // 1 / sin(a / 2) = 4 at a = 28.955 degrees.
        {LineJoin::Miter, 4, 30, miter(30)},
        {LineJoin::Miter, 4, 28, bevel(28)},
        {LineJoin::Miter, 2, 61, miter(61)},
        {LineJoin::Miter, 2, 59, bevel(59)},
        {LineJoin::MiterClip, 4, 30, miter(30)},
        {LineJoin::MiterClip, 4, 20, 4 * r},
        {LineJoin::MiterClip, 1.5, 60, 1.5 * r},
        {LineJoin::Bevel, 10, 90, bevel(90)},
        {LineJoin::Round, 4, 90, r},
        {LineJoin::Round, 4, 10, r},
    };
    for (const JoinCase& c : cases) {
        EXPECT_NEAR(Reach(c.join, c.limit, c.angle, w), c.reach, TOLERANCE)
            << "join " << static_cast<int>(c.join) << " limit " << c.limit << " at " << c.angle << " degrees";
    }
}

struct Box {
    Point low{1e9, 1e9}, high{-1e9, -1e9};
};

Box BoxOf(const Outline& outline) {
    Box box;
    for (const auto& [a, b] : Flattened(outline)) {
        for (Point p : {a, b}) {
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
        }
    }
    return box;
}

TEST(StrokeOutline, AnUnevenScaleStretchesTheWidthUnlessTheStrokeDoesNotScale) {
    Outline line = Parse("M0 0 L10 0");
    StrokeStyle style;
    style.width = 2;
    const Matrix stretch = Scaling(3, 5);
    Box scaled = BoxOf(StrokeOutline(line, style, stretch, TOLERANCE).outline);
    EXPECT_NEAR(scaled.low.y, -5, 1e-9);
    EXPECT_NEAR(scaled.high.y, 5, 1e-9);
    EXPECT_NEAR(scaled.high.x, 30, 1e-9);
    style.nonScaling = true;
    style.cap = LineCap::Square;
    Box fixed = BoxOf(StrokeOutline(line, style, stretch, TOLERANCE).outline);
    EXPECT_NEAR(fixed.low.y, -1, 1e-9);
    EXPECT_NEAR(fixed.high.y, 1, 1e-9);
    EXPECT_NEAR(fixed.high.x, 31, 1e-9);
    EXPECT_NEAR(fixed.low.x, -1, 1e-9);
}

TEST(StrokeOutline, ASubpathOfNoLengthIsADotWithRoundOrSquareCapsAndNothingWithButt) {
    StrokeStyle style;
    style.width = 6;
    Outline point = Parse("M5 5 L5 5");
    EXPECT_TRUE(StrokeOutlineInPlace(point, style, TOLERANCE).outline.empty());
    style.cap = LineCap::Round;
    ExpectPaints(StrokeOutlineInPlace(point, style, TOLERANCE).outline,
                 [](Point p) { return Distance(p, {5, 5}) <= 3; }, {0, 0}, {10, 10}, 40, "a round dot");
    style.cap = LineCap::Square;
    ExpectPaints(StrokeOutlineInPlace(point, style, TOLERANCE).outline,
                 [](Point p) { return std::fabs(p.x - 5) <= 3 && std::fabs(p.y - 5) <= 3; }, {0, 0}, {10, 10}, 40,
                 "a square dot");
}

// A stroked circle's edges are circles: a cubic per quarter turn or less
// would do if each came within the tolerance; the outline may use no more
// than the fewest pieces that do, on each side, plus a few where it is cut.
TEST(StrokeOutline, ARoundOutlineTakesAboutAsFewCubicsAsTheToleranceAllows) {
    for (double radius : {5.0, 50.0, 500.0}) {
        Outline circle = Parse(("M" + std::to_string(radius) + " 0 A" + std::to_string(radius) + " " +
                                std::to_string(radius) + " 0 1 1 " + std::to_string(-radius) + " 0 A" +
                                std::to_string(radius) + " " + std::to_string(radius) + " 0 1 1 " +
                                std::to_string(radius) + " 0 Z")
                                   .c_str());
        StrokeStyle style;
        style.width = radius / 5;
        StrokedOutline stroke = StrokeOutlineInPlace(circle, style, TOLERANCE);
        std::size_t cubics = 0;
        for (const Subpath& subpath : stroke.outline) {
            for (const Segment& segment : subpath.segments) cubics += !segment.straight;
        }
        std::size_t fewest = 0;
        for (double edge : {radius * 0.9, radius * 1.1}) {
            int pieces = 4;
            while (ArcError(edge, 2 * std::numbers::pi / pieces) > TOLERANCE) ++pieces;
            fewest += pieces;
        }
        EXPECT_LE(cubics, 2 * fewest) << "radius " << radius;
        EXPECT_GE(cubics, fewest / 2) << "radius " << radius;
    }
}

// Outlines stay beside the path they stroke: every point of the outline
// (ends and control points) lies within the path's control box grown by
// the width, for curves that turn tighter than the half width, creep
// through an inflection or reverse at a cusp.
struct StrokeCase {
    const char* what;
    const char* d;
    double width;
    LineJoin join;
    LineCap cap;
};

const StrokeCase CASES[] = {
    // An icon's segment whose first handle is 0.007 long: the curve
    // creeps through an inflection at t = 0.007, tighter than the half
    // width on both sides of it.
    {"creeping inflection", "M4 4c.005 -.005 .432 -.446 1.378 -.17", 2, LineJoin::Bevel, LineCap::Butt},
    {"creeping inflection, round", "M20 20c2 0 3.788 -.502 4.742 -1.389c.005 -.005 .432 -.446 1.378 -.17", 2,
     LineJoin::Round, LineCap::Round},
    {"creeping inflection, reversed", "M5.378 3.83C4.432 3.554 4.005 3.995 4 4", 2, LineJoin::Bevel,
     LineCap::Butt},
    {"cusp", "M5 45 C 45 5 5 5 45 45", 6, LineJoin::Miter, LineCap::Butt},
    {"near cusp", "M55 45 C 95 5 55 5.6 95 44", 6, LineJoin::Miter, LineCap::Butt},
    {"loop", "M5 95 C 60 50 -10 50 45 95", 6, LineJoin::Miter, LineCap::Round},
    {"tight turn", "M10 10 C 10 12 12 12 12 10", 8, LineJoin::Round, LineCap::Square},
};

class StrokeOutlineTest : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeOutlineTest, TheOutlineStaysWithinTheWidthOfThePath) {
    const StrokeCase& c = GetParam();
    Outline path;
    PathDataError error;
    ASSERT_TRUE(ParsePathData(c.d, 0.001, 100000, &path, &error)) << error.reason;
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    auto grow = [&](Point p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    };
    for (const auto& subpath : path) {
        grow(subpath.start);
        for (const auto& segment : subpath.segments) {
            grow(segment.control1);
            grow(segment.control2);
            grow(segment.end);
        }
    }
    StrokeStyle style;
    style.width = c.width;
    style.join = c.join;
    style.cap = c.cap;
    StrokedOutline stroked = StrokeOutlineInPlace(path, style, 0.01);
    ASSERT_FALSE(stroked.outline.empty());
    // A miter of the default limit reaches 2 widths out; the fitted
    // cubics' controls stray a little past the true edge.
    const double margin = 2.5 * c.width;
    auto inside = [&](Point p) {
        return p.x >= left - margin && p.x <= right + margin && p.y >= top - margin && p.y <= bottom + margin;
    };
    for (std::size_t i = 0; i < stroked.outline.size(); ++i) {
        const auto& subpath = stroked.outline[i];
        EXPECT_TRUE(inside(subpath.start)) << "subpath " << i << " starts at " << subpath.start.x << ", "
                                           << subpath.start.y;
        for (std::size_t j = 0; j < subpath.segments.size(); ++j) {
            const auto& segment = subpath.segments[j];
            for (Point p : {segment.control1, segment.control2, segment.end}) {
                EXPECT_TRUE(inside(p)) << "subpath " << i << ", segment " << j << ": " << p.x << ", " << p.y;
            }
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<StrokeCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeOutlineTest, ::testing::ValuesIn(CASES), CaseName);

}  // namespace
