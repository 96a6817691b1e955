// Selectors, far pointers, far procedures and the stack segment.
// Not tested here: the host's use of them (tests/entry).
#include <gtest/gtest.h>

#include <vector>

#include "platform/farptr.h"

namespace {

// A range resolves when offset plus length is at most the block size of 100. So 99 + 1 passes and
// 99 + 2 does not, while an empty range at offset 100, just past the last byte, still resolves.
TEST(FarPointers, ResolveOnlyRangesInsideTheirBlock) {
    BYTE block[100] = {};
    ScopedSelector selector(block, sizeof block);
    ASSERT_NE(selector.Selector(), 0);
    struct Case {
        WORD offset;
        DWORD bytes;
        bool resolves;
    };
    const Case cases[] = {
        {0, 100, true}, {99, 1, true}, {100, 0, true}, {50, 50, true},
        {0, 101, false}, {99, 2, false}, {100, 1, false}, {0xFFFF, 1, false},
    };
    for (const Case& c : cases) {
        void* p = ResolveFar(selector.Far(c.offset), c.bytes);
        EXPECT_EQ(p != nullptr, c.resolves) << std::hex << "offset 0x" << c.offset << " bytes 0x" << c.bytes;
        if (c.resolves) {
            EXPECT_EQ(p, block + c.offset);
        }
    }
}

TEST(FarPointers, NullUnknownAndFreedSelectorsDoNotResolve) {
    EXPECT_EQ(ResolveFar(0, 0), nullptr);
    EXPECT_EQ(ResolveFar(MAKEFARPTR(0x1234, 0), 1), nullptr);
    BYTE block[4];
    WORD selector = AllocSelectorFor(block, sizeof block);
    ASSERT_NE(selector, 0);
    // The limit is the size in bytes, 4, and not the last valid offset, 3. It reads 0 once the
    // selector is freed.
    EXPECT_EQ(SelectorLimit(selector), 4u);
    FreeSelectorFor(selector);
    EXPECT_EQ(ResolveFar(MAKEFARPTR(selector, 0), 1), nullptr);
    EXPECT_EQ(SelectorLimit(selector), 0u);
}

// A 16-bit offset reaches 0x10000 bytes, so a block of that size is the largest accepted. One byte
// more gets selector 0, and so does an empty block.
TEST(FarPointers, BlocksLargerThanASegmentGetNoSelector) {
    std::vector<BYTE> big(0x10001);
    EXPECT_EQ(AllocSelectorFor(big.data(), 0x10001), 0);
    EXPECT_NE(AllocSelectorFor(big.data(), 0x10000), 0);
    EXPECT_EQ(AllocSelectorFor(big.data(), 0), 0);
}

TEST(FarProcedures, CallWithArgumentsInDeclarationOrder) {
    std::vector<LONG> seen;
    // The arguments are copied out because a span does not own them. The procedure holds seen by
    // reference, so it is unregistered before seen goes away.
    FARPROC proc = RegisterFarProc([&](std::span<const LONG> args) -> LONG {
        seen.assign(args.begin(), args.end());
        return 42;
    });
    ASSERT_NE(proc, 0u);
    LONG result = 0;
    EXPECT_TRUE(CallFarProc(proc, {1, -2, 0x7FFFFFFF}, &result));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(seen, (std::vector<LONG>{1, -2, 0x7FFFFFFF}));
    // A procedure's selector is no data.
    EXPECT_EQ(ResolveFar(proc, 1), nullptr);
    UnregisterFarProc(proc);
    // After unregistering, the old pointer must fail to call. The result pointer can be left out.
    EXPECT_FALSE(CallFarProc(proc, {}));
}

// The counterpart of the check above: a selector made for data cannot be called, and neither can
// the null pointer.
TEST(FarProcedures, DataPointersAreNoProcedures) {
    BYTE block[4];
    ScopedSelector selector(block, sizeof block);
    EXPECT_FALSE(CallFarProc(selector.Far(), {}));
    EXPECT_FALSE(CallFarProc(0, {}));
}

TEST(StackSegment, ReservationsNestAndResolve) {
    WORD stack = GetStackSelector();
    ASSERT_NE(stack, 0);
    StackReservation outer(8);
    {
        StackReservation inner(3);
        // Reservations grow upwards: the inner one starts at or beyond the end of the outer one's
        // 8 bytes. The comparison leaves room for padding.
        EXPECT_GE(inner.Offset(), outer.Offset() + 8);
        EXPECT_EQ(ResolveFar(inner.Far(), 3), inner.Native());
    }
    StackReservation again(8);
    // Leaving the block gave the inner reservation back, so the next one starts right behind the
    // outer one again.
    EXPECT_EQ(again.Offset(), outer.Offset() + 8);
    EXPECT_EQ(SELECTOROF(outer.Far()), stack);
}

}  // namespace
