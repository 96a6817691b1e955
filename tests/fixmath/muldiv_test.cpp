// Multiplication and division (SHORTMUL, LONGMUL, FIXMUL, FRACMUL, FIXRATIO,
// FIXDIV, FRACDIV) on both forms: the documented tables, and boundary values
// crossed with each other plus seeded random pairs against a 128-bit oracle.
// Not tested here: the exported entry points (exports_test.cpp, module_exports_test.cpp) and the
// long random run (long_sweep_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>

#include "fixmath/fixmath.h"
#include "forms.h"
#include "oracle.h"

namespace pq7test {
namespace {

// Checks the multiplication and division routines of both forms against fixed tables and against
// exact oracle results. Most tables run through ExpectTable, which takes a routine from the Form
// and compares bit patterns; FIXRATIO and LONGMUL have loops of their own because their argument
// or result types differ. The oracle tests cross boundary values and add random or strided pairs,
// collecting differences in Mismatches. Arguments are written as real numbers scaled to 16 or 30
// fraction bits, or as raw bits.
constexpr std::int32_t F(double v) { return static_cast<std::int32_t>(v * 65536.0); }
// The argument must lie from -2.0 to just under 2.0; 2.0 itself would be 2^31, which does not fit
// the result type.
constexpr std::int32_t R(double v) { return static_cast<std::int32_t>(v * 1073741824.0); }
// Needed for patterns above 0x7FFFFFFF: inside braces, such a literal does not convert to a signed
// 32-bit field without a cast.
constexpr std::int32_t W(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// The result is unsigned so that patterns with bit 31 set can be written as plain hex.
struct Case {
    std::int32_t a, b;
    std::uint32_t result;
};

class MulDiv : public ::testing::TestWithParam<const Form*> {};

void ExpectTable(const Form& f, const char* name, std::int32_t (*fn)(std::int32_t, std::int32_t),
                 std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(fn(c.a, c.b))), Hex(c.result))
            << f.name << " " << name << "(" << Hex32(c.a) << ", " << Hex32(c.b) << ")";
    }
}

// Fractions are cut toward zero: -1 times 1.5 is -1.5 units and gives -1. On overflow the low 31
// bits wrap while bit 31 follows the true sign: 300 x 200 is 60000.0, or 0xEA600000, and comes out
// as 0x6A600000; the negative product is exactly the negation, 0x95A00000.
TEST_P(MulDiv, FixMulTable) {
    const Form& f = *GetParam();
    ExpectTable(f, "FIXMUL", f.fixmul,
                {{F(1.5), F(2.0), 0x00030000}, {F(1.5), F(-1.5), 0xFFFDC000}, {F(-1.5), F(-1.5), 0x00024000},
                 {1, -1, 0}, {-1, F(1.5), 0xFFFFFFFF}, {F(300), F(200), 0x6A600000},
                 {F(-300), F(200), 0x95A00000}, {F(32767), F(2), 0x7FFE0000}, {F(256), F(256), 0},
                 {F(-32768), F(-1), 0}, {F(-32768), F(1), 0x80000000}});
}

// The one case where the forms differ: a negative product whose truncated
// magnitude is a non-zero multiple of 2^32.
TEST_P(MulDiv, FixMulTwoTimesMinus32768DiffersBetweenForms) {
    const Form& f = *GetParam();
    // The raw product is 2^17 x 2^31 = 2^48, and 2^32 after the shift by 16, so its low 32 bits
    // are all zero. What remains is whether the sign bit is still set for the negative product.
    const std::uint32_t want = f.sixteenBit ? 0u : 0x80000000u;
    EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.fixmul(0x00020000, W(0x80000000)))), Hex(want)) << f.name;
}

// Overflow wraps as in FIXMUL, but at 2.0: 1.5 x 1.5 is 2.25, or 0x90000000, and losing bit 31
// leaves 0x10000000, which is 0.25.
TEST_P(MulDiv, FracMulTable) {
    const Form& f = *GetParam();
    ExpectTable(f, "FRACMUL", f.fracmul,
                {{R(-1), R(-1), 0x40000000}, {R(0.5), R(0.5), 0x10000000}, {W(0x80000000), R(1), 0x80000000},
                 {W(0x80000000), W(0x80000000), 0}, {R(1.5), R(1.5), 0x10000000},
                 {R(-1.5), R(1.5), 0xF0000000}, {INT32_MAX, INT32_MAX, 0x7FFFFFFC}, {R(1), -1, 0xFFFFFFFF},
                 {1, -1, 0}});
}

TEST_P(MulDiv, FixDivTable) {
    const Form& f = *GetParam();
    ExpectTable(f, "FIXDIV", f.fixdiv,
                {{F(1), 0, 0x7FFFFFFF}, {F(-1), 0, 0x80000000}, {0, 0, 0x7FFFFFFF}, {F(1), F(3), 0x00005555},
                 {F(-1), F(3), 0xFFFFAAAB}, {F(3), F(2), 0x00018000}, {F(1), 1, 0x7FFFFFFF},
                 {F(-32768), F(1), 0x80000000}, {F(-32768), F(-1), 0x7FFFFFFF},
                 {INT32_MAX, INT32_MAX, 0x00010000}, {F(1), 0x0001BB68, 0x000093CD},
                 {0x00123456, 0x00018000, 0x000C22E4}, {1, F(2), 0}});
}

TEST_P(MulDiv, FracDivTable) {
    const Form& f = *GetParam();
    ExpectTable(f, "FRACDIV", f.fracdiv,
                {{0, 0, 0x7FFFFFFF}, {R(0.5), R(1), 0x20000000}, {R(1), R(1.5), 0x2AAAAAAA},
                 {R(-1), R(1.5), 0xD5555556}, {R(1), R(0.5), 0x7FFFFFFF}, {R(1), R(-0.5), 0x80000000},
                 {R(1), W(0x80000000), 0xE0000000}, {0x2ED9EBA0, INT32_MAX, 0x176CF5D0},
                 {0x00003162, 0x0006AF6C, 0x01D8C1FD}});
}

TEST_P(MulDiv, FixRatioTable) {
    const Form& f = *GetParam();
    const struct {
        std::int16_t n, d;
        std::uint32_t result;
    } cases[] = {
        {1, 3, 0x00005555},       {-1, 3, 0xFFFFAAAB},     {2, -3, 0xFFFF5556},
        {5, 0, 0x7FFFFFFF},       {0, 0, 0x7FFFFFFF},      {-5, 0, 0x80000000},
        {-32768, 1, 0x80000000},  {1, -32768, 0xFFFFFFFE}, {32767, -1, 0x80010000},
        {-32768, -1, 0x7FFFFFFF},  // +32768.0 has no FIX: saturates on both forms
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(static_cast<std::uint32_t>(f.fixratio(c.n, c.d))), Hex(c.result))
            << f.name << " FIXRATIO(" << c.n << ", " << c.d << ")";
    }
}

// The result holds the high 32-bit half first, with the bytes inside each half lowest first. So
// 65536 x 65536 = 2^32 has a high half of 1 and starts with the byte 0x01.
TEST_P(MulDiv, LongMulStoresTheHighHalfFirst) {
    const Form& f = *GetParam();
    const struct {
        std::int32_t a, b;
        std::uint8_t bytes[8];
    } cases[] = {
        {W(0x80000000), W(0x80000000), {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
        {-1, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {65536, 65536, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {INT32_MAX, INT32_MAX, {0xFF, 0xFF, 0xFF, 0x3F, 0x01, 0x00, 0x00, 0x00}},
        {0x12345678, W(0x9ABCDEF0), {0xD6, 0x93, 0xCC, 0xF8, 0x80, 0x20, 0x2D, 0x24}},
    };
    for (const auto& c : cases) {
        const fixmath::Comp got = f.longmul(c.a, c.b);
        EXPECT_EQ(std::vector<std::uint8_t>(got.bytes, got.bytes + 8), std::vector<std::uint8_t>(c.bytes, c.bytes + 8))
            << f.name << " LONGMUL(" << Hex32(c.a) << ", " << Hex32(c.b) << ")";
    }
}

// Every pair of boundary values and 300000 seeded pairs, bit for bit.
TEST_P(MulDiv, ProductsAndQuotientsMatchTheExactOracle) {
    const Form& f = *GetParam();
    const std::string form = f.name;
    Mismatches fixmul(form + " FIXMUL"), fracmul(form + " FRACMUL"), fixdiv(form + " FIXDIV"),
        fracdiv(form + " FRACDIV"), longmul(form + " LONGMUL");
    auto check = [&](std::int32_t a, std::int32_t b) {
        const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
        fixmul.Check(static_cast<std::uint32_t>(f.fixmul(a, b)),
                     static_cast<std::uint32_t>(oracle::Product(a, b, 16, f.sixteenBit)), ua, ub);
        fracmul.Check(static_cast<std::uint32_t>(f.fracmul(a, b)),
                      static_cast<std::uint32_t>(oracle::Product(a, b, 30, f.sixteenBit)), ua, ub);
        fixdiv.Check(static_cast<std::uint32_t>(f.fixdiv(a, b)),
                     static_cast<std::uint32_t>(oracle::Quotient(a, b, 16)), ua, ub);
        fracdiv.Check(static_cast<std::uint32_t>(f.fracdiv(a, b)),
                      static_cast<std::uint32_t>(oracle::Quotient(a, b, 30)), ua, ub);
        // One factor is widened before multiplying, since a 32-bit product would overflow; the
        // largest magnitude, 2^62, fits in 64 bits.
        longmul.Check(static_cast<std::uint64_t>(fixmath::CompValue(f.longmul(a, b))),
                      static_cast<std::uint64_t>(static_cast<std::int64_t>(a) * b), ua, ub);
    };
    const std::vector<std::int32_t> edges = Boundaries32();
    for (std::int32_t a : edges) {
        for (std::int32_t b : edges) check(a, b);
    }
    RandomArgs random(0x5EED0001);
    for (int i = 0; i < 300000; ++i) check(random.Next32(), random.Next32());
    // Draws further pairs through the other generator method, continuing from the state the first
    // loop left.
    for (int i = 0; i < 100000; ++i) check(static_cast<std::int32_t>(random.Uniform32()), static_cast<std::int32_t>(random.Uniform32()));
}

// Every SHORT pair is cheap enough to try for FIXRATIO and SHORTMUL:
// a prime stride through the numerators, all denominators.
TEST_P(MulDiv, RatiosAndShortProductsMatchTheOracle) {
    const Form& f = *GetParam();
    Mismatches ratio(std::string(f.name) + " FIXRATIO"), shortmul("SHORTMUL");
    // A step of 61 gives 1075 numerators, about 70 million pairs with all denominators. The
    // counters are int because a 16-bit one could never reach the bound 32768.
    for (int n = -32768; n < 32768; n += 61) {
        for (int d = -32768; d < 32768; ++d) {
            const auto sn = static_cast<std::int16_t>(n), sd = static_cast<std::int16_t>(d);
            ratio.Check(static_cast<std::uint32_t>(f.fixratio(sn, sd)),
                        static_cast<std::uint32_t>(oracle::Ratio(sn, sd)), sn, sd);
        }
    }
    // The stride passes over numerators such as 0 and 32767, so the boundary values are crossed
    // separately.
    for (std::int16_t a : Boundaries16()) {
        for (std::int16_t b : Boundaries16()) {
            ratio.Check(static_cast<std::uint32_t>(f.fixratio(a, b)), static_cast<std::uint32_t>(oracle::Ratio(a, b)), a, b);
            // The operands are promoted to int, so the reference product is exact; its largest
            // value is 2^30.
            shortmul.Check(static_cast<std::uint32_t>(fixmath::SHORTMUL(a, b)), static_cast<std::uint32_t>(a * b), a, b);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, MulDiv, ::testing::ValuesIn(kBothForms), FormName());

// The first product is 2^30, the largest possible; the second is -2^30 + 2^15, the most negative.
TEST(ShortMul, ExactAtTheCorners) {
    EXPECT_EQ(Hex(static_cast<std::uint32_t>(fixmath::SHORTMUL(-32768, -32768))), Hex(0x40000000));
    EXPECT_EQ(Hex(static_cast<std::uint32_t>(fixmath::SHORTMUL(32767, -32768))), Hex(0xC0008000));
}

}  // namespace
}  // namespace pq7test
