// The 16-bit machine of the 16-bit forms: carries, borrows, rotations, byte
// moves, and the division check that stops a quotient wider than 16 bits.
// Not tested here: the routines built on it (the other test files).
#include <gtest/gtest.h>

#include "fixmath/machine16.h"

namespace {

using namespace fixmath::m16;

TEST(Machine16, AddAndSubtractCarryBetweenWords) {
    bool carry = false;
    EXPECT_EQ(Add(0xFFFF, 0x0001, carry), 0x0000);
    EXPECT_TRUE(carry);
    EXPECT_EQ(Adc(0x0001, 0x0001, carry), 0x0003);
    EXPECT_FALSE(carry);
    bool borrow = false;
    EXPECT_EQ(Sub(0x0000, 0x0001, borrow), 0xFFFF);
    EXPECT_TRUE(borrow);
    EXPECT_EQ(Sbb(0x0005, 0x0001, borrow), 0x0003);
    EXPECT_FALSE(borrow);
    Word high = 0x0000, low = 0x0001;
    Negate2(high, low);
    EXPECT_EQ(Join(high, low), 0xFFFFFFFFu);
    Word w3 = 0, w2 = 0, w1 = 0, w0 = 0;
    Negate4(w3, w2, w1, w0);  // -0 stays 0
    EXPECT_EQ(w3 | w2 | w1 | w0, 0);
}

TEST(Machine16, RotationsMoveTheCarryThroughTheWords) {
    bool carry = true;
    EXPECT_EQ(Rcl(0x8000, carry), 0x0001);
    EXPECT_TRUE(carry);
    EXPECT_EQ(Rcr(0x0001, carry), 0x8000);
    EXPECT_TRUE(carry);
    EXPECT_EQ(Sar(0x8002, carry), 0xC001);
    EXPECT_FALSE(carry);
    EXPECT_EQ(ByteUp(0x12AB, 0xCD34), 0xABCD);
}

TEST(Machine16, MultiplicationsGiveThirtyTwoBits) {
    Word high = 0, low = 0;
    Mul(0xFFFF, 0xFFFF, high, low);
    EXPECT_EQ(Join(high, low), 0xFFFE0001u);
    Imul(0x8000, 0x8000, high, low);
    EXPECT_EQ(Join(high, low), 0x40000000u);
    Imul(0xFFFF, 0x0002, high, low);
    EXPECT_EQ(Join(high, low), 0xFFFFFFFEu);
}

TEST(Machine16, DivisionWithinSixteenBits) {
    Word q = 0, r = 0;
    Div(0xFFFE, 0xFFFF, 0xFFFF, q, r);
    EXPECT_EQ(q, 0xFFFF);
    EXPECT_EQ(r, 0xFFFE);
}

TEST(Machine16DeathTest, DivisionWhoseQuotientDoesNotFitStops) {
    Word q = 0, r = 0;
    EXPECT_DEATH(Div(0x0001, 0x0000, 0x0001, q, r), "quotient does not fit 16 bits");
    EXPECT_DEATH(Div(0x0000, 0x0001, 0x0000, q, r), "division by zero");
}

}  // namespace
