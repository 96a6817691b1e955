// The walk over the host's paths and records (path_writer.cpp, reading them
// through path_records.h), with a host that can lie about sizes and move
// its data. Not tested here: the stand-in host and the whole document
// (tests/e2e/export_e2e_test), and the text of single lines
// (path_lines_test).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "entry/module_globals.h"
#include "export/path_writer.h"
#include "output/out_file.h"
#include "platform/driver.h"
#include "tests/export/fixed_text_rule.h"
#include "tests/support/fake_host.h"
#include "tests/support/output_capture.h"
#include "tests/support/scripted_driver.h"

namespace {

using pq7test::CaptureOutput;
using pq7test::Coord;
using pq7test::FakeHost;
using pq7test::RecordBuilder;

// Record types.
constexpr INT16 CLOSED = 0;
constexpr INT16 OPEN = 3;
constexpr INT16 CLOSED_SMOOTH = 1;
constexpr INT16 CLOSED_CORNER = 2;
constexpr INT16 OPEN_SMOOTH = 4;
constexpr INT16 OPEN_CORNER = 5;

// A document of 100 x 100 points, so a coordinate of 0.25 is 25 points.
class PathWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        pq7test::UseModuleStrings();
        host.Install();
        SetUserDriver(&driver);
        moduleGlobals.documentWidth = 100 * 65536;
        moduleGlobals.documentHeight = 100 * 65536;
    }
    void TearDown() override { SetUserDriver(nullptr); }

    std::string WriteAll() {
        return CaptureOutput([] { WriteAllPaths(); });
    }

    // The walk stops on a point that does not fit, with the message, after
    // writing lines.
    void ExpectStopAfter(const std::string& lines) {
        int code = 0;
        const std::string text = CaptureOutput([] { WriteAllPaths(); }, &code);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(text, lines);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].text, "The document is too big for Vectorsmith's coordinate space");
    }

    FakeHost host;
    pq7test::ScriptedDriver driver;
};

// The square of the worked example: four corners on their control points.
RecordBuilder Square() {
    RecordBuilder r;
    r.Length(CLOSED, 4)
        .Corner(CLOSED_CORNER, Coord(0.25), Coord(0.25))
        .Corner(CLOSED_CORNER, Coord(0.25), Coord(0.75))
        .Corner(CLOSED_CORNER, Coord(0.75), Coord(0.75))
        .Corner(CLOSED_CORNER, Coord(0.75), Coord(0.25));
    return r;
}

const char* const SQUARE_LINES =
    "25 75 m\r\n75 75 L\r\n75 25 L\r\n25 25 L\r\n25 75 L\r\nn\r\n";

TEST_F(PathWalkTest, ANullPathIsSkippedButItsProgressIsReported) {
    host.AddPath(Square().bytes);
    host.AddPath(std::nullopt);
    RecordBuilder open;
    open.Length(OPEN, 2)
        .Corner(OPEN_CORNER, Coord(0.5), 0)
        .Corner(OPEN_CORNER, Coord(0.5), Coord(1.0));
    host.AddPath(open.bytes);

    EXPECT_EQ(WriteAll(), std::string(SQUARE_LINES) + "0 50 m\r\n100 50 L\r\nN\r\n");
    const std::vector<std::string> expected = {
        "path-count", "abort", "get-path 1", "data-size", "progress 1 3",
        "abort", "get-path 2", "progress 2 3",
        "abort", "get-path 3", "data-size", "progress 3 3"};
    EXPECT_EQ(host.Log(), expected);
}

TEST_F(PathWalkTest, NoPathsWritesNothingAndCallsNeitherProcedure) {
    for (INT16 count : {INT16{0}, INT16{-1}, INT16{-32768}}) {
        FakeHost empty;
        empty.Install();
        empty.ReportPathCount(count);
        EXPECT_EQ(WriteAll(), "");
        EXPECT_EQ(empty.Log(), std::vector<std::string>{"path-count"});
    }
}

TEST_F(PathWalkTest, DataShorterThanOneRecordWritesNothing) {
    std::vector<BYTE> shortData = Square().bytes;
    shortData.resize(25);
    host.AddPath(shortData);
    host.AddPath(std::vector<BYTE>{});
    EXPECT_EQ(WriteAll(), "");
    EXPECT_EQ(host.Log().back(), "progress 2 2");
}

TEST_F(PathWalkTest, OtherRecordsAreSkippedOneAtATime) {
    RecordBuilder r;
    r.Other(6).Other(2).Other(-1);
    const std::vector<BYTE> square = Square().bytes;
    r.bytes.insert(r.bytes.end(), square.begin(), square.end());
    r.Other(8).Other(1);
    r.Length(OPEN, 1).Corner(OPEN_CORNER, Coord(0.5), Coord(0.5));
    r.Other(7);
    host.AddPath(r.bytes);
    EXPECT_EQ(WriteAll(), std::string(SQUARE_LINES) + "50 50 m\r\nN\r\n");
}

TEST_F(PathWalkTest, OnlyTheEndKnotDecidesTheCase) {
    // Inside a subpath's count, types 0 and 3 are knots too (lower case);
    // the closing segment ends on the first knot, whose type decides.
    RecordBuilder r;
    r.Length(CLOSED, 4)
        .Corner(OPEN_CORNER, 0, 0)
        .Corner(CLOSED, 0, Coord(0.5))
        .Corner(OPEN, Coord(0.5), Coord(0.5))
        .Corner(CLOSED_CORNER, Coord(0.5), 0);
    host.AddPath(r.bytes);
    EXPECT_EQ(WriteAll(), "0 100 m\r\n50 100 l\r\n50 50 l\r\n0 50 L\r\n0 100 L\r\nn\r\n");
}

TEST_F(PathWalkTest, OneKnotSubpaths) {
    RecordBuilder r;
    r.Length(OPEN, 1).Knot(OPEN_SMOOTH, Coord(0.125), 0, Coord(0.25), 0, Coord(0.375), 0);
    // Closed: the closing segment runs from the knot to itself.
    r.Length(CLOSED, 1).Knot(CLOSED_SMOOTH, Coord(0.125), 0, Coord(0.25), 0, Coord(0.375), 0);
    r.Length(CLOSED, 1).Corner(CLOSED_CORNER, Coord(0.5), Coord(0.5));
    host.AddPath(r.bytes);
    EXPECT_EQ(WriteAll(),
              "0 75 m\r\nN\r\n"
              "0 75 m\r\n0 62.5 0 87.5 0 75 c\r\nn\r\n"
              "50 50 m\r\n50 50 L\r\nn\r\n");
}

TEST_F(PathWalkTest, SubpathsWithoutKnotsWriteNothing) {
    RecordBuilder r;
    r.Length(CLOSED, 0);
    r.Length(OPEN, -3);
    r.Length(OPEN, -32768);
    const std::vector<BYTE> square = Square().bytes;
    r.bytes.insert(r.bytes.end(), square.begin(), square.end());
    r.Length(OPEN, 0);
    host.AddPath(r.bytes);
    EXPECT_EQ(WriteAll(), SQUARE_LINES);
}

TEST_F(PathWalkTest, ASubpathReachingPastTheLastRecordTakesTheKnotsThatExist) {
    // Closed, four knots announced, two there: the closing segment runs from
    // the last knot that exists.
    RecordBuilder closed;
    closed.Length(CLOSED, 4)
        .Corner(CLOSED_CORNER, Coord(0.25), Coord(0.25))
        .Corner(CLOSED_CORNER, Coord(0.25), Coord(0.75));
    host.AddPath(closed.bytes);
    RecordBuilder open;
    open.Length(OPEN, 32767).Corner(OPEN_CORNER, 0, 0).Corner(OPEN_CORNER, 0, Coord(1.0));
    host.AddPath(open.bytes);
    RecordBuilder lengthLast;
    lengthLast.Length(OPEN, 5);
    host.AddPath(lengthLast.bytes);
    EXPECT_EQ(WriteAll(),
              "25 75 m\r\n75 75 L\r\n25 75 L\r\nn\r\n"
              "0 100 m\r\n100 100 L\r\nN\r\n");
}

TEST_F(PathWalkTest, BytesPastTheLastWholeRecordAreIgnored) {
    std::vector<BYTE> data = Square().bytes;
    data.resize(data.size() + 25, 0);
    data[Square().bytes.size() + 1] = OPEN;  // half a length record
    host.AddPath(data);
    EXPECT_EQ(WriteAll(), SQUARE_LINES);
}

TEST_F(PathWalkTest, ASizeLargerThanTheDataReadsOnlyTheData) {
    // The host claims more bytes than its block holds; the walk stays inside
    // the block (the sanitizer build would see a stray read).
    RecordBuilder r = Square();
    r.Length(OPEN, 100).Corner(OPEN_CORNER, 0, 0);
    for (LONG claimed : {LONG{26 * 100}, LONG{65535}, LONG{INT32_MAX}}) {
        FakeHost liar;
        liar.Install();
        liar.AddPath(r.bytes);
        liar.ReportSize(0, claimed);
        EXPECT_EQ(WriteAll(), std::string(SQUARE_LINES) + "0 100 m\r\nN\r\n") << claimed;
    }
}

TEST_F(PathWalkTest, ASizeSmallerThanTheDataEndsTheWalkThere) {
    host.AddPath(Square().bytes);
    host.ReportSize(0, 26 * 3);  // the length record and two knots
    EXPECT_EQ(WriteAll(), "25 75 m\r\n75 75 L\r\n25 75 L\r\nn\r\n");
    FakeHost negative;
    negative.Install();
    negative.AddPath(Square().bytes);
    negative.ReportSize(0, -26);
    EXPECT_EQ(WriteAll(), "");
}

TEST_F(PathWalkTest, TheRecordCountUsesAllOfTheByteCount) {
    // 2520 records (65520 bytes), the most a path can hold. A byte count of
    // 65588 cut to 16 bits would be 52, two records; taken whole it is 2522,
    // of which the 2520 that exist are read.
    RecordBuilder r;
    r.Length(OPEN, 2519);
    for (int knot = 0; knot < 2519; ++knot) {
        r.Corner(OPEN_CORNER, Coord((knot % 8) / 8.0), Coord((knot % 5) / 8.0));
    }
    ASSERT_EQ(r.bytes.size(), 65520u);
    host.AddPath(r.bytes);
    host.ReportSize(0, 65536 + 52);
    const std::string text = WriteAll();
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2520u);  // the move, 2518 segments, the closing line
    EXPECT_EQ(text.substr(text.size() - 3), "N\r\n");
}

TEST_F(PathWalkTest, TheInnerPointerIsReadAfresh) {
    // The host moves the data while it answers the size query; the walk
    // reads the records where they are now.
    host.AddPath(Square().bytes);
    host.MoveDataWhenSized(0);
    EXPECT_EQ(WriteAll(), SQUARE_LINES);
}

TEST_F(PathWalkTest, APointOutOfRangeStopsWhereItIs) {
    RecordBuilder r;
    r.Length(OPEN, 3)
        .Corner(OPEN_CORNER, 0, 0)
        .Corner(OPEN_CORNER, 0, Coord(1.0))
        .Corner(OPEN_CORNER, 0, 0x7FFFFFFF);  // 127.99 x 100 passes; x does not fit
    moduleGlobals.documentWidth = 300 * 65536;
    host.AddPath(r.bytes);
    ExpectStopAfter("0 100 m\r\n300 100 L\r\n");
    // No progress for the path that stopped.
    EXPECT_EQ(host.Log().back(), "data-size");
}

// The segment from the second knot to the third: its three points are the
// second knot's leaving control and the third knot's preceding control and
// anchor. Each coordinate of each, alone out of range, stops the export
// before the segment's line.
struct FarPoint {
    const char* name;
    int coordinate;  // 0 to 5: leaving v, h; preceding v, h; anchor v, h
};

class OutOfRangeSegmentTest : public PathWalkTest, public ::testing::WithParamInterface<FarPoint> {};

TEST_P(OutOfRangeSegmentTest, StopsBeforeTheSegmentsLine) {
    // 127.99 document sizes: 127 whole sizes of 300 points do not fit.
    LONG value[6] = {0, Coord(1.0), 0, Coord(1.0), 0, Coord(1.0)};
    value[GetParam().coordinate] = 0x7FFFFFFF;
    RecordBuilder r;
    r.Length(OPEN, 3)
        .Corner(OPEN_CORNER, 0, 0)
        .Knot(OPEN_CORNER, 0, Coord(0.5), 0, Coord(0.5), value[0], value[1])
        .Knot(OPEN_CORNER, value[2], value[3], value[4], value[5], 0, Coord(1.0));
    moduleGlobals.documentWidth = 300 * 65536;
    moduleGlobals.documentHeight = 300 * 65536;
    host.AddPath(r.bytes);
    ExpectStopAfter("0 300 m\r\n150 300 L\r\n");
}

INSTANTIATE_TEST_SUITE_P(EachPoint, OutOfRangeSegmentTest,
                         ::testing::Values(FarPoint{"LeavingV", 0}, FarPoint{"LeavingH", 1},
                                           FarPoint{"PrecedingV", 2}, FarPoint{"PrecedingH", 3},
                                           FarPoint{"AnchorV", 4}, FarPoint{"AnchorH", 5}),
                         [](const ::testing::TestParamInfo<FarPoint>& point) { return point.param.name; });

// A closed subpath of many knots, far more lines than are written at once,
// with every segment form and both cases in turn and coordinates of both
// signs, and the lines it must give, worked out here: each coordinate is a
// whole number of 256ths, so that its point (300 x 100 points) is exact.
struct LongSubpath {
    RecordBuilder records;
    std::vector<std::string> lines;  // the move, then each segment's line
};

struct TestKnot {
    LONG anchor[2], preceding[2], leaving[2];  // 256ths: v, h
    bool corner;
};

std::string NumberText(std::int32_t value) {
    char text[16];
    pq7test::FixedTextByRule(value, 4, true, text);
    return std::string(text) + " ";
}

// x and y of a point of v and h 256ths of a document of 300 x 100 points.
std::string PointText(const LONG (&point)[2]) {
    return NumberText(76800 * point[1]) + NumberText(100 * 65536 - 25600 * point[0]);
}

LongSubpath MakeLongSubpath(int knotCount, int farKnot) {
    std::vector<TestKnot> knots;
    for (int i = 0; i < knotCount; ++i) {
        TestKnot k{};
        k.anchor[0] = (i * 37) % 300 - 60;
        k.anchor[1] = (i * 53) % 256 - 40;
        // The controls: off their anchor or on it, in patterns of two and
        // three knots, so that all four forms follow each other.
        const bool leavingOff = i % 3 != 0;
        const bool precedingOff = i % 2 != 0;
        k.leaving[0] = k.anchor[0] + (leavingOff ? 5 : 0);
        k.leaving[1] = k.anchor[1] - (leavingOff ? 3 : 0);
        k.preceding[0] = k.anchor[0] - (precedingOff ? 7 : 0);
        k.preceding[1] = k.anchor[1] + (precedingOff ? 2 : 0);
        k.corner = i % 5 < 2;
        knots.push_back(k);
    }
    LongSubpath subpath;
    const auto coord = [](LONG units) { return static_cast<LONG>(units * 65536); };  // 256ths of 1.0
    subpath.records.Length(CLOSED, static_cast<INT16>(knotCount));
    for (int i = 0; i < knotCount; ++i) {
        const TestKnot& k = knots[static_cast<std::size_t>(i)];
        // The far knot's anchor does not fit: 127.99 x 300 points.
        const LONG anchorH = i == farKnot ? 0x7FFFFFFF : coord(k.anchor[1]);
        subpath.records.Knot(k.corner ? CLOSED_CORNER : CLOSED_SMOOTH, coord(k.preceding[0]), coord(k.preceding[1]),
                             coord(k.anchor[0]), anchorH, coord(k.leaving[0]), coord(k.leaving[1]));
    }
    subpath.lines.push_back(PointText(knots[0].anchor) + "m\r\n");
    for (int i = 1; i <= knotCount; ++i) {
        const TestKnot& a = knots[static_cast<std::size_t>(i - 1)];
        const TestKnot& b = knots[static_cast<std::size_t>(i % knotCount)];
        const bool first = a.leaving[0] != a.anchor[0];
        const bool second = b.preceding[0] != b.anchor[0];
        std::string line;
        if (first) line += PointText(a.leaving);
        if (second) line += PointText(b.preceding);
        line += PointText(b.anchor);
        char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
        if (!b.corner) op = static_cast<char>(op - 'A' + 'a');
        subpath.lines.push_back(line + op + "\r\n");
    }
    return subpath;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += lines[i];
    return text;
}

TEST_F(PathWalkTest, ALongSubpathGivesEveryLineInOrder) {
    moduleGlobals.documentWidth = 300 * 65536;
    for (const int knots : {1, 2, 31, 32, 33, 64, 65, 250}) {
        SCOPED_TRACE(knots);
        const LongSubpath subpath = MakeLongSubpath(knots, -1);
        FakeHost fresh;  // a host of this one path
        fresh.Install();
        fresh.AddPath(subpath.records.bytes);
        EXPECT_EQ(WriteAll(), Joined(subpath.lines, subpath.lines.size()) + "n\r\n");
    }
}

TEST_F(PathWalkTest, APointOutOfRangeFarIntoASubpathKeepsEveryLineBeforeIt) {
    moduleGlobals.documentWidth = 300 * 65536;
    // The far anchor ends the segment into it and starts the next one, so
    // the lines before the first of them are all there is.
    for (const int far : {1, 32, 33, 70, 149}) {
        SCOPED_TRACE(far);
        const LongSubpath subpath = MakeLongSubpath(150, far);
        FakeHost fresh;  // a host of this one path
        fresh.Install();
        fresh.AddPath(subpath.records.bytes);
        int code = 0;
        const std::string text = CaptureOutput([] { WriteAllPaths(); }, &code);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(text, Joined(subpath.lines, static_cast<std::size_t>(far)));
    }
}

}  // namespace
