// ENTRYPOINT1 through the stand-in host: the state block, the dispatcher's
// selectors and result codes, and the prepare selector. Not tested here: the
// about box and the export (their own tests).
#include <gtest/gtest.h>

#include <cstring>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/driver.h"
#include "platform/farptr.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"
#include "tests/support/hosted_module.h"

namespace {

// Drives the module's entry point through the host and checks the result code, the buffer size in
// the host block and the state block whose handle the host keeps between calls. The first call
// fills the empty state slot, and later calls must reuse that handle and leave the block unlocked.
// Where an allocation or lock is made to fail, an oversized buffer size serves as a probe: a
// prepare handler that ran would have lowered it.
class Entry : public pq7test::HostedModule {
protected:
    // Faults are cleared before the base class tears down, so one that is still armed can't strike
    // there or in a later test.
    void TearDown() override {
        ClearFaults();
        HostedModule::TearDown();
    }
    // The cast back to LONG keeps the sign, so a stored -5 compares as -5 and not as 4294967295 -
    // 4.
    LONG BufferSizeAfterPrepare(LONG bytes) {
        host_.SetBufferSize(bytes);
        EXPECT_EQ(host_.Call(SEL_PREPARE), RESULT_OK);
        return static_cast<LONG>(GetLE32(host_.LastHostBlock().data() + HostBlockLayout::bufferSize));
    }
    // Each caller must pair this with GlobalUnlock, or the later checks for flags of 0 would see
    // the test's own lock.
    BYTE* LockState() { return static_cast<BYTE*>(GlobalLock(host_.StateSlot())); }
};

TEST_F(Entry, SelectorsOutsideTheTableAreRefused) {
    // -1 and -32768 catch a check that tests only the upper bound.
    for (std::int16_t selector : {5, -1, 32767, -32768}) {
        EXPECT_EQ(host_.Call(selector), RESULT_BAD_SELECTOR) << selector;
    }
}

TEST_F(Entry, FinishDoesNothingAndContinueStops) {
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_OK);
    EXPECT_EQ(host_.Call(SEL_CONTINUE), RESULT_STOPPED);
    // Neither shows anything.
    EXPECT_TRUE(driver_.Boxes().empty());
    EXPECT_TRUE(driver_.Dialogs().empty());
}

TEST_F(Entry, PrepareClampsTheBufferSize) {
    struct Case {
        LONG given;
        LONG kept;
    };
    // Only the upper side is limited: 32769 drops to 32768, while 0 and -5 pass through. An
    // unsigned comparison would take -5 for a huge size and lower it.
    const Case cases[] = {{40000, 32768}, {65536, 32768}, {32769, 32768}, {32768, 32768},
                          {-5, -5},       {0, 0},         {0x7FFFFFFF, 32768}};
    for (const Case& c : cases) EXPECT_EQ(BufferSizeAfterPrepare(c.given), c.kept) << c.given;
}

TEST_F(Entry, FirstCallMakesTheStateBlockWithoutCopyingItsBytesIn) {
    ASSERT_EQ(host_.StateSlot(), 0);
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_OK);
    HGLOBAL state = host_.StateSlot();
    ASSERT_NE(state, 0);
    EXPECT_EQ(GlobalSize(state), 2u);
    EXPECT_EQ(GlobalFlags(state), 0) << "the block is left unlocked";
    // The new block's undefined bytes were replaced by the module's zeros.
    BYTE* bytes = LockState();
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    GlobalUnlock(state);
}

TEST_F(Entry, PersistBlockTravelsBetweenCalls) {
    ASSERT_EQ(host_.Call(SEL_FINISH), RESULT_OK);
    HGLOBAL state = host_.StateSlot();
    BYTE* bytes = LockState();
    bytes[0] = 0x12;
    bytes[1] = 0x34;
    GlobalUnlock(state);
    // A call copies the two bytes in and back out unchanged, also when the
    // handler ends through the unwinding road.
    for (std::int16_t selector : {SEL_PREPARE, SEL_CONTINUE, SEL_FINISH}) {
        // The result is not checked here because it differs by selector: SEL_CONTINUE answers
        // RESULT_STOPPED.
        host_.Call(selector);
        EXPECT_EQ(host_.StateSlot(), state);
        EXPECT_EQ(GlobalFlags(state), 0) << selector;
        bytes = LockState();
        EXPECT_EQ(bytes[0], 0x12) << selector;
        EXPECT_EQ(bytes[1], 0x34) << selector;
        GlobalUnlock(state);
    }
}

TEST_F(Entry, FailedAllocationRunsNoHandlerAndIsTriedAgain) {
    FailNextGlobalAlloc();
    host_.SetBufferSize(40000);
    EXPECT_EQ(host_.Call(SEL_PREPARE), RESULT_NO_MEMORY);
    // The slot stays 0, so the next call takes the first-call path again.
    EXPECT_EQ(host_.StateSlot(), 0);
    EXPECT_EQ(GetLE32(host_.LastHostBlock().data() + HostBlockLayout::bufferSize), 40000u)
        << "no handler ran";
    EXPECT_EQ(host_.Call(SEL_PREPARE), RESULT_OK);
    EXPECT_NE(host_.StateSlot(), 0);
}

TEST_F(Entry, FailedFirstLockKeepsTheNewHandle) {
    // Allocation succeeds before this lock fails, so the handle must stay in the slot for the next
    // call to reuse.
    FailNextGlobalLock();
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_NO_MEMORY);
    HGLOBAL state = host_.StateSlot();
    EXPECT_NE(state, 0);
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_OK);
    EXPECT_EQ(host_.StateSlot(), state);
}

TEST_F(Entry, FailedLaterLockRunsNoHandler) {
    // This call creates the block first, so the fault hits the lock of an existing one.
    ASSERT_EQ(host_.Call(SEL_FINISH), RESULT_OK);
    FailNextGlobalLock();
    host_.SetBufferSize(40000);
    EXPECT_EQ(host_.Call(SEL_PREPARE), RESULT_NO_MEMORY);
    EXPECT_EQ(GetLE32(host_.LastHostBlock().data() + HostBlockLayout::bufferSize), 40000u);
    EXPECT_EQ(host_.Call(SEL_PREPARE), RESULT_OK);
}

TEST_F(Entry, AStateHandleThatIsNoBlockRunsNoHandler) {
    host_.SetStateSlot(0x0101);
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_NO_MEMORY);
    // A real handle, but one byte short of the two state bytes.
    HGLOBAL tooSmall = GlobalAlloc(GMEM_MOVEABLE, 1);
    host_.SetStateSlot(tooSmall);
    EXPECT_EQ(host_.Call(SEL_FINISH), RESULT_NO_MEMORY);
    GlobalFree(tooSmall);
}

}  // namespace
