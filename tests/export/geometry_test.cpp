// Document size in points, the range tests and the mapping of path points.
// Not tested here: FIXMUL itself (the arithmetic library's tests) and the
// text the points become (path_lines_test, the end-to-end tests).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "entry/host_records.h"
#include "entry/module_globals.h"
#include "export/geometry.h"
#include "output/out_file.h"
#include "platform/driver.h"
#include "tests/support/handler_run.h"
#include "tests/support/fake_host.h"
#include "tests/support/output_capture.h"
#include "tests/support/scripted_driver.h"

namespace {

using pq7test::FakeHost;

constexpr FIX Points(int whole) { return static_cast<FIX>(whole * 65536); }
constexpr LONG ONE = 0x01000000;  // 1.0 as a PathCoord

// The stored form of a PathCoord: its big-endian bytes read as a native
// 32-bit value.
DWORD Stored(LONG coordinate) { return Swap32(static_cast<DWORD>(coordinate)); }

class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pq7test::UseModuleStrings();
        host.Install();
        SetUserDriver(&driver);
        moduleGlobals.outFile.fileOpen = 0;
        moduleGlobals.outFile.fileCreated = 0;
    }
    void TearDown() override { SetUserDriver(nullptr); }

    FakeHost host;
    pq7test::ScriptedDriver driver;
};

TEST(SwapTest, ReversesTheBytesOfEveryField) {
    EXPECT_EQ(Swap16(0x1234), 0x3412);
    EXPECT_EQ(Swap16(0x00FF), 0xFF00);
    EXPECT_EQ(Swap32(0x12345678u), 0x78563412u);
    EXPECT_EQ(Swap32(0x000000FFu), 0xFF000000u);
    EXPECT_EQ(Swap32(Swap32(0x80000001u)), 0x80000001u);
}

struct SizeCase {
    INT16 pixels;
    FIX resolution;
    FIX points;
};

TEST_F(GeometryTest, PixelsBecomeWholePointsHalvesUp) {
    const SizeCase cases[] = {
        {100, Points(72), Points(100)},
        {300, Points(300), Points(72)},
        {1, Points(144), Points(1)},  // 0.5 rounds up
        {1, Points(145), Points(0)},
        {32767, Points(72), Points(32767)},  // exactly the limit passes
        {0, Points(72), Points(0)},
        {612, Points(72), Points(612)},
        {150, 0x00960000 + 0x8000, Points(72)},  // 150 at 150.5: 71.76
        // t = 21409.4995: the single-precision steps give 21410.
        {12286, 0x00295157, Points(21410)},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(PixelsToPoints(c.pixels, c.resolution), c.points)
            << c.pixels << " pixels at 0x" << std::hex << c.resolution;
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(GeometryTest, SinglePrecisionDecidesValuesJustBelowAHalf) {
    // Rounding the double itself would give 21409; the output format is the
    // one with the single-precision steps.
    const double t = 12286.0 / (0x00295157 * 0x1p-16) * 72.0;
    ASSERT_LT(t - std::floor(t), 0.5);
    EXPECT_EQ(PixelsToPoints(12286, 0x00295157), Points(21410));
}

TEST_F(GeometryTest, SidesTheOutputCannotHoldStopTheExportWithTheMessage) {
    struct Refused {
        INT16 pixels;
        FIX resolution;
    };
    const Refused cases[] = {
        {32767, Points(71)},     // 33228 points
        {1, 0},                  // no resolution: no size
        {0, 0},                  // 0 / 0
        {1, Points(-72)},        // negative resolution
        {-1, Points(72)},        // negative pixel count
        {30000, 1},              // the smallest positive resolution
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(pq7test::StopCode([&] { PixelsToPoints(c.pixels, c.resolution); }), RESULT_STOPPED)
            << c.pixels << " pixels at 0x" << std::hex << c.resolution;
    }
    ASSERT_EQ(driver.Boxes().size(), std::size(cases));
    for (const MessageBoxView& box : driver.Boxes()) {
        EXPECT_EQ(box.text, "The document is too big for Vectorsmith's coordinate space");
        EXPECT_EQ(box.caption, "Paths");
        EXPECT_EQ(box.style, 0x0010);
        EXPECT_EQ(box.owner, host.Window());
    }
}

TEST_F(GeometryTest, DocumentSizeTakesTheHeightFirst) {
    host.SetSize(792, 612, Points(72), Points(72));
    ComputeDocumentSize();
    EXPECT_EQ(moduleGlobals.documentHeight, Points(792));
    EXPECT_EQ(moduleGlobals.documentWidth, Points(612));

    // Rows from the vertical resolution, columns from the horizontal one.
    host.SetSize(300, 300, Points(300), Points(150));
    ComputeDocumentSize();
    EXPECT_EQ(moduleGlobals.documentHeight, Points(72));
    EXPECT_EQ(moduleGlobals.documentWidth, Points(144));

    // A width that is too big stops after the height has been set.
    moduleGlobals.documentHeight = 0;
    host.SetSize(100, 32767, Points(72), Points(71));
    EXPECT_EQ(pq7test::StopCode([] { ComputeDocumentSize(); }), RESULT_STOPPED);
    EXPECT_EQ(moduleGlobals.documentHeight, Points(100));
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

// The two range tests stated directly: whole document sizes in |c| times
// the whole points of the size, and the product of the coordinate fed to the
// mapping (h, or 1 - v) with the size against the FIX range.
bool PassesWholeUnitTest(LONG coordinate, int sizePoints) {
    const std::uint32_t magnitude = coordinate < 0 ? 0u - static_cast<std::uint32_t>(coordinate)
                                                   : static_cast<std::uint32_t>(coordinate);
    return static_cast<std::int64_t>(magnitude >> 24) * sizePoints < 32768;
}
bool PassesMappedTest(std::int64_t coordinate, int sizePoints) {
    const std::int64_t product = coordinate * (std::int64_t{sizePoints} * 256);
    return product < (std::int64_t{1} << 47) && product > -(std::int64_t{1} << 47);
}

// A point of the host's path data mapped as an export maps it: its stored
// coordinates read, the range tests, the product.
OutputPoint MapStored(LONG v, LONG h) {
    return MapPoint(CurrentPointMapping(), StoredPathCoords(Stored(v), Stored(h)));
}

struct RangeCase {
    LONG coordinate;
    int sizePoints;
    bool passes;
};

TEST_F(GeometryTest, RangeTestCountsWholeDocumentSizes) {
    const RangeCase cases[] = {
        {ONE + ONE / 2, 20000, true},              // 1.5: 1 x 20000
        {ONE + ONE * 9 / 10, 20000, true},         // 1.9: whole units only
        {2 * ONE, 20000, false},                   // 2 x 20000
        {-(2 * ONE - 1), 20000, true},             // -1.99999994
        {-2 * ONE, 20000, false},
        {INT32_MAX, 100, true},                    // 127.99 x 100
        {INT32_MIN, 100, true},                    // 128.0 x 100 = 12800
        {INT32_MIN, 256, false},                   // 128 x 256 = 32768
        {INT32_MAX, 256, true},                    // 127 x 256 = 32512
        {ONE - 1, 32767, true},                    // below one size passes
        {ONE, 32767, true},                        // 1 x 32767
        {2 * ONE, 16384, false},                   // 2 x 16384 = 32768
        {2 * ONE, 16383, true},                    // 32766
        {INT32_MIN, 0, true},                      // a document of 0 points
    };
    // passes is the whole-unit test's verdict; the mapping also applies the
    // FIX-range test of the mapped value, on either axis.
    for (const RangeCase& c : cases) {
        ASSERT_EQ(PassesWholeUnitTest(c.coordinate, c.sizePoints), c.passes) << "case 0x" << std::hex << c.coordinate;
        moduleGlobals.documentWidth = Points(c.sizePoints);
        moduleGlobals.documentHeight = Points(c.sizePoints);
        const bool passesAsH = c.passes && PassesMappedTest(c.coordinate, c.sizePoints);
        const bool passesAsV = c.passes && PassesMappedTest(geometry::PATH_COORD_ONE - c.coordinate, c.sizePoints);
        for (const bool asH : {true, false}) {
            const auto code = pq7test::StopCode([&] {
                (void)(asH ? MapStored(0, c.coordinate) : MapStored(c.coordinate, 0));
            });
            EXPECT_EQ(code.has_value(), !(asH ? passesAsH : passesAsV))
                << (asH ? "h" : "v") << " 0x" << std::hex << c.coordinate << std::dec << " size " << c.sizePoints;
            if (code) {
                EXPECT_EQ(*code, RESULT_STOPPED);
            }
        }
    }
    for (const MessageBoxView& box : driver.Boxes()) {
        EXPECT_EQ(box.text, "The document is too big for Vectorsmith's coordinate space");
    }
}

struct MapCase {
    int width;
    int height;
    LONG v;
    LONG h;
    FIX x;
    FIX y;
};

TEST_F(GeometryTest, PointsMapFromTheTopLeftToPointsFromTheLowerLeft) {
    const MapCase cases[] = {
        {100, 100, ONE / 4, ONE / 4, Points(25), Points(75)},
        {100, 100, 0, 0, 0, Points(100)},                 // top left corner
        {100, 100, ONE, ONE, Points(100), 0},             // bottom right corner
        {100, 100, ONE / 2, ONE / 8, 0x000C8000, Points(50)},  // 12.5
        {20000, 100, 0, ONE + ONE / 2, Points(30000), Points(100)},
        {100, 100, -ONE / 4, -ONE / 4, Points(-25), Points(125)},
        {100, 100, 0, -1, 0, Points(100)},  // -0.0000059 points: toward zero
        {0, 0, ONE / 3, INT32_MAX, 0, 0},   // a document of 0 points
        // The largest x that fits: 16385 x 1.99997, and the same negated.
        {16385, 100, 0, 0x01FFF800, 0x7FFFFFF8, Points(100)},
        {16385, 100, 0, -0x01FFF800, -0x7FFFFFF8, Points(100)},
        {16384, 100, 0, 0x01FFFFFF, 0x7FFFFFC0, Points(100)},
        // 1 - v beyond 32 bits: v = -128.0 gives y = 129 x 100.
        {100, 100, INT32_MIN, 0, 0, Points(12900)},
        {32767, 32767, 0, ONE - 1, 0x7FFEFF80, Points(32767)},
    };
    for (const MapCase& c : cases) {
        moduleGlobals.documentWidth = Points(c.width);
        moduleGlobals.documentHeight = Points(c.height);
        const OutputPoint p = MapStored(c.v, c.h);
        EXPECT_EQ(p.x, c.x) << std::hex << "v 0x" << c.v << " h 0x" << c.h;
        EXPECT_EQ(p.y, c.y) << std::hex << "v 0x" << c.v << " h 0x" << c.h;
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(GeometryTest, PointsWhoseMappedValueLeavesTheFixRangeStopTheExport) {
    // Each of these passes the whole-unit test; its x or y would be 32768
    // points or more, which a FIX cannot hold.
    struct Case {
        int width;
        int height;
        LONG v;
        LONG h;
    };
    const Case cases[] = {
        {20000, 100, 0, ONE + ONE * 9 / 10},   // x = 38000
        {16385, 100, 0, 0x01FFF801},           // x = 32768.0009
        {16385, 100, 0, -0x01FFF801},          // x = -32768.0009
        {100, 20000, -ONE * 9 / 10, 0},        // y = 1.9 x 20000
        {100, 16384, -ONE, 0},                 // y = 2 x 16384 = 32768
        {100, 255, INT32_MIN, 0},              // y = 129 x 255; v: 128 x 255 passes
        {100, 254, INT32_MIN, 0},              // y = 129 x 254 = 32766 fits: see below
    };
    for (std::size_t i = 0; i + 1 < std::size(cases); ++i) {
        const Case& c = cases[i];
        moduleGlobals.documentWidth = Points(c.width);
        moduleGlobals.documentHeight = Points(c.height);
        EXPECT_EQ(pq7test::StopCode([&] { MapStored(c.v, c.h); }), RESULT_STOPPED)
            << "case " << i;
    }
    // The last case lies just inside: written, not stopped.
    const Case& inside = cases[std::size(cases) - 1];
    moduleGlobals.documentWidth = Points(inside.width);
    moduleGlobals.documentHeight = Points(inside.height);
    const OutputPoint p = MapStored(inside.v, inside.h);
    EXPECT_EQ(p.y, Points(32766));
    EXPECT_EQ(driver.Boxes().size(), std::size(cases) - 1);
    for (const MessageBoxView& box : driver.Boxes()) {
        EXPECT_EQ(box.text, "The document is too big for Vectorsmith's coordinate space");
        EXPECT_EQ(box.caption, "Paths");
    }
}

TEST_F(GeometryTest, EachAxisLetsThroughExactlyTheCoordinatesThatPassBothTests) {
    // Sizes across the whole range and at the edges where the bounds change;
    // for each, every whole number of sizes and its neighbours, the ends of
    // the 32-bit range, and the ends of the interval the mapping computed.
    std::vector<int> sizes = {0, 1, 2, 127, 128, 129, 255, 256, 257, 16383, 16384, 16385, 20000, 32767};
    for (int size = 3; size < 32767; size += 97) sizes.push_back(size);
    std::vector<LONG> fixed = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
    for (std::int64_t k = -128; k <= 127; ++k) {
        for (std::int64_t nudge : {-1, 0, 1}) {
            const std::int64_t c = k * ONE + nudge;
            if (c >= INT32_MIN && c <= INT32_MAX) fixed.push_back(static_cast<LONG>(c));
        }
    }
    for (const int size : sizes) {
        moduleGlobals.documentWidth = Points(size);
        moduleGlobals.documentHeight = Points(size);
        const PointMapping mapping = CurrentPointMapping();
        std::vector<LONG> coordinates = fixed;
        for (const CoordinateRange range : {mapping.vertical, mapping.horizontal}) {
            for (const std::int64_t end : {range.low, range.high}) {
                for (std::int64_t nudge = -2; nudge <= 2; ++nudge) {
                    const std::int64_t c = end + nudge;
                    if (c >= INT32_MIN && c <= INT32_MAX) coordinates.push_back(static_cast<LONG>(c));
                }
            }
        }
        for (const LONG c : coordinates) {
            const bool v = PassesWholeUnitTest(c, size) && PassesMappedTest(geometry::PATH_COORD_ONE - c, size);
            const bool h = PassesWholeUnitTest(c, size) && PassesMappedTest(c, size);
            ASSERT_EQ(geometry::InRange(c, mapping.vertical), v) << "v 0x" << std::hex << c << std::dec << " size " << size;
            ASSERT_EQ(geometry::InRange(c, mapping.horizontal), h) << "h 0x" << std::hex << c << std::dec << " size " << size;
        }
    }
}

}  // namespace
