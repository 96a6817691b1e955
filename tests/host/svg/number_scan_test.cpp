// The scanner's numbers are the doubles strtod reads from the same text,
// bit for bit: short decimals (taken by its quick conversion), long ones,
// leading zeros and exponents (taken by from_chars). Each text is read
// alone and with more path data after it, since a number with bytes
// enough after it is read eight bytes at a time. Not tested here: the
// grammar around the numbers (path_data_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "host/svg/number_scan.h"

namespace {

// What may follow a number in path data, each taken as its end (a point
// only after a number that has its point or an exponent already).
constexpr const char* FOLLOWERS[] = {"", " 1 2 3 4 5 6 7 8 9", ",0.5,0.5,0.5,0.5", "-7-7-7-7-7-7-7-7-7",
                                     "L10 20 30 40 50 60", ".25.25.25.25.25.25", "em 1 2 3 4 5 6 7 8 9"};

void ExpectAsStrtod(const std::string& number) {
    const bool pointTaken = number.find_first_of(".eE") != std::string::npos;
    for (const char* follower : FOLLOWERS) {
        if (follower[0] == '.' && !pointTaken) continue;
        const std::string text = number + follower;
        host::svg::NumberScanner scanner(text);
        double value = -1;
        ASSERT_TRUE(scanner.ReadNumber(&value)) << text;
        EXPECT_EQ(scanner.Offset(), number.size()) << text;
        const double expected = std::strtod(number.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " vs " << expected;
    }
}

TEST(NumberScan, NumbersReadAsStrtodReadsThem) {
    for (const char* text : {"0", "-0", "+5", "1.5", ".5", "5.", "0.1", "0.3", "123456789012345", "1234567890123456",
                             "0.000000000000001", "000000000000000000001.25", "9007199254740993", "1e-3", "2.5E+10",
                             "-0.000123", "3.141592653589793", "4503599627370497.5", "1.0000000000000002"}) {
        ExpectAsStrtod(text);
    }
    std::mt19937_64 random(4242);
    std::uniform_int_distribution<int> lengths(1, 22), digit(0, 9), sides(0, 3);
    for (int i = 0; i < 100000; ++i) {
        std::string text = i % 2 == 0 ? "" : "-";
        const int length = lengths(random);
        const int point = sides(random) == 0 ? -1 : std::uniform_int_distribution<int>(0, length)(random);
        for (int d = 0; d < length; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (point == length) text += "5";
        ExpectAsStrtod(text);
        if (HasFailure()) return;
    }
}

// What is no number is refused, alone and with path data after it, and
// the offset stays where the number would have started.
TEST(NumberScan, NoNumberIsRefusedInPlace) {
    for (const char* text : {"", "-", "+", ".", "-.", "+.e5", "e5", "x", ". 5", "-\xC3\xA9"}) {
        for (const char* after : {"", " L 10 20 30 40 50 60", "Z M 1 2 3 4 5 6 7 8"}) {
            const std::string whole = std::string(text) + after;
            host::svg::NumberScanner scanner(whole);
            double value = 42;
            EXPECT_FALSE(scanner.ReadNumber(&value)) << whole;
            EXPECT_EQ(scanner.Offset(), 0u) << whole;
            EXPECT_EQ(value, 42) << whole;
        }
    }
}

}  // namespace
