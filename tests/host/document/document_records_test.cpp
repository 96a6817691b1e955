// Turning document descriptions into the host's records: coordinate and
// resolution rounding, record bytes, and the size limits of a path.
// Not tested here: reading JSON (document_parse_test) and the module's use
// of the records (the export tests).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/document/document_build.h"

namespace {

using host::BuildDocument;
using host::Document;
using host::DocumentDescription;
using host::KnotDescription;
using host::PathDescription;
using host::PathForm;
using host::PixelsToPathCoord;
using host::ResolutionToFix;
using host::RoundScaledQuotient;
using host::SubpathDescription;

// Digits pair up across spaces, so the grouping in the text is free: "00 4" and "0 04" mean the
// same. The text may hold only spaces, digits and capital A to F; an unpaired last digit gives no
// byte.
std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    int pending = -1;
    for (char c : text) {
        if (c == ' ') continue;
        // The digits come before the capitals in ASCII, so one comparison tells them apart: '7'
        // gives 7 and 'C' gives 2 + 10 = 12.
        int digit = c <= '9' ? c - '0' : c - 'A' + 10;
        if (pending < 0) {
            pending = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(pending * 16 + digit));
            pending = -1;
        }
    }
    return bytes;
}

// The quotient rounded half away from zero, by integer arithmetic alone.
std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    // Integer division truncates toward zero, so the rounding is done on the magnitude and the
    // sign put back after it. The denominator must be positive.
    std::int64_t magnitude = numerator < 0 ? -numerator : numerator;
    // This is the floor of magnitude / denominator + 1/2 without a fraction: 5 / 2 gives (10 + 2)
    // / 4 = 3, and 4 / 3 gives (8 + 3) / 6 = 1. A numerator of -5 over 2 becomes -3.
    std::int64_t rounded = (2 * magnitude + denominator) / (2 * denominator);
    return numerator < 0 ? -rounded : rounded;
}

// At 100 by 100 a pixel coordinate reads as a percentage of the size, so 25 becomes a quarter,
// 0x00400000. No path is added here; RecordsOf reads the first path, so its callers add one.
DocumentDescription Square(double resolution = 72) {
    DocumentDescription d;
    d.name = "SQUARE.PSD";
    d.rows = 100;
    d.columns = 100;
    d.hResolution = resolution;
    d.vResolution = resolution;
    return d;
}

PathDescription KnotPath(std::vector<SubpathDescription> subpaths) {
    PathDescription path;
    path.name = "Path";
    path.form = PathForm::Knots;
    path.subpaths = std::move(subpaths);
    return path;
}

// The handles and the smooth flag keep their defaults. An unset handle is written as the anchor
// itself, which is why the corner records of the worked example repeat one point three times.
KnotDescription Corner(double x, double y) {
    KnotDescription knot;
    knot.anchor = {x, y};
    return knot;
}

// Builds the document and returns the records of its first path. A refused description gives an
// empty vector, so a test that expects a refusal checks for emptiness and then reads the reason
// from error.
std::vector<std::uint8_t> RecordsOf(const DocumentDescription& description, std::string* error = nullptr) {
    Document document;
    std::string problem;
    bool ok = BuildDocument(description, &document, &problem);
    // Copied before the early return, so the caller gets the reason when the build fails and can
    // print the same string when a later expectation does.
    if (error != nullptr) *error = problem;
    if (!ok) return {};
    EXPECT_TRUE(document.paths.at(0).records.has_value());
    // A path without records has already failed the expectation above; the fallback lets the test
    // go on instead of throwing.
    return document.paths.at(0).records.value_or(std::vector<std::uint8_t>{});
}

TEST(DocumentCoordinates, PixelsBecomePathCoordsOfTheImageSize) {
    struct Case {
        double pixels;
        std::int64_t size;
        std::int64_t coord;
    };
    // The expected value is pixels / size x 2^24, rounded: 25 / 100 x 16777216 = 4194304 =
    // 0x00400000, and 2 / 3 x 16777216 = 11184810.67, which rounds to 11184811. Negative
    // coordinates mirror the positive ones.
    const Case cases[] = {
        {25, 100, 0x00400000},      {75, 100, 0x00C00000},      {12.5, 100, 0x00200000},
        {100, 100, 0x01000000},     {0, 100, 0},                {-50, 100, -0x00800000},
        {1, 3, 5592405},            {2, 3, 11184811},           {-1, 3, -5592405},
        {-2, 3, -11184811},         {1, 32767, 512},            {32767, 32767, 0x01000000},
        // Halves of 2^-24 round away from zero.
        {0x1p-25, 1, 1},            {-0x1p-25, 1, -1},          {3 * 0x1p-25, 1, 2},
        {0x1p-26, 1, 0},
        // The ends of the representable range: -128.0 and just under 128.0.
        {-12800, 100, INT32_MIN},   {12800 - 100 * 0x1p-24, 100, INT32_MAX},
    };
    for (const Case& c : cases) {
        std::optional<std::int32_t> coord = PixelsToPathCoord(c.pixels, c.size);
        // This must stop the test on failure, as the next line dereferences the optional.
        ASSERT_TRUE(coord.has_value()) << c.pixels << " / " << c.size;
        EXPECT_EQ(*coord, c.coord) << c.pixels << " / " << c.size;
    }
}

TEST(DocumentCoordinates, OutsideTheRepresentableRangeHasNoPathCoord) {
    // The range is half open. 12800 / 100 is 128.0, or 2^31 steps, one too many for 32 bits, while
    // -12800 still fits as INT32_MIN; the first refused value below it is therefore one whole step
    // of 100 x 2^-24 pixel further down.
    const double outside[] = {12800, -12800 - 100 * 0x1p-24, 1e9, -1e9, 1e300, INFINITY, -INFINITY, NAN};
    for (double pixels : outside) EXPECT_FALSE(PixelsToPathCoord(pixels, 100).has_value()) << pixels;
    // Just under 128 sizes rounds up to 128.0, which does not fit.
    EXPECT_FALSE(PixelsToPathCoord(12800 - 100 * 0x1p-26, 100).has_value());
}

// Points on a grid of 1/64 pixel have an exact integer statement:
// k/64 x 2^24 / size = k x 2^18 / size.
TEST(DocumentCoordinates, RoundingIsExactAcrossSizesAndFractions) {
    const std::int64_t sizes[] = {1, 3, 7, 100, 333, 1000, 4095, 12345, 32767};
    for (std::int64_t size : sizes) {
        // The step 997 is odd and the loop takes 402 values, so k passes through every remainder
        // modulo 64 and thus every fraction of the grid, on both sides of zero.
        for (std::int64_t k = -200003; k <= 200003; k += 997) {
            std::int64_t expected = RoundedQuotient(k << 18, size);
            // Dividing by 64 is exact in a double, so the input carries no error of its own. The
            // result has 64 bits: k / 64 reaches about 3125 pixels, which on a size of 1 is far
            // beyond what a path coordinate holds, yet a value is still expected.
            std::optional<std::int64_t> got = RoundScaledQuotient(static_cast<double>(k) / 64, 24, size);
            ASSERT_TRUE(got.has_value());
            ASSERT_EQ(*got, expected) << "k=" << k << " size=" << size;
        }
    }
}

// The inline path for whole multiples of 2^-24, the converter of one axis
// (a product by the size's reciprocal) and the exact one agree: halves of
// every kind, values a step either side of a half, both signs, the ends
// of the range, and values on the grid of 2^-24 and just off it.
TEST(DocumentCoordinates, TheQuickPathsAgreeWithTheExactOne) {
    // A fixed seed draws the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261223);
    const std::int64_t sizes[] = {1, 2, 3, 7, 100, 4095, 32766, 32767};
    for (std::int64_t size : sizes) {
        const host::PathCoordConverter convert(size);
        const double limit = 128.0 * static_cast<double>(size);
        // The positive limit has no coordinate and the negative one does. The last two entries are
        // half a step of the result: for size 3, 1.5 x 2^-24 pixel is 0.5 step and rounds to 1.
        const double edges[] = {0.0, -0.0, limit, -limit, limit - 0x1p-24, -limit - 0x1p-24,
                                static_cast<double>(size) / 2 * 0x1p-24, -static_cast<double>(size) / 2 * 0x1p-24};
        for (double pixels : edges) {
            // The optionals themselves are compared, so two empty results agree and an empty one
            // against a value fails. Edges outside the range are thereby covered too.
            EXPECT_EQ(PixelsToPathCoord(pixels, size), host::PixelsToPathCoordExactly(pixels, size))
                << pixels << " / " << size;
            EXPECT_EQ(convert(pixels), host::PixelsToPathCoordExactly(pixels, size)) << pixels << " / " << size;
        }
        for (int i = 0; i < 20000; ++i) {
            // n runs from -2^39 to 2^39 - 1, which after scaling by 2^-24 is -32768 to just under
            // 32768 pixels. For the small sizes many of these lie outside the range, so refusals
            // are compared as well as values.
            const auto n = static_cast<std::int64_t>(random() % (std::uint64_t{1} << 40)) - (std::int64_t{1} << 39);
            const double onGrid = static_cast<double>(n) * 0x1p-24;
            // The next double upward. Below 32768 the doubles lie much closer together than 2^-24,
            // so this value has left the grid by the smallest possible amount.
            const double offGrid = std::nextafter(onGrid, 1e9);
            ASSERT_EQ(PixelsToPathCoord(onGrid, size), host::PixelsToPathCoordExactly(onGrid, size))
                << onGrid << " / " << size;
            ASSERT_EQ(PixelsToPathCoord(offGrid, size), host::PixelsToPathCoordExactly(offGrid, size))
                << offGrid << " / " << size;
            ASSERT_EQ(convert(onGrid), host::PixelsToPathCoordExactly(onGrid, size)) << onGrid << " / " << size;
            ASSERT_EQ(convert(offGrid), host::PixelsToPathCoordExactly(offGrid, size)) << offGrid << " / " << size;
            // Just either side of a half, where the quick paths must hand
            // over to the exact one.
            const double half = (static_cast<double>(n >> 9) + 0.5) * static_cast<double>(size) * 0x1p-24;
            // n >> 9 lies within 2^30 either way, so the half stays inside the coordinate range
            // for each size. The factors 1 + 2^-40 and 1 - 2^-40 shift it by at most about 2^-10
            // of a step, close enough for a rounding error to matter.
            for (double nearHalf : {half, half * (1 + 0x1p-40), half * (1 - 0x1p-40)}) {
                ASSERT_EQ(convert(nearHalf), host::PixelsToPathCoordExactly(nearHalf, size))
                    << std::hexfloat << nearHalf << " / " << size;
            }
            double below = half;
            double above = half;
            // Four neighbouring doubles on either side of the half. An error in the last bits of a
            // product by the reciprocal would show here as a coordinate one too high or too low.
            for (int step = 0; step < 4; ++step) {
                below = std::nextafter(below, -1e9);
                above = std::nextafter(above, 1e9);
                for (double nearHalf : {below, above}) {
                    ASSERT_EQ(PixelsToPathCoord(nearHalf, size), host::PixelsToPathCoordExactly(nearHalf, size))
                        << std::hexfloat << nearHalf << " / " << size;
                    ASSERT_EQ(convert(nearHalf), host::PixelsToPathCoordExactly(nearHalf, size))
                        << std::hexfloat << nearHalf << " / " << size;
                }
            }
        }
    }
}

// A size no document has converts nothing.
TEST(DocumentCoordinates, TheConverterOfASizeNoDocumentHasConvertsNothing) {
    // 32768 is the first size above the largest allowed, and 2^40 does not fit 32 bits, so a size
    // cut down to 32 bits would turn into 0. Constructing the converter is allowed for these
    // sizes; the refusal shows when it is called.
    for (std::int64_t size : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{32768}, std::int64_t{1} << 40}) {
        const host::PathCoordConverter convert(size);
        for (double pixels : {0.0, 1.0, -3.5, 1e9}) EXPECT_FALSE(convert(pixels).has_value()) << pixels << " / " << size;
    }
}

TEST(DocumentResolution, PixelsPerInchBecomeFixRoundedToTheNearest) {
    // The result is 16.16 fixed point, the resolution times 65536: 72 gives 0x00480000, and the
    // half in 72.5 adds 0x8000.
    EXPECT_EQ(ResolutionToFix(72), 0x00480000);
    EXPECT_EQ(ResolutionToFix(72.5), 0x00488000);
    EXPECT_EQ(ResolutionToFix(300), 0x012C0000);
    EXPECT_EQ(ResolutionToFix(0x1p-17), 1);  // one half of 2^-16 rounds up
    // Times 65536 this is about 2147483647.34, which rounds down to the largest 32-bit value;
    // 32768 would need 2^31 and is refused below.
    EXPECT_EQ(ResolutionToFix(32767.99999), INT32_MAX);
    EXPECT_FALSE(ResolutionToFix(0x1p-18).has_value());  // rounds to 0
    EXPECT_FALSE(ResolutionToFix(0).has_value());
    EXPECT_FALSE(ResolutionToFix(-72).has_value());
    EXPECT_FALSE(ResolutionToFix(32768).has_value());
    EXPECT_FALSE(ResolutionToFix(NAN).has_value());
}

// The worked example's square and open curve: the records the host hands
// over, as the module's record table gives them, except that the open
// subpath's smooth knots carry type 4, the host's type for them.
TEST(DocumentRecords, TheWorkedExampleGivesItsRecords) {
    DocumentDescription d = Square();
    SubpathDescription square{true, {Corner(25, 25), Corner(75, 25), Corner(75, 75), Corner(25, 75)}};
    KnotDescription start = Corner(0, 50);
    // The point is given as x, y but written vertical first: y = 25 becomes 0040 0000 and x = 12.5
    // becomes 0020 0000, at the end of the seventh record.
    start.out = host::PixelPoint{12.5, 25};
    start.smooth = true;
    KnotDescription end = Corner(100, 50);
    end.in = host::PixelPoint{87.5, 75};
    end.smooth = true;
    d.paths.push_back(KnotPath({square, SubpathDescription{false, {start, end}}}));
    // One line per record of 26 bytes: a two-byte type, then 24 bytes. A length record opens each
    // subpath; a knot record holds the in handle, the anchor and the out handle in that order.
    // That makes 1 + 4 + 1 + 2 = 8 records.
    std::vector<std::uint8_t> expected = Hex(
        "0000 0004 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
        "0002 0040 0000 0040 0000 0040 0000 0040 0000 0040 0000 0040 0000"
        "0002 0040 0000 00C0 0000 0040 0000 00C0 0000 0040 0000 00C0 0000"
        "0002 00C0 0000 00C0 0000 00C0 0000 00C0 0000 00C0 0000 00C0 0000"
        "0002 00C0 0000 0040 0000 00C0 0000 0040 0000 00C0 0000 0040 0000"
        "0003 0002 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000"
        "0004 0080 0000 0000 0000 0080 0000 0000 0000 0040 0000 0020 0000"
        "0004 00C0 0000 00E0 0000 0080 0000 0100 0000 0080 0000 0100 0000");
    // Checks the typed table first, so a digit lost from it is not mistaken for a wrong record.
    ASSERT_EQ(expected.size(), 208u);
    EXPECT_EQ(RecordsOf(d), expected);
}

TEST(DocumentRecords, KnotTypesFollowClosedAndSmooth) {
    DocumentDescription d = Square();
    KnotDescription smooth = Corner(10, 10);
    smooth.smooth = true;
    d.paths.push_back(KnotPath({SubpathDescription{true, {smooth, Corner(20, 20)}},
                                SubpathDescription{false, {smooth, Corner(20, 20)}}}));
    std::vector<std::uint8_t> records = RecordsOf(d);
    ASSERT_EQ(records.size(), 6 * 26u);
    // The closed subpath gives 0 for its length, 1 for the smooth knot and 2 for the corner; the
    // open one gives 3, 4 and 5 in the same order.
    const int types[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(records[26 * i], 0) << i;
        EXPECT_EQ(records[26 * i + 1], types[i]) << i;
    }
    // A length record holds its count and zeros elsewhere.
    EXPECT_EQ(records[2], 0);
    EXPECT_EQ(records[3], 2);
    for (int i = 4; i < 26; ++i) EXPECT_EQ(records[i], 0) << i;
}

// Each point is vertical then horizontal, big-endian; y / rows and x /
// columns are rounded to the nearest 2^-24 on their own axes.
TEST(DocumentRecords, PointsAreVerticalThenHorizontalOfTheirOwnAxis) {
    DocumentDescription d = Square();
    // Two different sizes, so that exchanged axes or a shared divisor would change the bytes.
    d.rows = 3;
    d.columns = 7;
    KnotDescription knot = Corner(1, 2);  // h = 1/7, v = 2/3
    knot.in = host::PixelPoint{-1, 0};    // h = -1/7
    knot.out = host::PixelPoint{7, 3};    // h = v = 1.0
    d.paths.push_back(KnotPath({SubpathDescription{false, {knot}}}));
    std::vector<std::uint8_t> records = RecordsOf(d);
    ASSERT_EQ(records.size(), 52u);
    // 2^24 / 7 = 2396745.14 -> 0x00249249; 2 x 2^24 / 3 = 11184810.67 -> 0x00AAAAAB.
    std::vector<std::uint8_t> knotRecord(records.begin() + 26, records.end());
    // The in handle's -1/7 is -0x00249249, stored in two's complement as FFDB 6DB7. The leading
    // 0005 marks a corner knot of an open subpath.
    EXPECT_EQ(knotRecord, Hex("0005 0000 0000 FFDB 6DB7 00AA AAAB 0024 9249 0100 0000 0100 0000"));
}

TEST(DocumentRecords, APathHoldsAtMost2520Records) {
    DocumentDescription d = Square();
    // The subpath's length record counts too: 2519 knots and 1 length make 2520 records, or 65520
    // bytes.
    SubpathDescription subpath{true, std::vector<KnotDescription>(2519, Corner(1, 1))};
    d.paths.push_back(KnotPath({subpath}));
    std::string error;
    EXPECT_EQ(RecordsOf(d, &error).size(), 65520u) << error;

    // A subpath without knots still needs its length record, which is enough to pass the limit.
    d.paths[0].subpaths.push_back(SubpathDescription{false, {}});
    EXPECT_TRUE(RecordsOf(d, &error).empty());
    EXPECT_EQ(error, "paths[0]: the path needs 2521 records (65546 bytes); a path holds at most 2520 records "
                     "(65535 bytes)");
}

TEST(DocumentRecords, RawRecordsPassAsTheyStandUpTo65535Bytes) {
    DocumentDescription d = Square();
    PathDescription raw;
    raw.name = "Raw";
    raw.form = PathForm::Records;
    // 65535 is not a multiple of 26, so raw bytes need not form whole records; the limit here is
    // on bytes alone.
    raw.records.assign(65535, 0xA5);
    d.paths.push_back(raw);
    std::string error;
    EXPECT_EQ(RecordsOf(d, &error), raw.records) << error;

    d.paths[0].records.push_back(0);
    EXPECT_TRUE(RecordsOf(d, &error).empty());
    EXPECT_EQ(error, "paths[0].records: 65536 bytes; a path holds at most 65535");
}

TEST(DocumentRecords, ANullPathHasNoRecords) {
    DocumentDescription d = Square();
    PathDescription gone;
    gone.name = "Gone";
    gone.form = PathForm::Null;
    d.paths.push_back(gone);
    Document document;
    std::string error;
    // BuildDocument is called directly because RecordsOf expects the first path to have records. A
    // null path stays in the list, and its empty optional differs from a vector of no bytes.
    ASSERT_TRUE(BuildDocument(d, &document, &error)) << error;
    ASSERT_EQ(document.paths.size(), 1u);
    EXPECT_FALSE(document.paths[0].records.has_value());
}

TEST(DocumentBuild, SizesAndResolutionsReachTheDocument) {
    DocumentDescription d = Square();
    d.rows = 480;
    d.columns = 640;
    d.hResolution = 72;
    d.vResolution = 96.5;
    d.offersPathData = false;
    Document document;
    std::string error;
    ASSERT_TRUE(BuildDocument(d, &document, &error)) << error;
    EXPECT_EQ(document.name, "SQUARE.PSD");
    EXPECT_EQ(document.rows, 480);
    EXPECT_EQ(document.columns, 640);
    EXPECT_EQ(document.hResolution, 0x00480000);
    // 96.5 x 65536 is 0x00608000. Rows and columns, like the two resolutions, differ here so that
    // an exchange would be noticed.
    EXPECT_EQ(document.vResolution, 0x00608000);
    EXPECT_TRUE(document.offersPathCount);
    EXPECT_FALSE(document.offersPathData);
}

// Each refusal names the value's place.
TEST(DocumentBuild, OutOfRangeValuesAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        void (*change)(DocumentDescription&);
        const char* error;
    };
    // Each change spoils one thing in an otherwise good document, so the message can only come
    // from it. Equal bad resolutions are reported as "resolution", a single bad one with its axis,
    // and the position of a control character counts from 1.
    const Case cases[] = {
        {"rows 0", [](DocumentDescription& d) { d.rows = 0; }, "rows: 0 is outside 1 to 32767 pixels"},
        {"columns 32768", [](DocumentDescription& d) { d.columns = 32768; },
         "columns: 32768 is outside 1 to 32767 pixels"},
        {"resolution 0", [](DocumentDescription& d) { d.hResolution = d.vResolution = 0; },
         "resolution: 0 is not a positive number of pixels per inch"},
        {"vertical resolution", [](DocumentDescription& d) { d.vResolution = -3; },
         "resolution.vertical: -3 is not a positive number of pixels per inch"},
        {"horizontal resolution", [](DocumentDescription& d) { d.hResolution = 40000; },
         "resolution.horizontal: 40000 pixels per inch does not fit 16.16 fixed point (more than 0 after "
         "rounding to 1/65536, below 32768)"},
        {"long name", [](DocumentDescription& d) { d.name = std::string(256, 'a'); },
         "name: 256 characters; at most 255"},
        {"control character", [](DocumentDescription& d) { d.name = "A\nB"; },
         "name: holds the control character 0x0A at position 2"},
        {"anchor x", [](DocumentDescription& d) { d.paths[0].subpaths[1].knots[0].anchor.x = 1e9; },
         "paths[0].subpaths[1].knots[0].anchor: x = 1000000000 is outside the representable range (-128 to "
         "under 128 image widths, -12800 to under 12800 pixels)"},
        {"out y", [](DocumentDescription& d) { d.paths[0].subpaths[1].knots[0].out = host::PixelPoint{0, -12801}; },
         "paths[0].subpaths[1].knots[0].out: y = -12801 is outside the representable range (-128 to under 128 "
         "image heights, -12800 to under 12800 pixels)"},
        {"in x", [](DocumentDescription& d) { d.paths[0].subpaths[0].knots[0].in = host::PixelPoint{12800, 0}; },
         "paths[0].subpaths[0].knots[0].in: x = 12800 is outside the representable range (-128 to under 128 "
         "image widths, -12800 to under 12800 pixels)"},
    };
    for (const Case& c : cases) {
        DocumentDescription d = Square();
        // The changes index into these paths: subpath 0 is closed, subpath 1 is open, and each has
        // one knot.
        d.paths.push_back(KnotPath({SubpathDescription{true, {Corner(1, 1)}}, SubpathDescription{false, {Corner(2, 2)}}}));
        c.change(d);
        Document document;
        std::string error;
        EXPECT_FALSE(BuildDocument(d, &document, &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // The check that keeps nothing refuses it the same way.
        std::string checked;
        EXPECT_FALSE(host::CheckDocument(d, &checked)) << c.what;
        EXPECT_EQ(checked, c.error) << c.what;
    }
    // A later path's refusal comes after an earlier path's records were
    // built in the same buffer.
    DocumentDescription d = Square();
    d.paths.push_back(KnotPath({SubpathDescription{true, {Corner(1, 1), Corner(2, 3)}}}));
    d.paths.push_back(KnotPath({SubpathDescription{false, {Corner(2, 2), Corner(1e9, 0)}}}));
    std::string error;
    EXPECT_FALSE(host::CheckDocument(d, &error));
    // The first 41 characters end at the equals sign: the place and the axis are checked here, the
    // rest of the wording in the table above.
    EXPECT_EQ(error.substr(0, 41), "paths[1].subpaths[0].knots[1].anchor: x =");
    // With the second path gone the same description passes, which shows that the first path was
    // not the cause of the refusal.
    d.paths.pop_back();
    EXPECT_TRUE(host::CheckDocument(d, &error)) << error;
}

}  // namespace
