// Global memory, the local heap check and fault injection of allocations.
// Not tested here: the state block's use by the module (tests/entry).
#include <gtest/gtest.h>

#include "platform/farptr.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

// Blocks are allocated, locked and freed through integer handles, and the tests check the result
// of each call along that path, including calls with handles that name no block. An armed fault
// stays until a call uses it up, so the fixture clears what is left after each test. The local
// heap and processor flag tests arm no faults and stand outside the fixture.
class GlobalMemory : public ::testing::Test {
protected:
    void TearDown() override { ClearFaults(); }
};

TEST_F(GlobalMemory, NewBlocksHoldAPatternUnlessZeroed) {
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 2);
    HGLOBAL zeroed = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);
    ASSERT_NE(moveable, 0);
    ASSERT_NE(zeroed, 0);
    auto* a = static_cast<BYTE*>(GlobalLock(moveable));
    auto* b = static_cast<BYTE*>(GlobalLock(zeroed));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // One non-zero byte of the two is enough here; the OR is 0 only when both are zero.
    EXPECT_NE(a[0] | a[1], 0);
    EXPECT_EQ(b[0] | b[1], 0);
    EXPECT_EQ(GlobalSize(moveable), 2u);
    GlobalUnlock(moveable);
    GlobalUnlock(zeroed);
    EXPECT_EQ(GlobalFree(moveable), 0);
    EXPECT_EQ(GlobalFree(zeroed), 0);
    EXPECT_EQ(GlobalLock(moveable), nullptr);
}

TEST_F(GlobalMemory, LocksAreCounted) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(GlobalLock(block), nullptr);
    ASSERT_NE(GlobalLock(block), nullptr);
    // The flags read as the lock count here: two locks give 2.
    EXPECT_EQ(GlobalFlags(block), 2);
    EXPECT_TRUE(GlobalUnlock(block));
    // False is no failure here: it tells that the count fell from 1 to 0, while the unlock before
    // it left one lock.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFlags(block), 0);
    GlobalFree(block);
}

TEST_F(GlobalMemory, InjectedFaultsFireOnce) {
    FailNextGlobalAlloc();
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 2), 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2);
    ASSERT_NE(block, 0);
    FailNextGlobalLock();
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(GlobalMemory, BadHandlesAreRefused) {
    EXPECT_EQ(GlobalLock(0), nullptr);
    EXPECT_EQ(GlobalLock(0x0101), nullptr);
    EXPECT_FALSE(GlobalUnlock(0x7FFE));
    // A refused free hands the handle back; a successful one returns 0.
    EXPECT_EQ(GlobalFree(0x0104), 0x0104);
}

TEST(LocalHeap, MustFitItsSegment) {
    BYTE segment[64];
    ScopedSelector selector(segment, sizeof segment);
    EXPECT_TRUE(LocalInit(selector.Selector(), 0, 64));
    // The last argument may equal the segment size but not pass it: 64 fits in 64 bytes, 65 does
    // not.
    EXPECT_FALSE(LocalInit(selector.Selector(), 0, 65));
    EXPECT_FALSE(LocalInit(selector.Selector(), 10, 10));
    EXPECT_FALSE(LocalInit(0x4567, 0, 1));
}

TEST(WinFlags, ReportA386OrLaterUnlessToldOtherwise) {
    EXPECT_EQ(GetWinFlags() & WF_CPU286, 0u);
    SetWinFlagsForTesting(WF_PMODE | WF_CPU286);
    EXPECT_EQ(GetWinFlags(), WF_PMODE | WF_CPU286);
    // The override lasts until this reset and would otherwise reach later tests in the process.
    ResetWinFlags();
    EXPECT_EQ(GetWinFlags() & WF_CPU286, 0u);
}

}  // namespace
