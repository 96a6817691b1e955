// Selectors, far pointers, far procedures and the stack segment.
// Not tested here: the host's use of them (tests/entry).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/farptr.h"
#include "platform/host_calls.h"

namespace {

// A range resolves when offset plus length is at most the block size, here 100. The sum has to be
// taken wider than 16 bits: offset 0xFFFF plus 1 byte would wrap to 0 and pass as in range.
TEST(FarPointers, ResolveOnlyRangesInsideTheirBlock) {
    BYTE block[100] = {};
    ScopedSelector selector(block, sizeof block);
    ASSERT_NE(selector.Selector(), 0);
    struct Case {
        WORD offset;
        DWORD bytes;
        bool resolves;
    };
    // The edge cases come in pairs: at offset 100 an empty range still resolves, while 1 byte
    // there does not; at offset 99 one byte fits and two do not.
    const Case cases[] = {
        {0, 100, true}, {99, 1, true}, {100, 0, true}, {50, 50, true},
        {0, 101, false}, {99, 2, false}, {100, 1, false}, {0xFFFF, 1, false},
    };
    for (const Case& c : cases) {
        void* p = ResolveFar(selector.Far(c.offset), c.bytes);
        EXPECT_EQ(p != nullptr, c.resolves) << std::hex << "offset 0x" << c.offset << " bytes 0x" << c.bytes;
        if (c.resolves) {
            // For offset 100 the expected address is one past the array, which may be formed and
            // compared but not read.
            EXPECT_EQ(p, block + c.offset);
        }
    }
}

// Coverage is the block size less the offset, and 0 from the end onward: offset 40 gives 60,
// offset 99 gives 1, offsets 100, 101 and 0xFFFF give 0 and not a negative number wrapped round to
// a huge count.
TEST(FarPointers, CoverageIsWhatResolvesFromThePointerOn) {
    BYTE block[100] = {};
    ScopedSelector selector(block, sizeof block);
    ASSERT_NE(selector.Selector(), 0);
    for (WORD offset : {0, 1, 40, 99, 100, 101, 0xFFFF}) {
        const DWORD covered = FarBytesCovered(selector.Far(offset));
        EXPECT_EQ(covered, offset < 100 ? 100u - offset : 0u) << "offset " << offset;
        // Exactly the covered bytes resolve, not one more.
        if (covered > 0) {
            EXPECT_NE(ResolveFarField(selector.Far(offset), 0, covered), nullptr) << "offset " << offset;
        }
        // One byte more must fail at each offset, also where nothing is covered: for offset 40
        // that is 61 bytes, for offset 101 a single one.
        EXPECT_EQ(ResolveFarField(selector.Far(offset), 0, covered + 1), nullptr) << "offset " << offset;
    }
    EXPECT_EQ(FarBytesCovered(0), 0u);
    EXPECT_EQ(FarBytesCovered(MAKEFARPTR(0x1234, 0)), 0u);
}

// The null far pointer fails even for 0 bytes, unlike the empty range at the end of a live block.
TEST(FarPointers, NullUnknownAndFreedSelectorsDoNotResolve) {
    EXPECT_EQ(ResolveFar(0, 0), nullptr);
    EXPECT_EQ(ResolveFar(MAKEFARPTR(0x1234, 0), 1), nullptr);
    BYTE block[4];
    // Allocated by hand, not through ScopedSelector, because the selector is freed halfway and
    // then asked about again.
    WORD selector = AllocSelectorFor(block, sizeof block);
    ASSERT_NE(selector, 0);
    // The limit is the size in bytes, 4, not the highest valid offset, 3; a freed selector reports
    // 0.
    EXPECT_EQ(SelectorLimit(selector), 4u);
    FreeSelectorFor(selector);
    EXPECT_EQ(ResolveFar(MAKEFARPTR(selector, 0), 1), nullptr);
    EXPECT_EQ(SelectorLimit(selector), 0u);
}

// A 16-bit offset reaches 0x10000 bytes (0 to 0xFFFF), so that size is the largest accepted. One
// byte more, or a size of 0, yields selector 0.
TEST(FarPointers, BlocksLargerThanASegmentGetNoSelector) {
    std::vector<BYTE> big(0x10001);
    EXPECT_EQ(AllocSelectorFor(big.data(), 0x10001), 0);
    EXPECT_NE(AllocSelectorFor(big.data(), 0x10000), 0);
    EXPECT_EQ(AllocSelectorFor(big.data(), 0), 0);
}

TEST(FarPointers, ThreadsResolveTheirOwnSelectorsWhileOthersComeAndGo) {
    // Each thread gives out, resolves and frees selectors of its own blocks
    // and reserves areas on its own stack segment; none may ever see
    // another's block.
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    // Each thread writes only its own element, so the counters need no lock; they are read after
    // the joins.
    std::vector<int> wrong(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &wrong] {
            BYTE blocks[2][64];
            for (int round = 0; round < ROUNDS; ++round) {
                // Switching between two blocks makes a stale mapping visible: if a selector value
                // is reused but still leads to the previous round's block, the address differs.
                BYTE* block = blocks[round & 1];
                WORD selector = AllocSelectorFor(block, 64);
                // 10 + 54 = 64, so the range ends exactly at the end of the block.
                if (ResolveFar(MAKEFARPTR(selector, 10), 54) != block + 10) ++wrong[t];
                StackReservation area(8);
                if (ResolveFar(area.Far(), 8) != area.Native()) ++wrong[t];
                FreeSelectorFor(selector);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(FarProcedures, CallWithArgumentsInDeclarationOrder) {
    std::vector<LONG> seen;
    // The procedure captures seen by reference, so it must not be called once this test has
    // returned.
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
    EXPECT_FALSE(CallFarProc(proc, {}));
}

// The reverse of the check above that a procedure's selector does not resolve as data: a data
// pointer and null are both refused as procedures, with a false return and no call.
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
        // Later reservations lie at higher offsets. The check is "at least", which leaves room for
        // padding between them.
        EXPECT_GE(inner.Offset(), outer.Offset() + 8);
        EXPECT_EQ(ResolveFar(inner.Far(), 3), inner.Native());
    }
    StackReservation again(8);
    // Once inner has gone out of scope its space is free again, so the next reservation starts
    // directly after the 8 bytes of outer.
    EXPECT_EQ(again.Offset(), outer.Offset() + 8);
    EXPECT_EQ(SELECTOROF(outer.Far()), stack);
}

}  // namespace
