// The lines of one path as the walk writes them, through the line queue: the
// four segment forms in both cases, the move and the closing lines. Not tested here: the walk over the host's
// records (path_walk_test) and the number syntax beyond what the lines show
// (the number formatting's own tests).
#include <gtest/gtest.h>

#include <string>

#include "export/path_lines.h"
#include "tests/support/output_capture.h"

namespace {

using pq7test::CaptureOutput;

constexpr FIX Fix(double value) { return static_cast<FIX>(value * 65536.0); }
OutputPoint At(double x, double y) { return OutputPoint{Fix(x), Fix(y)}; }

// The text of the lines that queue puts in an empty line queue, written.
template <typename Queue>
std::string Written(Queue queue) {
    return CaptureOutput([&] {
        LineQueue lines{};
        WriteLineQueue(&lines, queue(lines.number));
    });
}

// One segment line, queued and written.
std::string CurveLine(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    return Written([&](QueuedNumber* end) { return QueueCurveLine(end, p0, p1, p2, p3, upper); });
}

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
        EXPECT_EQ(CurveLine(c.p0, c.p1, c.p2, c.p3, c.upper), c.line);
    }
}

TEST(PathLinesTest, ControlPointsCompareByTheirExactFixValues) {
    // One unit of 2^-16 apart in x alone, or in y alone, is a different point.
    const OutputPoint anchor{Fix(5), Fix(5)};
    const OutputPoint nudgedX{Fix(5) + 1, Fix(5)};
    const OutputPoint nudgedY{Fix(5), Fix(5) - 1};
    const OutputPoint end{Fix(9), Fix(9)};
    EXPECT_EQ(CurveLine(anchor, nudgedX, end, end, true), "5 5 9 9 Y\r\n");
    EXPECT_EQ(CurveLine(anchor, anchor, nudgedY, anchor, false), "5 4.9999 5 5 v\r\n");
    // Equal FIX values count as one point, so the line has no control point.
    EXPECT_EQ(CurveLine(anchor, anchor, nudgedY, nudgedY, false), "5 4.9999 l\r\n");
}

TEST(PathLinesTest, MovesAndClosingLines) {
    const auto move = [](OutputPoint p) { return Written([&](QueuedNumber* end) { return QueueMoveLine(end, p); }); };
    EXPECT_EQ(move(At(12.5, -0.5)), "12.5 -0.5 m\r\n");
    EXPECT_EQ(move(OutputPoint{0, 0x7FFF0000}), "0 32767.0016 m\r\n");
    EXPECT_EQ(move(At(25, 75)), "25 75 m\r\n");
    // A subpath's lines one after another in one queue, as the walk queues
    // them.
    EXPECT_EQ(Written([](QueuedNumber* end) {
                  end = QueueMoveLine(end, At(1, 2));
                  end = QueueCurveLine(end, At(1, 2), At(1, 2), At(3, 4), At(3, 4), true);
                  return QueueCurveLine(end, At(3, 4), At(5, 6), At(7, 8), At(9, 10), false);
              }),
              "1 2 m\r\n3 4 L\r\n5 6 7 8 9 10 c\r\n");
    EXPECT_EQ(CaptureOutput([] { WritePaintOp(true); }), "n\r\n");
    EXPECT_EQ(CaptureOutput([] { WritePaintOp(false); }), "N\r\n");
}

}  // namespace
