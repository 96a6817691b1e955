// Conversions to and from reals (LONG2X, FIX2X, FRAC2X, X2LONG, X2FIX,
// X2FRAC, NUM2COMP) on both forms: the documented bit patterns and byte
// layouts, round trips, and seeded values against long double.
// Not tested here: the far-address writing of the exported entry points
// (exports_test.cpp, module_exports_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "fixmath/fixmath.h"
#include "forms.h"
#include "oracle.h"

namespace pq7test {
namespace {

// Checks the conversions by calling them through the function pointers of a Form, so the same
// bodies run on both forms. Two tables fix exact bit patterns in each direction and a third fixes
// the stored bytes of NUM2COMP. The last test converts integers to X and back, then feeds a wide
// spread of reals to the four routines that take an X, with the oracle supplying the expected
// values. Results are compared as bits or bytes rather than as floating-point numbers.
constexpr std::int32_t W(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
fixmath::X D(double v) { return oracle::ToXBytes(v); }
// Builds an X from its raw pattern, for inputs that arithmetic does not reliably produce: NaNs of
// a chosen sign, the smallest denormal, negative zero.
fixmath::X Bits(std::uint64_t b) { return fixmath::XFromBits(b); }

class Reals : public ::testing::TestWithParam<const Form*> {};

TEST_P(Reals, IntegersToXTable) {
    const Form& f = *GetParam();
    // The three routines share one signature, so one table holds them all. v is unsigned so that
    // patterns such as 0x80000000 can be listed without narrowing, and W makes it signed at the
    // call. FIX2X divides by 2^16: 0x00018000 is 98304 / 65536 = 1.5, pattern 0x3FF8000000000000.
    const struct {
        fixmath::X (*fn)(std::int32_t);
        const char* name;
        std::uint32_t v;
        std::uint64_t bits;
    } cases[] = {
        {f.long2x, "LONG2X", 0, 0},
        {f.long2x, "LONG2X", 1, 0x3FF0000000000000},
        {f.long2x, "LONG2X", 0xFFFFFFFF, 0xBFF0000000000000},
        {f.long2x, "LONG2X", 1000, 0x408F400000000000},
        {f.long2x, "LONG2X", 0x7FFFFFFF, 0x41DFFFFFFFC00000},
        {f.long2x, "LONG2X", 0x80000000, 0xC1E0000000000000},
        {f.fix2x, "FIX2X", 0x00018000, 0x3FF8000000000000},
        {f.fix2x, "FIX2X", 0x00000001, 0x3EF0000000000000},
        {f.fix2x, "FIX2X", 0x80000000, 0xC0E0000000000000},
        {f.fix2x, "FIX2X", 0, 0},
        {f.frac2x, "FRAC2X", 0xC0000000, 0xBFF0000000000000},
        {f.frac2x, "FRAC2X", 0x00000001, 0x3E10000000000000},
        {f.frac2x, "FRAC2X", 0x7FFFFFFF, 0x3FFFFFFFFFC00000},
    };
    for (const auto& c : cases) {
        // Comparing patterns also catches a zero of the wrong sign, since -0.0 == 0.0 would hold
        // for doubles.
        EXPECT_EQ(Hex(fixmath::XBits(c.fn(W(c.v)))), Hex(c.bits)) << f.name << " " << c.name << "(" << Hex(c.v) << ")";
    }
    const fixmath::X one = f.long2x(1);
    // Fixes the order in memory, least significant byte first: the leading 0x3FF0 of 1.0 lands in
    // the last two bytes as F0 3F.
    const std::uint8_t oneBytes[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(std::vector<std::uint8_t>(one.bytes, one.bytes + 8), std::vector<std::uint8_t>(oneBytes, oneBytes + 8));
}

TEST_P(Reals, XToIntegersTable) {
    const Form& f = *GetParam();
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut toward zero, so -3.75 gives -3 (0xFFFFFFFD), not -4. X2FIX of pi is
    // 205887.4 before the cut and 205887 = 0x0003243F after it. Values beyond the range saturate
    // by sign, and a NaN does the same by its sign bit, which is why both NaN signs are listed.
    const struct {
        std::int32_t (*fn)(fixmath::X);
        const char* name;
        fixmath::X x;
        std::uint32_t result;
    } cases[] = {
        {f.x2long, "X2LONG", D(3.75), 3},
        {f.x2long, "X2LONG", D(-3.75), 0xFFFFFFFD},
        {f.x2long, "X2LONG", D(0.99999), 0},
        {f.x2long, "X2LONG", D(-0.99999), 0},
        {f.x2long, "X2LONG", D(2147483648.0 - 0.001), 0x7FFFFFFF},
        {f.x2long, "X2LONG", D(2147483648.0), 0x7FFFFFFF},
        {f.x2long, "X2LONG", D(-2147483648.0), 0x80000000},
        {f.x2long, "X2LONG", D(-2147483648.9), 0x80000000},
        {f.x2long, "X2LONG", D(1e300), 0x7FFFFFFF},
        {f.x2long, "X2LONG", D(-inf), 0x80000000},
        {f.x2long, "X2LONG", Bits(0x7FF8000000000001), 0x7FFFFFFF},
        {f.x2long, "X2LONG", Bits(0xFFF8000000000000), 0x80000000},
        {f.x2long, "X2LONG", Bits(1), 0},
        {f.x2long, "X2LONG", Bits(0x8000000000000000), 0},
        {f.x2fix, "X2FIX", D(0.5), 0x00008000},
        {f.x2fix, "X2FIX", D(-0.5), 0xFFFF8000},
        {f.x2fix, "X2FIX", D(M_PI), 0x0003243F},
        {f.x2fix, "X2FIX", D(-1.00001), 0xFFFF0000},
        {f.x2fix, "X2FIX", D(32767.99999), 0x7FFFFFFF},
        {f.x2fix, "X2FIX", D(32768.0), 0x7FFFFFFF},
        {f.x2fix, "X2FIX", D(-32768.0), 0x80000000},
        {f.x2fix, "X2FIX", D(-32768.5), 0x80000000},
        {f.x2fix, "X2FIX", D(std::ldexp(1.0, -16)), 1},
        {f.x2fix, "X2FIX", D(std::ldexp(1.0, -17)), 0},
        {f.x2frac, "X2FRAC", D(1.0), 0x40000000},
        {f.x2frac, "X2FRAC", D(-0.5), 0xE0000000},
        {f.x2frac, "X2FRAC", D(std::sqrt(2.0) / 2), 0x2D413CCC},
        {f.x2frac, "X2FRAC", D(1.9999999), 0x7FFFFF94},
        {f.x2frac, "X2FRAC", D(2.0), 0x7FFFFFFF},
        {f.x2frac, "X2FRAC", D(-2.0), 0x80000000},
        {f.x2frac, "X2FRAC", D(1.5 * std::ldexp(1.0, -30)), 1},
        {f.x2frac, "X2FRAC", D(std::ldexp(1.0, -30)), 1},
        {f.x2frac, "X2FRAC", D(std::ldexp(1.0, -31)), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex32(c.fn(c.x)), Hex(c.result)) << f.name << " " << c.name << "(" << Hex(fixmath::XBits(c.x)) << ")";
    }
}

// Each 32-bit half is itself stored low byte first; only the halves are swapped. For
// 123456789012.75 the integer is 0x1CBE991A14, so the high half 0x0000001C comes first as 1C 00 00
// 00 and the low half 0xBE991A14 follows as 14 1A 99 BE.
TEST_P(Reals, Num2CompTableStoresTheHighHalfFirst) {
    const Form& f = *GetParam();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        fixmath::X x;
        std::uint8_t bytes[8];
    } cases[] = {
        {D(1.0), {0, 0, 0, 0, 1, 0, 0, 0}},
        {D(-3.75), {0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}},
        {D(0.5), {0, 0, 0, 0, 0, 0, 0, 0}},
        {D(4503599627370497.0), {0x00, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00}},  // 2^52 + 1
        {D(123456789012.75), {0x1C, 0x00, 0x00, 0x00, 0x14, 0x1A, 0x99, 0xBE}},
        {D(1.75 * std::ldexp(1.0, 62)), {0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x00}},
        {D(std::ldexp(1.0, 63)), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {D(-std::ldexp(1.0, 63)), {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
        {D(inf), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {Bits(0x7FF8000000000000), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}},
        {D(-0.0), {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const fixmath::Comp got = f.num2comp(c.x);
        // Vectors make the comparison go byte by byte; EXPECT_EQ on the bare arrays would compare
        // their addresses.
        EXPECT_EQ(std::vector<std::uint8_t>(got.bytes, got.bytes + 8), std::vector<std::uint8_t>(c.bytes, c.bytes + 8))
            << f.name << " NUM2COMP(" << Hex(fixmath::XBits(c.x)) << ")";
    }
}

TEST_P(Reals, RoundTripsAndSeededValuesMatchLongDouble) {
    const Form& f = *GetParam();
    const std::string form = f.name;
    Mismatches toX(form + " to X"), back(form + " X and back"), fromX(form + " from X"), comp(form + " NUM2COMP");
    // This one generator supplies the integers, the scaled reals and the raw patterns in turn, so
    // an extra draw anywhere shifts the values that follow it.
    RandomArgs random(777);
    std::vector<std::int32_t> args = Boundaries32();
    for (int i = 0; i < 100000; ++i) args.push_back(random.Next32());
    // offsets, to and from are parallel arrays: index i must select the same format in each, with
    // offsets[i] counting its fraction bits.
    const int offsets[3] = {0, 16, 30};
    fixmath::X (*const to[3])(std::int32_t) = {f.long2x, f.fix2x, f.frac2x};
    std::int32_t (*const from[3])(fixmath::X) = {f.x2long, f.x2fix, f.x2frac};
    for (std::int32_t v : args) {
        for (int i = 0; i < 3; ++i) {
            const fixmath::X x = to[i](v);
            toX.Check(fixmath::XBits(x), fixmath::XBits(oracle::IntToX(v, offsets[i])), v, offsets[i]);
            // A 32-bit integer fits in the 53-bit significand of a double and scaling changes only
            // the exponent, so the trip back must return exactly v. That includes INT32_MIN, which
            // is also the negative saturation value.
            back.Check(static_cast<std::uint32_t>(from[i](x)), static_cast<std::uint32_t>(v), v, offsets[i]);
        }
    }
    // Reals of every exponent near the ranges, plus raw random patterns.
    std::vector<fixmath::X> reals;
    // The exponents run from below the smallest FRAC step, 2^-30, to above the NUM2COMP limit,
    // 2^63, so each routine meets values that vanish, fit and saturate.
    for (int e = -40; e <= 70; ++e) {
        for (int i = 0; i < 300; ++i) {
            // The shift leaves 52 random bits and the divisor is 2^52, so m lies in [1, 2) and is
            // exact. ldexp then keeps the value's exponent at exactly e.
            const double m = 1.0 + static_cast<double>(random.Uniform64() >> 12) / 4503599627370496.0;
            reals.push_back(D((random.Uniform32() & 1 ? -1 : 1) * std::ldexp(m, e)));
        }
        // Exact powers hit the first saturating magnitudes: 2^1 for X2FRAC, 2^15 for X2FIX, 2^31
        // for X2LONG and 2^63 for NUM2COMP.
        reals.push_back(D(std::ldexp(1.0, e)));
        reals.push_back(D(-std::ldexp(1.0, e)));
    }
    // Raw patterns can also be NaNs, infinities and denormals, which the scaled values above
    // cannot be.
    for (int i = 0; i < 50000; ++i) reals.push_back(Bits(random.Uniform64()));
    for (const fixmath::X& x : reals) {
        const std::uint64_t bits = fixmath::XBits(x);
        for (int i = 0; i < 3; ++i) {
            fromX.Check(static_cast<std::uint32_t>(from[i](x)),
                        static_cast<std::uint32_t>(oracle::XToInt(x, offsets[i])), bits, offsets[i]);
        }
        comp.Check1(static_cast<std::uint64_t>(fixmath::CompValue(f.num2comp(x))),
                    static_cast<std::uint64_t>(oracle::XToComp(x)), bits);
    }
}

// Supplies the Form pointers; without it the TEST_P bodies would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(BothForms, Reals, ::testing::ValuesIn(kBothForms), FormName());

}  // namespace
}  // namespace pq7test
