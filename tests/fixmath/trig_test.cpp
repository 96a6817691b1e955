// Sine, cosine and arctangent (FRACSIN, FRACCOS, FIXATAN2) on both forms: the
// documented values bit for bit, the two forms against each other, and the
// accuracy against long double: 1.6e-6 in the first octant, 1.8e-5 over
// |x| <= 2 pi, and FIXATAN2 within 1.6 units of 2^-16.
// Not tested here: the exported entry points (exports_test.cpp, module_exports_test.cpp); every
// ratio of the arctangent's 32-bit route (the long sweep).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "fixmath/fixmath.h"
#include "forms.h"

namespace pq7test {
namespace {

constexpr std::int32_t W(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
constexpr std::int32_t kD = 0xC910;

class Trig : public ::testing::TestWithParam<const Form*> {};

TEST_P(Trig, SineAndCosineTable) {
    const Form& f = *GetParam();
    const struct {
        bool cosine;
        std::uint32_t x, result;
    } cases[] = {
        {false, 0, 0},                      {true, 0, 0x40000000},
        {false, 0x00019220, 0x40000000},    {true, 0x00019220, 0},
        {false, 0x00032440, 0},             {true, 0x00032440, 0xC0000000},
        {false, 0xFFFE6DE0, 0xC0000000},    {false, 0x0000C910, 0x2D413CCD},
        {true, 0x0000C910, 0x2D413CCE},     {false, 0x00010000, 0x35DAA2B1},
        {true, 0x00010000, 0x22945A21},     {false, 0xFFFF0000, 0xCA255D4F},
        {true, 0xFFFF0000, 0x22945A21},     {false, 0x00000001, 0x00003FFF},
        {false, 0x0006487F, 0xFFFFC001},    {false, 0x80000000, 0xC7168CBD},
    };
    for (const auto& c : cases) {
        const std::int32_t got = c.cosine ? f.fraccos(W(c.x)) : f.fracsin(W(c.x));
        EXPECT_EQ(Hex32(got), Hex(c.result)) << f.name << (c.cosine ? " FRACCOS(" : " FRACSIN(") << Hex(c.x) << ")";
    }
}

TEST_P(Trig, Atan2Table) {
    const Form& f = *GetParam();
    const struct {
        std::uint32_t x, y, result;
    } cases[] = {
        {0x00010000, 0x00010000, 0x0000C910}, {0x00010000, 0, 0},
        {0, 0x00010000, 0x00019220},          {0xFFFF0000, 0, 0x00032440},
        {0, 0xFFFF0000, 0xFFFE6DE0},          {0xFFFF0000, 0xFFFF0000, 0xFFFDA4D0},
        {0x00010000, 0xFFFF0000, 0xFFFF36F0}, {0xFFFF0000, 0x00010000, 0x00025B30},
        {0xFFFF0000, 0xFFFFFFFF, 0xFFFCDBC1}, {0x0001BB68, 0x00010000, 0x0000860A},
        {0x00010000, 0x0001BB68, 0x00010C16}, {0x00010000, 0x00006A09, 0x00006487},
        {0x00010000, 0x00006A0A, 0x00006488}, {0, 0, 0x0000B3A6},
        {0x80000000, 0, 0x00032440},          {0, 0x80000000, 0xFFFE6DE0},
        {0x80000000, 0x80000000, 0xFFFDA4D0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex32(f.fixatan2(W(c.x), W(c.y))), Hex(c.result))
            << f.name << " FIXATAN2(" << Hex(c.x) << ", " << Hex(c.y) << ")";
    }
}

long double TrueAngle(std::int32_t x) { return static_cast<long double>(x) / 65536.0L; }
long double FracValue(std::int32_t v) { return static_cast<long double>(v) / 1073741824.0L; }

// Largest error over a range of angles, with the argument where it occurs.
struct Worst {
    long double error = 0;
    std::int32_t at = 0;
    void Note(long double e, std::int32_t x) {
        if (e > error) {
            error = e;
            at = x;
        }
    }
};

TEST_P(Trig, FirstOctantIsWithin1Point6e6OfTheTrueValues) {
    const Form& f = *GetParam();
    Worst sine, cosine;
    for (std::int32_t x = -(kD - 1); x < kD; ++x) {
        sine.Note(std::fabs(FracValue(f.fracsin(x)) - std::sin(TrueAngle(x))), x);
        cosine.Note(std::fabs(FracValue(f.fraccos(x)) - std::cos(TrueAngle(x))), x);
    }
    EXPECT_LE(sine.error, 1.6e-6L) << f.name << " FRACSIN at " << Hex32(sine.at);
    EXPECT_LE(cosine.error, 1.6e-6L) << f.name << " FRACCOS at " << Hex32(cosine.at);
}

TEST_P(Trig, ErrorStaysBelow1Point8e5OverTwoPi) {
    const Form& f = *GetParam();
    Worst sine, cosine;
    const std::int32_t limit = static_cast<std::int32_t>(2 * M_PI * 65536);
    for (std::int32_t x = -limit; x <= limit; ++x) {
        sine.Note(std::fabs(FracValue(f.fracsin(x)) - std::sin(TrueAngle(x))), x);
        cosine.Note(std::fabs(FracValue(f.fraccos(x)) - std::cos(TrueAngle(x))), x);
    }
    EXPECT_LT(sine.error, 1.8e-5L) << f.name << " FRACSIN at " << Hex32(sine.at);
    EXPECT_LT(cosine.error, 1.8e-5L) << f.name << " FRACCOS at " << Hex32(cosine.at);
}

TEST_P(Trig, Atan2IsWithin1Point6UnitsOfTheTrueAngle) {
    const Form& f = *GetParam();
    Worst worst;
    std::int32_t worstY = 0;
    auto check = [&](std::int32_t x, std::int32_t y) {
        if (x == 0 && y == 0) return;
        const long double truth = std::atan2(static_cast<long double>(y), static_cast<long double>(x)) * 65536.0L;
        const long double e = std::fabs(static_cast<long double>(f.fixatan2(x, y)) - truth);
        if (e > worst.error) worstY = y;
        worst.Note(e, x);
    };
    const std::vector<std::int32_t> edges = Boundaries32();
    for (std::int32_t x : edges) {
        for (std::int32_t y : edges) check(x, y);
    }
    RandomArgs random(31337);
    for (int i = 0; i < 200000; ++i) check(random.Next32(), random.Next32());
    // Ratios near the half-angle threshold tan(pi/8) and near 1.
    for (std::int32_t y = 0x6A00; y < 0x6B00; ++y) check(0x10000, y);
    for (std::int32_t y = 0xFF00; y < 0x10100; ++y) check(0x10000, y);
    EXPECT_LE(worst.error, 1.6L) << f.name << " FIXATAN2(" << Hex32(worst.at) << ", " << Hex32(worstY) << ")";
}

INSTANTIATE_TEST_SUITE_P(BothForms, Trig, ::testing::ValuesIn(kBothForms), FormName());

// The trigonometric routines take their form from FRACMUL, FRACDIV and
// FRACSQRT, which agree, so the two forms agree bit for bit.
TEST(TrigForms, BothFormsGiveTheSameResults) {
    Mismatches sine("FRACSIN forms"), cosine("FRACCOS forms"), atan("FIXATAN2 forms");
    RandomArgs random(4242);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t x = random.Next32(), y = random.Next32();
        sine.Check1(static_cast<std::uint32_t>(fixmath::form16::FRACSIN(x)), static_cast<std::uint32_t>(fixmath::form32::FRACSIN(x)), x);
        cosine.Check1(static_cast<std::uint32_t>(fixmath::form16::FRACCOS(x)), static_cast<std::uint32_t>(fixmath::form32::FRACCOS(x)), x);
        atan.Check(static_cast<std::uint32_t>(fixmath::form16::FIXATAN2(x, y)),
                   static_cast<std::uint32_t>(fixmath::form32::FIXATAN2(x, y)), x, y);
    }
}


// The 32-bit form's own route through the arctangent (RatioOfMagnitudes32,
// ArctanOfRatio32) against the steps as written on the 32-bit FRACMUL, FRACDIV
// and FRACSQRT: the ratios around the half-angle threshold, its largest values
// and a stride through all of them; then whole pairs, components of 2^31
// included. The long sweep covers every ratio.
TEST(TrigForms, ArctangentRouteOfThe32BitFormFollowsTheSteps) {
    using namespace fixmath::detail;
    Mismatches ratio("ArctanOfRatio32"), pair("form32 FIXATAN2");
    auto checkRatio = [&](std::uint32_t z) {
        std::uint16_t stepsCase = 0xFFFF, routeCase = 0xFFFF;
        const std::uint32_t steps = ArctanOfRatio<Ops32>(static_cast<std::int32_t>(z), stepsCase);
        const std::uint32_t route = ArctanOfRatio32(static_cast<std::int32_t>(z), routeCase);
        ratio.Check1(route | (static_cast<std::uint64_t>(routeCase) << 32),
                     steps | (static_cast<std::uint64_t>(stepsCase) << 32), static_cast<std::int32_t>(z));
    };
    for (std::uint32_t z = kHalfAngleThreshold - 4096; z <= kHalfAngleThreshold + 4096; ++z) checkRatio(z);
    for (std::uint32_t z = 0x40000000u - 4096; z <= 0x40000000u; ++z) checkRatio(z);
    for (std::uint32_t z = 0; z < 4096; ++z) checkRatio(z);
    for (std::uint32_t z = 0; z <= 0x40000000u; z += 9973) checkRatio(z);
    checkRatio(0x7FFFFFFF);  // the ratio of (0, 0)
    RandomArgs random(777);
    const std::int32_t extremes[] = {0, 1, -1, INT32_MIN, INT32_MAX, INT32_MIN + 1, 0x10000, -0x10000};
    for (std::int32_t x : extremes) {
        for (std::int32_t y : extremes) {
            pair.Check(static_cast<std::uint32_t>(fixmath::form32::FIXATAN2(x, y)),
                       static_cast<std::uint32_t>(FixAtan2<Ops32>(x, y)), x, y);
        }
    }
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t x = (i & 1) ? random.Next32() : static_cast<std::int32_t>(random.Uniform32());
        const std::int32_t y = (i & 2) ? random.Next32() : static_cast<std::int32_t>(random.Uniform32());
        pair.Check(static_cast<std::uint32_t>(fixmath::form32::FIXATAN2(x, y)),
                   static_cast<std::uint32_t>(FixAtan2<Ops32>(x, y)), x, y);
    }
}

}  // namespace
}  // namespace pq7test
