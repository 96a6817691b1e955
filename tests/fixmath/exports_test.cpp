// The exported arithmetic entry points, compiled into this test with the
// platform layer: the processor test and dispatch (cpuClass), both forms
// reached through the exports, and the far-address outputs.
// Not tested here: loading the module and its export table
// (module_exports_test.cpp); the results themselves beyond agreement with the
// native forms (the native tests).
#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "fixmath/exports/fixmath_exports.h"
#include "fixmath/fixmath.h"
#include "forms.h"
#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace pq7test {
namespace {

// Turns the native real into the exported type of the same eight bytes. Copying bytes rather than
// converting a number keeps every bit pattern as it is, also the random ones that are no ordinary
// number.
X ExportX(const fixmath::X& x) {
    X e;
    std::memcpy(e.bytes, x.bytes, 8);
    return e;
}

class Exports : public ::testing::Test {
protected:
    // The flags and cpuClass outlive a test. Class 0 means that no processor test has run yet, so
    // the next two-form call runs it.
    void TearDown() override {
        ResetWinFlags();
        cpuClass = 0;
    }
};

TEST_F(Exports, FirstCallRunsTheProcessorTestOnceAndKeepsItsClass) {
    cpuClass = 0;
    ResetWinFlags();
    // The count runs on across tests, so only its growth from here on is compared.
    const DWORD before = GetWinFlagsCallCount();
    // 1.5 x 2.0 = 3.0 with 16 fraction bits. This is the call that finds class 0 and runs the
    // processor test; the two calls further down must find the class already set.
    EXPECT_EQ(FIXMUL(0x00018000, 0x00020000), 0x00030000);
    EXPECT_EQ(CpuClass(), 1);
    EXPECT_EQ(GetWinFlagsCallCount(), before + 1);
    EXPECT_EQ(FIXDIV(0x00010000, 0x00030000), 0x00005555);
    // The argument is pi/2 with 16 fraction bits; the sine, 1.0, comes back with 30 fraction bits.
    EXPECT_EQ(FRACSIN(0x00019220), 0x40000000);
    EXPECT_EQ(GetWinFlagsCallCount(), before + 1);
}

// Callers on several threads may make their first two-form call at the same
// moment: each may run the processor test, and all get the same results and
// the same class. (The thread sanitizer build sees any access to the class
// that is not synchronised.)
TEST_F(Exports, FirstCallsOnSeveralThreadsAtOnceAgree) {
    constexpr int THREADS = 4;
    for (int round = 0; round < 20; ++round) {
        // Reset while no other thread is running, so that the reset itself cannot race with the
        // calls.
        cpuClass = 0;
        // The latch holds each thread until all four have arrived, which makes it likely that
        // several of them meet class 0 together. Twenty rounds give the overlap more chances.
        std::latch start(THREADS);
        std::vector<LONG> results(THREADS);
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            // t is captured by value because the loop goes on changing it. Each thread writes just
            // its own element of results, so the vector needs no lock.
            threads.emplace_back([&start, &results, t] {
                start.arrive_and_wait();
                results[t] = t % 2 == 0 ? FIXMUL(0x00018000, 0x00020000) : FRACSIN(0x00019220);
            });
        }
        // All threads must be joined before results is read, and before start and results go out
        // of scope.
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < THREADS; ++t) {
            EXPECT_EQ(results[t], t % 2 == 0 ? 0x00030000 : 0x40000000) << "round " << round << " thread " << t;
        }
        EXPECT_EQ(CpuClass(), 1);
    }
}

TEST_F(Exports, OnlyTheCpu286FlagSelectsTheSixteenBitForm) {
    const struct {
        DWORD flags;
        INT16 cls;
    } cases[] = {
        {WF_CPU286, -1}, {WF_CPU286 | WF_PMODE | WF_STANDARD, -1}, {0, 1},
        {WF_CPU386 | WF_ENHANCED | WF_PMODE, 1}, {WF_CPU486, 1}, {WF_PMODE, 1},
    };
    for (const auto& c : cases) {
        SetWinFlagsForTesting(c.flags);
        // Cleared so that the class left by the case before cannot pass for this one's answer.
        cpuClass = 0;
        DetectCpuClass();
        EXPECT_EQ(CpuClass(), c.cls) << "flags " << Hex(c.flags);
    }
}

// 2.0 x -32768.0 does not fit 16.16, and the two forms answer the overflow differently: 0x80000000
// from the 32-bit form, 0 from the 16-bit form. The product therefore tells which form ran.
TEST_F(Exports, ClassSelectsTheFormOfFixMul) {
    cpuClass = 1;
    EXPECT_EQ(static_cast<DWORD>(FIXMUL(0x00020000, INT32_MIN)), 0x80000000u);
    cpuClass = -1;
    EXPECT_EQ(FIXMUL(0x00020000, INT32_MIN), 0);
    SetWinFlagsForTesting(WF_CPU286);
    // With class 0 the call has to run the processor test first and then already use the form it
    // chose, so the very first result is 0 too.
    cpuClass = 0;
    EXPECT_EQ(FIXMUL(0x00020000, INT32_MIN), 0);
    EXPECT_EQ(CpuClass(), -1);
}

// Each class gives the native form's results for every exported routine.
TEST_F(Exports, EachClassGivesItsFormsResults) {
    for (const Form* form : kBothForms) {
        const Form& f = *form;
        // Setting the class directly leaves the processor test out of the sweep.
        cpuClass = f.sixteenBit ? -1 : 1;
        // Made anew with the same seed for each form, so both run on the same 2000 sets of
        // arguments.
        RandomArgs random(5);
        for (int i = 0; i < 2000; ++i) {
            const std::int32_t a = random.Next32(), b = random.Next32();
            const std::int16_t s = random.Next16(), t = random.Next16();
            const fixmath::X x = fixmath::XFromBits(random.Uniform64());
            const X arg = ExportX(x);
            ASSERT_EQ(FIX2FRAC(a), f.fix2frac(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FRAC2FIX(a), f.frac2fix(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FIXMUL(a, b), f.fixmul(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(FRACMUL(a, b), f.fracmul(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(FIXDIV(a, b), f.fixdiv(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(FRACDIV(a, b), f.fracdiv(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(FIXRATIO(s, t), f.fixratio(s, t)) << f.name << " " << s << " " << t;
            ASSERT_EQ(LONGHYPOT(a, b), f.longhypot(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(SHORTHYPOT(s, t), f.shorthypot(s, t)) << f.name << " " << s << " " << t;
            ASSERT_EQ(LONGSQRT(static_cast<DWORD>(a)), f.longsqrt(static_cast<std::uint32_t>(a))) << Hex32(a);
            ASSERT_EQ(FIXSQRT(a), f.fixsqrt(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FRACSQRT(a), f.fracsqrt(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FRACSIN(a), f.fracsin(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FRACCOS(a), f.fraccos(a)) << f.name << " " << Hex32(a);
            ASSERT_EQ(FIXATAN2(a, b), f.fixatan2(a, b)) << f.name << " " << Hex32(a) << " " << Hex32(b);
            ASSERT_EQ(X2LONG(arg), f.x2long(x)) << f.name << " " << Hex(fixmath::XBits(x));
            ASSERT_EQ(X2FIX(arg), f.x2fix(x)) << f.name << " " << Hex(fixmath::XBits(x));
            ASSERT_EQ(X2FRAC(arg), f.x2frac(x)) << f.name << " " << Hex(fixmath::XBits(x));
            // These last four have no entry in the form record; under either class they are
            // compared with the same native function.
            ASSERT_EQ(SHORTMUL(s, t), fixmath::SHORTMUL(s, t));
            ASSERT_EQ(FIX2LONG(a), fixmath::FIX2LONG(a));
            ASSERT_EQ(LONG2FIX(a), fixmath::LONG2FIX(a));
            ASSERT_EQ(FIXROUND(a), fixmath::FIXROUND(a));
        }
    }
}

// Returned as a vector so that EXPECT_EQ compares the contents and prints the bytes when they
// differ. The pointer must have eight readable bytes behind it.
std::vector<std::uint8_t> BytesAt(const void* p) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + 8};
}
std::vector<std::uint8_t> BytesOf(const std::uint8_t (&bytes)[8]) { return {bytes, bytes + 8}; }

TEST_F(Exports, RealsAreWrittenIntoTheCallersStackSegment) {
    for (INT16 cls : {INT16{1}, INT16{-1}}) {
        cpuClass = cls;
        // Offset, Far and Native name the same eight reserved bytes: the export takes the offset,
        // returns the far address, and the test reads through the native pointer.
        StackReservation area(8);
        // Noise first, so that a byte the export leaves unwritten shows.
        std::memset(area.Native(), 0xA5, 8);
        EXPECT_EQ(FIX2X(0x00018000, area.Offset()), area.Far());
        EXPECT_EQ(BytesAt(area.Native()), BytesOf(fixmath::XFromBits(0x3FF8000000000000).bytes)) << cls;
        // 0xC0000000 with 30 fraction bits is -1.0.
        EXPECT_EQ(FRAC2X(static_cast<LONG>(0xC0000000u), area.Offset()), area.Far());
        EXPECT_EQ(BytesAt(area.Native()), BytesOf(fixmath::XFromBits(0xBFF0000000000000).bytes)) << cls;
        EXPECT_EQ(LONG2X(1, area.Offset()), area.Far());
        // 1.0 spelled out byte by byte, lowest byte first, which pins the order in memory without
        // leaning on XFromBits.
        const std::uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
        EXPECT_EQ(BytesAt(area.Native()), BytesOf(one)) << cls;
    }
}

// The scale offset is fixed on entry: with the class still 0, the test runs
// inside FIX2X and the result still has offset 16.
TEST_F(Exports, ScaleOffsetSurvivesTheProcessorTest) {
    SetWinFlagsForTesting(WF_CPU286);
    cpuClass = 0;
    StackReservation area(8);
    // 0x00018000 is 1.5 just when it is scaled by 16 bits; a scale lost during the processor test
    // would give another real.
    EXPECT_EQ(FIX2X(0x00018000, area.Offset()), area.Far());
    EXPECT_EQ(CpuClass(), -1);
    EXPECT_EQ(BytesAt(area.Native()), BytesOf(fixmath::XFromBits(0x3FF8000000000000).bytes));
    // Back to 0 so that X2FRAC also has to carry its scale, 30 bits, through the processor test:
    // 1.0 becomes 0x40000000.
    cpuClass = 0;
    EXPECT_EQ(X2FRAC(ExportX(fixmath::XFromBits(0x3FF0000000000000))), 0x40000000);
}

TEST_F(Exports, LongMulAndNum2CompWriteThroughTheFarAddress) {
    for (INT16 cls : {INT16{1}, INT16{-1}}) {
        cpuClass = cls;
        StackReservation dest(8);
        LONGMUL(0x12345678, static_cast<LONG>(0x9ABCDEF0u), dest.Far());
        // The high half comes first, each half with its lowest byte first: 0xF8CC93D6, then
        // 0x242D2080. The high half is negative because the second factor is.
        const std::uint8_t product[8] = {0xD6, 0x93, 0xCC, 0xF8, 0x80, 0x20, 0x2D, 0x24};
        EXPECT_EQ(BytesAt(dest.Native()), BytesOf(product)) << cls;
        // The fraction is cut toward zero: -3.75 gives -3, where rounding to nearest would give
        // -4.
        EXPECT_EQ(NUM2COMP(ExportX(fixmath::XFromBits(0xC00E000000000000)), dest.Far()), dest.Far());  // -3.75
        const std::uint8_t minus3[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(BytesAt(dest.Native()), BytesOf(minus3)) << cls;
    }
}

TEST_F(Exports, UnresolvableAddressesAreNotWritten) {
    cpuClass = 1;
    LONGMUL(3, 4, 0);  // a null far pointer resolves to nothing
    // The destination comes back as the result even though nothing could be written there.
    EXPECT_EQ(NUM2COMP(ExportX(fixmath::XFromBits(0x3FF0000000000000)), 0), 0u);
    StackReservation dest(8);
    std::memset(dest.Native(), 0x5A, 8);
    // Built on the reservation's selector, so it lies in the same segment and only the offset
    // makes it unusable.
    const FARPTR pastTheEnd = MAKEFARPTR(SELECTOROF(dest.Far()), 0xFFFC);
    LONGMUL(3, 4, pastTheEnd);  // 8 bytes from 0xFFFC leave the segment
    // FIX2X joins the offset to the stack segment itself and still returns that address, though it
    // writes nothing.
    EXPECT_EQ(FIX2X(0x00010000, 0xFFFC), pastTheEnd);
    const std::uint8_t untouched[8] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
    EXPECT_EQ(BytesAt(dest.Native()), BytesOf(untouched));
}

}  // namespace
}  // namespace pq7test
