// FormatFixed: every worked example of the number format in both decimal
// counts and both trim settings, the edge cases, and a prime-stride sweep
// against the rule stated apart from the code, which PutFixedText, the path
// writer's form, must pass too; WriteFixed's text is checked
// in write_primitives_test. Not tested here: every one of the 2^32 values
// (format_fixed_sweep_test, label long).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "export/number_format.h"
#include "export/pstr.h"
#include "fixed_text_rule.h"
#include "tests/support/hex_text.h"

namespace {

using pq7test::Hex;

std::string Format(std::uint32_t raw, INT16 decimals, bool trim) {
    BYTE out[PSTR_BUFFER_SIZE];
    // Whatever the buffer held before must not show.
    std::memset(out, '7', sizeof out);
    FormatFixed(static_cast<FIX>(raw), decimals, trim ? 1 : 0, out);
    EXPECT_EQ(out[1 + out[0]], 0) << "no NUL behind the text";
    return std::string(PStrText(out), PStrLength(out));
}

// The path writer's text of the same number, built in place.
std::string Put(std::uint32_t raw, INT16 decimals, bool trim) {
    BYTE text[FIXED_TEXT_ROOM];
    std::memset(text, '7', sizeof text);
    const BYTE* end = PutFixedText(static_cast<FIX>(raw), decimals, trim, text);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(end - text));
}

// Every worked example, in each decimal count the writers use and in both
// trim settings (with no decimals trimming has nothing to take).
struct Example {
    std::uint32_t raw;
    const char* fourTrimmed;  // the path coordinates' form
    const char* four;         // four decimals, untrimmed
    const char* none;         // the bounding box's form
};

const Example EXAMPLES[] = {
    {0x00000000, "0", "0.0000", "0"},
    {0x00000001, "0", "0.0000", "0"},
    {0x0000000D, "0.0001", "0.0001", "0"},
    {0x00001999, "0.0999", "0.0999", "0"},
    {0x0000199A, "0.1", "0.1000", "0"},
    {0x00008000, "0.5", "0.5000", "0"},
    {0x00018000, "1.5", "1.5000", "1"},
    {0x0000FFFF, "0.9999", "0.9999", "0"},
    {0x02640000, "612", "612.0000", "612"},
    {0x04D2915B, "1234.5678", "1234.5678", "1234"},
    {0x4E201F9A, "20000.1232", "20000.1232", "20000"},
    // 327670000 lies halfway between two multiples of 32 and goes to the even one.
    {0x7FFF0000, "32767.0016", "32767.0016", "32767"},
    {0x7FFFFFFF, "32768", "32768.0000", "32768"},
    {0xFFFFFFFF, "-0", "-0.0000", "-0"},
    {0xFFFF8000, "-0.5", "-0.5000", "-0"},
    {0xFFF34000, "-12.75", "-12.7500", "-12"},
    {0x03180000, "792", "792.0000", "792"},
    {0x00648000, "100.5", "100.5000", "100"},
    {0x0264FFFF, "613", "613.0000", "613"},
    {0xFFFF0000, "-1", "-1.0000", "-1"},
    {0x00640000, "100", "100.0000", "100"},
    // Digits are cut, not rounded, below 838.8608.
    {0x00140CCD, "20.05", "20.0500", "20"},
    {0x00140000, "20", "20.0000", "20"},
    {0x00140CCC, "20.0499", "20.0499", "20"},
};

TEST(FormatFixed, WritesEveryWorkedExampleInEachForm) {
    for (const Example& e : EXAMPLES) {
        EXPECT_EQ(Format(e.raw, 4, true), e.fourTrimmed) << Hex(e.raw);
        EXPECT_EQ(Format(e.raw, 4, false), e.four) << Hex(e.raw);
        EXPECT_EQ(Format(e.raw, 0, true), e.none) << Hex(e.raw);
        EXPECT_EQ(Format(e.raw, 0, false), e.none) << Hex(e.raw);
    }
}

TEST(FormatFixed, SignFollowsTheValueNotTheText) {
    for (std::int32_t raw = -1; raw >= -6; --raw) {
        EXPECT_EQ(Format(static_cast<std::uint32_t>(raw), 4, true), "-0") << raw;
    }
    EXPECT_EQ(Format(static_cast<std::uint32_t>(-7), 4, true), "-0.0001");
    // Every value above -1 and below 0, with no decimals.
    for (std::uint32_t raw : {0xFFFF0001u, 0xFFFF4000u, 0xFFFF8000u, 0xFFFFC000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(Format(raw, 0, true), "-0") << Hex(raw);
    }
}

// With no decimals, an integer's decimal text: a "-" before a negative one,
// no leading zeros, "0" for zero; from the largest FIX integer to the
// least.
TEST(FormatFixed, WritesTheIntegerPartAsItsDecimalText) {
    struct Case {
        std::int32_t integer;
        const char* text;
    };
    const Case cases[] = {{0, "0"},      {-7, "-7"},         {7, "7"},          {10, "10"},
                          {-100, "-100"}, {32767, "32767"}, {-32768, "-32768"}, {10000, "10000"}};
    for (const Case& c : cases) {
        const auto raw = static_cast<std::uint32_t>(c.integer) << 16;
        EXPECT_EQ(Format(raw, 0, false), c.text) << c.integer;
        EXPECT_EQ(Format(raw, 0, true), c.text) << c.integer;
    }
}

TEST(FormatFixed, MostNegativeValueIsMinus32768) {
    EXPECT_EQ(Format(0x80000000u, 4, true), "-32768");
    EXPECT_EQ(Format(0x80000000u, 4, false), "-32768.0000");
    EXPECT_EQ(Format(0x80000000u, 0, true), "-32768");
}

TEST(FormatFixed, DecimalCountsOutsideZeroToFourAreClamped) {
    for (std::uint32_t raw : {0x00648000u, 0x0264FFFFu, 0xFFFF8000u, 0x7FFF0000u}) {
        for (INT16 below : {-1, -4, -32768}) {
            EXPECT_EQ(Format(raw, below, true), Format(raw, 0, true)) << Hex(raw) << " " << below;
        }
        for (INT16 above : {5, 9, 32767}) {
            EXPECT_EQ(Format(raw, above, false), Format(raw, 4, false)) << Hex(raw) << " " << above;
        }
    }
}

TEST(FormatFixed, OneToThreeDecimalsFollowTheSameRule) {
    EXPECT_EQ(Format(0x00018000, 2, false), "1.50");
    EXPECT_EQ(Format(0x00018000, 2, true), "1.5");
    EXPECT_EQ(Format(0x00140000, 1, true), "20");
    EXPECT_EQ(Format(0x00140000, 3, false), "20.000");
    EXPECT_EQ(Format(0xFFF34000, 1, false), "-12.7");
}

// Every value of a sweep with a prime stride (so that systematic faults in
// any bit show early), the edges of the single-precision bands, and seeded
// random values, in every decimal count and trim setting; both FormatFixed
// and the path writer's PutFixedText.
TEST(FormatFixed, AgreesWithTheStatedRuleAcrossTheRange) {
    auto check = [](std::uint32_t raw) {
        char expected[32];
        for (int k = 0; k <= 4; ++k) {
            for (bool trim : {false, true}) {
                pq7test::FixedTextByRule(static_cast<std::int32_t>(raw), k, trim, expected);
                ASSERT_EQ(Format(raw, static_cast<INT16>(k), trim), expected)
                    << Hex(raw) << " k=" << k << " trim=" << trim;
                ASSERT_EQ(Put(raw, static_cast<INT16>(k), trim), expected)
                    << "PutFixedText " << Hex(raw) << " k=" << k << " trim=" << trim;
            }
        }
    };
    for (std::uint64_t raw = 0; raw <= 0xFFFFFFFFu; raw += 65521) check(static_cast<std::uint32_t>(raw));
    // Around each band edge of four decimals, 838.8608 x 2^j, in raw units.
    for (int j = 0; j <= 5; ++j) {
        const std::uint64_t edge = (std::uint64_t{1} << 23 << j) * 65536 / 10000;
        for (std::uint64_t raw = edge - 300; raw <= edge + 300; ++raw) {
            check(static_cast<std::uint32_t>(raw));
            check(static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(raw)));
        }
    }
    std::mt19937 random(20240611);
    for (int i = 0; i < 100000; ++i) check(static_cast<std::uint32_t>(random()));
}

}  // namespace
