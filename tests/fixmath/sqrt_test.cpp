// Square roots and lengths (WIDESQRT, LONGSQRT, FIXSQRT, FRACSQRT, LONGHYPOT,
// SHORTHYPOT) on both forms: the documented tables, the rounding-down rule at
// k^2 - 1, k^2, k^2 + 2k, and boundary and seeded arguments against an exact
// 128-bit square root, including sums of squares above 2^62.
// Not tested here: the exported entry points; the exhaustive sweep of the
// one-argument roots (long_sweep_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>

#include "fixmath/fixmath.h"
#include "forms.h"
#include "oracle.h"

namespace pq7test {
namespace {

// Checks that the roots and lengths are rounded down, on both forms, by calling them through the
// pointers of a Form. Tables fix known results, a second test probes either side of perfect
// squares, and the last compares large sets of arguments with the oracle. The fixed-point roots
// reduce to integer ones: the root of the argument shifted left by 16 bits for FIXSQRT and by 30
// for FRACSQRT.
class Roots : public ::testing::TestWithParam<const Form*> {};

// Both members are raw patterns. The roots read the argument as unsigned, so 0x80000000 is a large
// positive value here and not a negative one.
struct Case {
    std::uint32_t arg, result;
};

TEST_P(Roots, LongFixAndFracSqrtTables) {
    const Form& f = *GetParam();
    // 0xFFFE0001 is 65535 squared and gives 0xFFFF; one less must drop to 0xFFFE.
    for (Case c : {Case{0, 0}, {2, 1}, {3, 1}, {0xFFFE0001, 0xFFFF}, {0xFFFE0000, 0xFFFE}, {0xFFFFFFFF, 0xFFFF},
                   {0x80000000, 0xB504}}) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.longsqrt(c.arg))), Hex(c.result)) << f.name << " LONGSQRT(" << Hex(c.arg) << ")";
    }
    // For 2.0 the integer under the root is 0x00020000 x 2^16 = 2^33, whose root 92681.9 is cut to
    // 92681 = 0x00016A09.
    for (Case c : {Case{0x00010000, 0x00010000}, {0x00020000, 0x00016A09}, {0x00040000, 0x00020000},
                   {0x00000001, 0x00000100}, {0xFFFFFFFF, 0x00FFFFFF}, {0xFFFF0000, 0x00FFFF7F},
                   {0x80000000, 0x00B504F3}}) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.fixsqrt(static_cast<std::int32_t>(c.arg)))), Hex(c.result))
            << f.name << " FIXSQRT(" << Hex(c.arg) << ")";
    }
    // The entry for 0x20000000 (0.5) tells cutting from rounding: the exact root is about
    // 759250124.99, so the result is 0x2D413CCC where rounding to nearest would give 0x2D413CCD.
    for (Case c : {Case{0, 0}, {0x40000000, 0x40000000}, {0x80000000, 0x5A827999}, {0xC0000000, 0x6ED9EBA1},
                   {0x10000000, 0x20000000}, {0x20000000, 0x2D413CCC}, {0xFFFFFFFF, 0x7FFFFFFF},
                   {0x00000001, 0x00008000}, {0xBFFFFFFC, 0x6ED9EBA0}}) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.fracsqrt(static_cast<std::int32_t>(c.arg)))), Hex(c.result))
            << f.name << " FRACSQRT(" << Hex(c.arg) << ")";
    }
}

TEST_P(Roots, HypotTables) {
    const Form& f = *GetParam();
    // The result is wider than the arguments because two sides of -32768 give 46340, which does
    // not fit in 16 bits.
    const struct {
        std::int16_t a, b;
        std::int32_t result;
    } shorts[] = {{3, 4, 5}, {-3, -4, 5}, {-1, 0, 1}, {32767, 32767, 46339}, {-32768, -32768, 46340}, {0, 0, 0}};
    for (const auto& c : shorts) {
        EXPECT_EQ(f.shorthypot(c.a, c.b), c.result) << f.name << " SHORTHYPOT(" << c.a << ", " << c.b << ")";
        // The swapped call checks that the order of the sides does not matter.
        EXPECT_EQ(f.shorthypot(c.b, c.a), c.result) << f.name << " SHORTHYPOT(" << c.b << ", " << c.a << ")";
    }
    // The result is unsigned: two sides of -2^31 have length 3037000499.97, cut to 0xB504F333,
    // which is above INT32_MAX.
    const struct {
        std::uint32_t a, b, result;
    } longs[] = {
        {3, 4, 5}, {0xFFFFFFFD, 4, 5}, {0xFFFFFFFF, 0xFFFFFFFF, 1}, {0x7FFFFFFF, 0, 0x7FFFFFFF},
        {0x40000000, 0x40000000, 0x5A827999}, {0x80000000, 0, 0x80000000},
        // Above 2^62: the true length, rounded down.
        {0x80000000, 0x80000000, 0xB504F333}, {0x7FFFFFFF, 0x7FFFFFFF, 0xB504F332},
        {0x80000000, 1, 0x80000000}, {0x80000000, 0x7FFFFFFF, 0xB504F333},
    };
    for (const auto& c : longs) {
        const auto a = static_cast<std::int32_t>(c.a), b = static_cast<std::int32_t>(c.b);
        EXPECT_EQ(Hex(f.longhypot(a, b)), Hex(c.result)) << f.name << " LONGHYPOT(" << Hex(c.a) << ", " << Hex(c.b) << ")";
        EXPECT_EQ(Hex(f.longhypot(b, a)), Hex(c.result)) << f.name << " LONGHYPOT(" << Hex(c.b) << ", " << Hex(c.a) << ")";
    }
}

// k^2 - 1 gives k - 1; k^2 and k^2 + 2k give k: no rounding to nearest.
TEST_P(Roots, WideSqrtRoundsDownAroundEverySquare) {
    const Form& f = *GetParam();
    Mismatches m(std::string(f.name) + " WIDESQRT");
    RandomArgs random(99);
    // 0xB504F333 is the largest k whose square is below 2^63, so its k^2 + 2k already has the top
    // bit set.
    std::vector<std::uint64_t> ks = {1, 2, 3, 255, 256, 65535, 65536, 0xFFFFFFFFull, 0x80000000ull, 0xB504F333ull};
    // Gives each power of two from 2^0 to 2^31 and its successor.
    for (int i = 0; i < 64; ++i) ks.push_back((1ull << (i / 2)) + (i & 1));
    // The random shift makes small k turn up as well as large ones; unshifted draws would nearly
    // all be close to 32 bits long. It can produce 0, which the loop skips.
    for (int i = 0; i < 20000; ++i) ks.push_back(random.Uniform32() >> (random.Uniform32() % 32));
    for (std::uint64_t k : ks) {
        // For k = 0, sq - 1 would wrap to 2^64 - 1, and a k above 32 bits would overflow the
        // square.
        if (k == 0 || k > 0xFFFFFFFFull) continue;
        const std::uint64_t sq = k * k;
        // With k = 3 the three calls take 8, 9 and 15 and expect 2, 3 and 3.
        m.Check1(f.widesqrt(sq - 1), k - 1, sq - 1);
        m.Check1(f.widesqrt(sq), k, sq);
        // For the largest k this sum is 2^64 - 1, the argument checked after the loop.
        if (k < 0xFFFFFFFFull) m.Check1(f.widesqrt(sq + 2 * k), k, sq + 2 * k);
    }
    m.Check1(f.widesqrt(0), 0, 0);
    m.Check1(f.widesqrt(~0ull), 0xFFFFFFFFull, ~0ull);
}

TEST_P(Roots, RootsMatchTheExactSquareRootOnBoundaryAndSeededArguments) {
    const Form& f = *GetParam();
    const std::string form = f.name;
    Mismatches wide(form + " WIDESQRT"), lsqrt(form + " LONGSQRT"), fsqrt(form + " FIXSQRT"),
        rsqrt(form + " FRACSQRT"), lhyp(form + " LONGHYPOT"), shyp(form + " SHORTHYPOT");
    RandomArgs random(0xC0FFEE);
    std::vector<std::int32_t> args = Boundaries32();
    for (int i = 0; i < 200000; ++i) args.push_back(random.Next32());
    for (std::int32_t x : args) {
        const auto u = static_cast<std::uint32_t>(x);
        lsqrt.Check1(static_cast<std::uint32_t>(f.longsqrt(u)), oracle::Isqrt(u), u);
        // The argument is widened before the shift, since shifting 32 bits left by 16 in place
        // would lose its high bits.
        fsqrt.Check1(static_cast<std::uint32_t>(f.fixsqrt(x)), oracle::Isqrt(static_cast<oracle::u128>(u) << 16), u);
        rsqrt.Check1(static_cast<std::uint32_t>(f.fracsqrt(x)), oracle::Isqrt(static_cast<oracle::u128>(u) << 30), u);
    }
    for (int i = 0; i < 200000; ++i) {
        // Shifting by 0 to 63 spreads the arguments over all bit lengths.
        const std::uint64_t n = random.Uniform64() >> (random.Uniform32() % 64);
        wide.Check1(f.widesqrt(n), oracle::Isqrt(n), n);
    }
    const std::vector<std::int32_t> edges = Boundaries32();
    for (std::int32_t a : edges) {
        // Pairing the boundary values with each other reaches the sums of squares above 2^62,
        // including both sides at -2^31 if listed.
        for (std::int32_t b : edges) lhyp.Check(f.longhypot(a, b), oracle::Hypot(a, b), a, b);
    }
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t a = random.Next32(), b = random.Next32();
        lhyp.Check(f.longhypot(a, b), oracle::Hypot(a, b), a, b);
        const std::int16_t sa = random.Next16(), sb = random.Next16();
        shyp.Check(static_cast<std::uint32_t>(f.shorthypot(sa, sb)), oracle::Hypot(sa, sb), sa, sb);
    }
    for (std::int16_t a : Boundaries16()) {
        for (std::int16_t b : Boundaries16()) {
            shyp.Check(static_cast<std::uint32_t>(f.shorthypot(a, b)), oracle::Hypot(a, b), a, b);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, Roots, ::testing::ValuesIn(kBothForms), FormName());

}  // namespace
}  // namespace pq7test
