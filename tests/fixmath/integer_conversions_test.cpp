// Conversions between FIX, FRAC and integers (FIX2FRAC, FRAC2FIX, FIX2LONG,
// LONG2FIX, FIXROUND) on both forms: the documented tables and a seeded sweep
// against definitions written from the bit descriptions.
// Not tested here: the exported entry points and the processor test
// (exports_test.cpp, module_exports_test.cpp); the exhaustive sweep (long_sweep_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>

#include "fixmath/fixmath.h"
#include "forms.h"

namespace pq7test {
namespace {

// Compares conversions between the two fixed-point layouts and integers with expected bit
// patterns. The parameterised tests receive a Form and call through it, so one body checks both
// forms; the plain tests call the fixmath functions directly. Tables hold raw patterns as unsigned
// values, cast to signed for the call and back for the comparison. The seeded sweeps recompute
// each expected value with masks or 64-bit arithmetic and pass it to Mismatches beside the actual
// one.
struct Case {
    std::uint32_t arg;
    std::uint32_t result;
};

class IntegerConversions : public ::testing::TestWithParam<const Form*> {};

// The low 17 bits move to bits 14 to 30 while bit 31 stays, so bits 17 to 30 of the argument are
// lost. For -2.5, 0xFFFD8000, the low 17 bits 0x18000 become 0x60000000, and the sign bit makes
// that 0xE0000000.
TEST_P(IntegerConversions, Fix2FracShiftsLeft14KeepingTheSign) {
    const Form& f = *GetParam();
    const Case cases[] = {
        {0x00018000, 0x60000000},  // 1.5
        {0xFFFE0000, 0x80000000},  // -2.0
        {0x00020000, 0x00000000},  // 2.0 wraps to 0
        {0x00030000, 0x40000000},  // 3.0 gives 1.0
        {0xFFFD0000, 0xC0000000},  // -3.0 gives -1.0
        {0xFFFD8000, 0xE0000000},  // -2.5 gives -0.5
        {0x7FFFFFFF, 0x7FFFC000},
        {0x80000000, 0x80000000},
        {0x00010000, 0x40000000},
        {0x0001FFFF, 0x7FFFC000},
        {0x00000001, 0x00004000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.fix2frac(static_cast<std::int32_t>(c.arg)))), Hex(c.result))
            << f.name << " FIX2FRAC(" << Hex(c.arg) << ")";
    }
}

// 0x00003FFF gives 0, but 0xFFFFFFFF gives -1: a negative remainder moves the result down, where
// truncation would give 0.
TEST_P(IntegerConversions, Frac2FixShiftsRightRoundingDown) {
    const Form& f = *GetParam();
    const Case cases[] = {
        {0x40000000, 0x00010000}, {0xC0000000, 0xFFFF0000}, {0x80000000, 0xFFFE0000},
        {0x7FFFFFFF, 0x0001FFFF}, {0x00004000, 0x00000001}, {0x00003FFF, 0x00000000},
        {0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFC000, 0xFFFFFFFF}, {0x20000000, 0x00008000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.frac2fix(static_cast<std::int32_t>(c.arg)))), Hex(c.result))
            << f.name << " FRAC2FIX(" << Hex(c.arg) << ")";
    }
}

TEST_P(IntegerConversions, BothShiftsMatchTheirBitDescriptionsOnSeededArguments) {
    const Form& f = *GetParam();
    Mismatches toFrac(std::string(f.name) + " FIX2FRAC"), toFix(std::string(f.name) + " FRAC2FIX");
    RandomArgs random(17);
    std::vector<std::int32_t> args = Boundaries32();
    for (int i = 0; i < 200000; ++i) args.push_back(random.Next32());
    for (std::int32_t x : args) {
        const auto u = static_cast<std::uint32_t>(x);
        toFrac.Check1(static_cast<std::uint32_t>(f.fix2frac(x)), (u & 0x80000000u) | ((u & 0x1FFFFu) << 14), u);
        // floor(x / 2^14), with the floor taken on the exact quotient.
        const std::int64_t q = x >= 0 ? x / 16384 : -((-static_cast<std::int64_t>(x) + 16383) / 16384);
        // Adding 16383 before the division rounds a negative argument's magnitude up: -1 gives
        // 16384 / 16384 = 1, so q is -1. The negation is done in 64 bits because INT32_MIN has no
        // positive 32-bit counterpart.
        toFix.Check1(static_cast<std::uint32_t>(f.frac2fix(x)), static_cast<std::uint32_t>(q), u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, IntegerConversions, ::testing::ValuesIn(kBothForms), FormName());

// A fraction below zero still rounds down: 0xFFFF8000 is -0.5 and gives -1, and 0xFFFEFFFF, just
// under -1.0, gives -2.
TEST(OneFormConversions, Fix2LongIsTheIntegerPartRoundedDown) {
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {0x00018000, 1}, {0x0001FFFF, 1}, {0xFFFF8000, -1}, {0xFFFF0000, -1},
        {0xFFFEFFFF, -2}, {0x7FFFFFFF, 32767}, {0x80000000, -32768}, {0, 0},
    };
    for (auto [arg, want] : cases) {
        EXPECT_EQ(fixmath::FIX2LONG(static_cast<std::int32_t>(arg)), want) << Hex(arg);
        EXPECT_EQ(fixmath::form16::FIX2LONG(static_cast<std::int32_t>(arg)), want) << Hex(arg);
    }
}

// The upper 16 bits of the argument are discarded without saturation. So 40000 (0x9C40) becomes a
// negative FIX, and -32769 (0xFFFF7FFF) becomes 0x7FFF0000, which is +32767.0.
TEST(OneFormConversions, Long2FixTakesTheLowHalfAsIntegerPart) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {1, 0x00010000}, {-1, 0xFFFF0000}, {32767, 0x7FFF0000}, {32768, 0x80000000},
        {40000, 0x9C400000}, {-32769, 0x7FFF0000}, {0x12345678, 0x56780000}, {0, 0},
    };
    for (auto [arg, want] : cases) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(fixmath::LONG2FIX(arg))), Hex(want)) << arg;
    }
}

TEST(OneFormConversions, FixRoundGoesHalvesAwayFromZeroAndStopsAtTheTop) {
    const std::pair<std::uint32_t, std::int16_t> cases[] = {
        {0x00007FFF, 0},  {0x00008000, 1},       {0x00018000, 2},  {0x7FFF7FFF, 32767},
        {0x7FFF8000, 32767}, {0x7FFFFFFF, 32767}, {0xFFFFC000, 0},  {0xFFFF8000, -1},
        {0xFFFF7FFF, -1}, {0xFFFF0000, -1},      {0xFFFE8000, -2}, {0x80008000, -32768},
        {0x80000000, -32768}, {0, 0},
    };
    for (auto [arg, want] : cases) {
        EXPECT_EQ(fixmath::FIXROUND(static_cast<std::int32_t>(arg)), want) << Hex(arg);
    }
}

TEST(OneFormConversions, FixRoundIsTheNearestIntegerOnSeededArguments) {
    Mismatches m("FIXROUND");
    RandomArgs random(23);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t x = random.Next32();
        const std::int64_t magnitude = x < 0 ? -static_cast<std::int64_t>(x) : x;
        std::int64_t nearest = (magnitude + 32768) / 65536;  // halves away from zero
        if (x < 0) nearest = -nearest;
        // Just the top needs a limit: 0x7FFF8000 rounds to 32768, which a 16-bit result cannot
        // hold, while INT32_MIN gives (2147483648 + 32768) / 65536 = 32768, negated to -32768,
        // which fits.
        if (nearest > 32767) nearest = 32767;
        m.Check1(static_cast<std::uint16_t>(fixmath::FIXROUND(x)), static_cast<std::uint16_t>(nearest),
                 static_cast<std::uint32_t>(x));
    }
}

}  // namespace
}  // namespace pq7test
