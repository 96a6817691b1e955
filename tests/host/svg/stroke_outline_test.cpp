// The stroker's outlines stay beside the path they stroke: every point of
// the outline (ends and control points) lies within the path's control
// box grown by the width, for curves that turn tighter than the half width,
// crawl through an inflection or reverse at a cusp. Not tested here: the
// area the outline paints, which stroke_render_test compares with
// rsvg-convert's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "host/svg/path_data.h"
#include "host/svg/stroke_outline.h"

namespace {

using host::svg::LineCap;
using host::svg::LineJoin;
using host::svg::Outline;
using host::svg::Point;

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
    host::svg::PathDataError error;
    ASSERT_TRUE(host::svg::ParsePathData(c.d, 0.001, 100000, &path, &error)) << error.reason;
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
    host::svg::StrokeStyle style;
    style.width = c.width;
    style.join = c.join;
    style.cap = c.cap;
    host::svg::StrokedOutline stroked = host::svg::StrokeOutlineInPlace(path, style, 0.01);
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
