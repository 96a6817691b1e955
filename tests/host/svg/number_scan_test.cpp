// The scanner's numbers are the doubles strtod reads from the same text,
// bit for bit: short decimals (taken by its quick conversion), long ones,
// leading zeros and exponents (taken by from_chars). Not tested here: the
// grammar around the numbers (path_data_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "host/svg/number_scan.h"

namespace {

void ExpectAsStrtod(const std::string& text) {
    host::svg::NumberScanner scanner(text);
    double value = -1;
    ASSERT_TRUE(scanner.ReadNumber(&value)) << text;
    EXPECT_EQ(scanner.Offset(), text.size()) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " vs " << expected;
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

}  // namespace
