// The arithmetic exports of the loaded module, through the platform's loader:
// names and ordinals, the processor test on first need (once per load), the
// form it selects, and the far-address outputs. Built twice: once as a 386
// (the layer's default flags) and once with WF_CPU286 reported, each run in a
// process of its own because cpuClass is set once per load.
// Not tested here: the results beyond a few values (the native tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/farptr.h"
#include "platform/host_calls.h"
#include "platform/kernel.h"
#include "platform/test_hooks.h"

namespace {

#ifdef PQ7_AS_286
constexpr bool kAs286 = true;
#else
constexpr bool kAs286 = false;
#endif

struct ModuleX {
    BYTE bytes[8];
};
using FixMulFn = LONG (*)(LONG, LONG);
using Fix2XFn = FARPTR (*)(LONG, WORD);
using LongMulFn = void (*)(LONG, LONG, FARPTR);
using X2FixFn = LONG (*)(ModuleX);

TEST(ModuleExports, ProcessorTestRunsOnceAndSelectsTheForm) {
    if (kAs286) SetWinFlagsForTesting(WF_CPU286 | WF_PMODE | WF_STANDARD);
    const HINSTANCE module = LoadLibrary(PQ7_MODULE_PATH);
    ASSERT_GE(module, 32) << PQ7_MODULE_PATH;
    auto fixmul = reinterpret_cast<FixMulFn>(GetProcAddress(module, "FIXMUL"));
    ASSERT_NE(fixmul, nullptr);
    EXPECT_EQ(reinterpret_cast<FixMulFn>(GetProcAddress(module, MAKEINTRESOURCE(9))), fixmul);

    const DWORD before = GetWinFlagsCallCount();
    // 2.0 x -32768.0: 0x80000000 in the 32-bit form, 0 in the 16-bit form.
    EXPECT_EQ(static_cast<DWORD>(fixmul(0x00020000, INT32_MIN)), kAs286 ? 0u : 0x80000000u);
    EXPECT_EQ(GetWinFlagsCallCount(), before + 1);
    EXPECT_EQ(fixmul(0x00018000, 0x00020000), 0x00030000);
    auto fracdiv = reinterpret_cast<FixMulFn>(GetProcAddress(module, "FRACDIV"));
    ASSERT_NE(fracdiv, nullptr);
    EXPECT_EQ(static_cast<DWORD>(fracdiv(0x40000000, 0x60000000)), 0x2AAAAAAAu);
    EXPECT_EQ(GetWinFlagsCallCount(), before + 1);
    FreeLibrary(module);
    ResetWinFlags();
}

TEST(ModuleExports, OutputsGoThroughFarAddresses) {
    if (kAs286) SetWinFlagsForTesting(WF_CPU286);
    const HINSTANCE module = LoadLibrary(PQ7_MODULE_PATH);
    ASSERT_GE(module, 32) << PQ7_MODULE_PATH;
    auto fix2x = reinterpret_cast<Fix2XFn>(GetProcAddress(module, MAKEINTRESOURCE(5)));
    auto longmul = reinterpret_cast<LongMulFn>(GetProcAddress(module, "LONGMUL"));
    auto x2fix = reinterpret_cast<X2FixFn>(GetProcAddress(module, MAKEINTRESOURCE(30)));
    ASSERT_NE(fix2x, nullptr);
    ASSERT_NE(longmul, nullptr);
    ASSERT_NE(x2fix, nullptr);
    StackReservation area(8);
    EXPECT_EQ(fix2x(0x00018000, area.Offset()), area.Far());
    const BYTE onePointFive[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    EXPECT_EQ(std::memcmp(area.Native(), onePointFive, 8), 0);
    ModuleX x;
    std::memcpy(x.bytes, area.Native(), 8);
    EXPECT_EQ(x2fix(x), 0x00018000);
    longmul(65536, 65536, area.Far());
    const BYTE twoTo32[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(area.Native(), twoTo32, 8), 0);
    FreeLibrary(module);
    ResetWinFlags();
}

}  // namespace
