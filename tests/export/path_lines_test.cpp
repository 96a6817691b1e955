// The lines of one path: the four segment forms in both cases, points, the
// move and the closing lines. Not tested here: the walk over the host's
// records (path_walk_test) and the number syntax beyond what the lines show
// (the number formatting's own tests).
#include <gtest/gtest.h>

#include <string>

#include "export/path_lines.h"
#include "tests/support/output_capture.h"

namespace {

using exporttest::CaptureOutput;

constexpr FIX Fix(double value) { return static_cast<FIX>(value * 65536.0); }
OutputPoint At(double x, double y) { return OutputPoint{Fix(x), Fix(y)}; }

struct SegmentCase {
    OutputPoint p0, p1, p2, p3;
    bool upper;
    const char* line;
};

TEST(PathLinesTest, EachSegmentTakesTheShortestFormInItsCase) {
    const OutputPoint start = At(10, 20);
    const OutputPoint end = At(30, 40);
    const OutputPoint c1 = At(12.5, 22.25);
    const OutputPoint c2 = At(28, -0.5);
    const SegmentCase cases[] = {
        {start, c1, c2, end, true, "12.5 22.25 28 -0.5 30 40 C\r\n"},
        {start, c1, c2, end, false, "12.5 22.25 28 -0.5 30 40 c\r\n"},
        {start, c1, end, end, true, "12.5 22.25 30 40 Y\r\n"},
        {start, c1, end, end, false, "12.5 22.25 30 40 y\r\n"},
        {start, start, c2, end, true, "28 -0.5 30 40 V\r\n"},
        {start, start, c2, end, false, "28 -0.5 30 40 v\r\n"},
        {start, start, end, end, true, "30 40 L\r\n"},
        {start, start, end, end, false, "30 40 l\r\n"},
    };
    for (const SegmentCase& c : cases) {
        EXPECT_EQ(CaptureOutput([&] { WriteCurveOp(c.p0, c.p1, c.p2, c.p3, c.upper); }), c.line);
    }
}

TEST(PathLinesTest, ControlPointsCompareByTheirExactFixValues) {
    // One unit of 2^-16 apart in x alone, or in y alone, is a different point.
    const OutputPoint anchor{Fix(5), Fix(5)};
    const OutputPoint nudgedX{Fix(5) + 1, Fix(5)};
    const OutputPoint nudgedY{Fix(5), Fix(5) - 1};
    const OutputPoint end{Fix(9), Fix(9)};
    EXPECT_EQ(CaptureOutput([&] { WriteCurveOp(anchor, nudgedX, end, end, true); }),
              "5 5 9 9 Y\r\n");
    EXPECT_EQ(CaptureOutput([&] { WriteCurveOp(anchor, anchor, nudgedY, anchor, false); }),
              "5 4.9999 5 5 v\r\n");
    // Equal FIX values count as one point, so the line has no control point.
    EXPECT_EQ(CaptureOutput([&] { WriteCurveOp(anchor, anchor, nudgedY, nudgedY, false); }),
              "5 4.9999 l\r\n");
}

TEST(PathLinesTest, PointsMovesAndClosingLines) {
    EXPECT_EQ(CaptureOutput([] { WritePoint(Fix(12.5), Fix(-0.5)); }), "12.5 -0.5 ");
    EXPECT_EQ(CaptureOutput([] { WritePoint(0, 0x7FFF0000); }), "0 32767.0016 ");
    EXPECT_EQ(CaptureOutput([] { WriteMoveTo(Fix(25), Fix(75)); }), "25 75 m\r\n");
    EXPECT_EQ(CaptureOutput([] { WritePaintOp(true); }), "n\r\n");
    EXPECT_EQ(CaptureOutput([] { WritePaintOp(false); }), "N\r\n");
}

}  // namespace
