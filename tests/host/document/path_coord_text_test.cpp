// The shortest text of a coordinate: read back as a reader reads it
// (strtod), it gives the record the coordinate gives, and no decimal with
// fewer digits after the point does. Checked on a table of known numbers,
// on the edges of rounding intervals, and on seeded random coordinates of
// every size and magnitude. Not tested here: the document around the
// numbers (document_parse_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host/document/document_build.h"
#include "host/document/path_coord_text.h"
#include "tests/support/hex_text.h"

namespace {

using pq7test::HexFloat;

std::string CoordText(double pixels, std::int64_t size) {
    char text[host::NUMBER_TEXT_MAX];
    return std::string(text, host::WritePathCoordText(pixels, size, text));
}

int FractionDigits(const std::string& text) {
    std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The rule itself: the text reads back to the same record, and neither
// decimal of one digit fewer next to the coordinate (the only ones of that
// length that could lie in its interval, which holds the coordinate) does.
void CheckShortest(double pixels, std::int64_t size) {
    const std::string text = CoordText(pixels, size);
    const std::optional<std::int32_t> wanted = host::PixelsToPathCoord(pixels, size);
    ASSERT_TRUE(wanted.has_value());
    const double read = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(host::PixelsToPathCoord(read, size), wanted)
        << text << " for " << HexFloat(pixels) << " on " << size << " pixels";
    const int digits = FractionDigits(text);
    // Of the decimals of that length that read back to the record, the
    // text is the one nearest the coordinate: its neighbours a last digit
    // away either read back to another record or lie no nearer (a near
    // tie may go either way, as the distances are compared in doubles).
    const double step = std::pow(10.0, -digits);
    for (double neighbour : {read - step, read + step}) {
        char same[64];
        std::snprintf(same, sizeof same, "%.*f", digits, neighbour);
        const double other = std::strtod(same, nullptr);
        if (host::PixelsToPathCoord(other, size) != wanted) continue;
        EXPECT_GE(std::fabs(other - pixels), std::fabs(read - pixels) - std::max(step * 1e-6, std::fabs(pixels) * 1e-15))
            << same << " is nearer than " << text << " for " << HexFloat(pixels) << " on " << size << " pixels";
    }
    if (digits == 0) return;
    const double scale = std::pow(10.0, digits - 1);
    for (double neighbour : {std::floor(pixels * scale), std::ceil(pixels * scale)}) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*f", digits - 1, neighbour / scale);
        EXPECT_NE(host::PixelsToPathCoord(std::strtod(shorter, nullptr), size), wanted)
            << shorter << " is shorter than " << text << " for " << HexFloat(pixels) << " on " << size << " pixels";
    }
}

TEST(PathCoordText, KnownCoordinatesAreWrittenAsTheirShortDecimals) {
    struct KnownCase {
        double pixels;
        std::int64_t size;
        const char* text;
    };
    const KnownCase cases[] = {
        {8.599999999999994, 100, "8.6"},
        {8.6, 100, "8.6"},
        {10, 100, "10"},
        {-3.25, 20, "-3.25"},
        {0, 5, "0"},
        {-0.0, 5, "0"},
        {1e-9, 5, "0"},                // below half a record's step
        {100.00000001, 2000, "100"},
        {1.0 / 3, 1, "0.3333333"},     // steps of 2^-24 pixel
        {2000.0 / 3, 2000, "666.6666"},  // steps of 2000 x 2^-24 pixel
        {1e7, 5, "10000000"},          // beyond what the record holds: the double itself
        {0.1 + 0.2, 7, "0.3"},
    };
    for (const KnownCase& c : cases) EXPECT_EQ(CoordText(c.pixels, c.size), c.text) << HexFloat(c.pixels);
    // A size no document has: the double's own shortest text.
    EXPECT_EQ(CoordText(8.599999999999994, 0), "8.599999999999994");
}

TEST(PathCoordText, TheEdgesOfEachRecordsIntervalReadBackToTheirRecords) {
    // (2q - 1) x size / 2^25 is the least coordinate of record q; the
    // double just below it belongs to q - 1.
    for (std::int64_t size : {1LL, 3LL, 7LL, 100LL, 1000LL, 4095LL, 32767LL}) {
        for (std::int64_t q : {1LL, 2LL, 3LL, 1000LL, 65536LL, 1LL << 20, (1LL << 24) - 1, (1LL << 31) - 1}) {
            const double edge = std::ldexp(static_cast<double>((2 * q - 1) * size), -25);
            for (double pixels : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)}) {
                CheckShortest(pixels, size);
                CheckShortest(-pixels, size);
            }
        }
    }
}

TEST(PathCoordText, SeededRandomCoordinatesAreShortestAndExact) {
    std::mt19937_64 random(20261225);
    std::uniform_int_distribution<std::int64_t> sizes(1, 32767);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> digits(0, 6);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t size = i % 3 == 0 ? 1 + i % 50 : sizes(random);
        double pixels = unit(random) * 127.0 * static_cast<double>(size);
        // Many coordinates of real drawings are short decimals plus noise.
        if (i % 2 == 0) {
            const double scale = std::pow(10.0, digits(random));
            pixels = std::round(pixels * scale) / scale * (1 + unit(random) * 1e-15);
        }
        CheckShortest(pixels, size);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
