// The long run (label "long", outside the default test command): every 32-bit
// argument of the one-argument routines, and long seeded runs of the
// two-argument ones, each comparing the two forms with each other and with the
// exact oracle. Threads share the argument space; PQ7_SWEEP_THREADS limits
// them.
// Not tested here: the documented tables and the accuracy bounds (the unit
// tests); the exported entry points.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "fixmath/fixmath.h"
#include "forms.h"
#include "oracle.h"

namespace pq7test {
namespace {

// Checks the arithmetic routines over the full 32-bit argument space, or over long random runs, by
// sharing the work among threads. A test creates a SharedFailures and passes SweepAll32 a body;
// the threads claim blocks from an atomic counter and run the body on them. The bodies report
// differences through PQ7_EXPECT_SAME or Report, which lock a mutex. SweepAll32 joins its threads
// before returning, so the failures object, destroyed at the end of the test, raises a single test
// failure from the test's own thread.
unsigned ThreadCount() {
    if (const char* text = std::getenv("PQ7_SWEEP_THREADS")) {
        // With no end pointer, strtol takes the leading digits and ignores the rest, so "8x"
        // counts as 8; text without a leading number gives 0 and falls through to the hardware
        // count.
        const long n = std::strtol(text, nullptr, 10);
        // Values outside 1 to 1023 are ignored, not clamped.
        if (n > 0 && n < 1024) return static_cast<unsigned>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; without the fallback no thread
    // would start and the sweep would pass without checking anything.
    return n == 0 ? 2 : n;
}

// Collects failures from the threads: the first few with their arguments.
class SharedFailures {
public:
    void Report(const std::string& what, std::uint64_t a, std::uint64_t b, std::uint64_t got, std::uint64_t want) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counting continues past ten, so the final total is complete while the stored text stays
        // short.
        if (++count_ <= 10) {
            messages_ += what + "(" + Hex(a) + ", " + Hex(b) + ") gave " + Hex(got) + ", expected " + Hex(want) + "\n";
        }
    }
    // Reads the members without the lock, so the reporting threads must have finished by now. The
    // tests meet this by declaring the object outside the sweep, which joins before it returns.
    ~SharedFailures() {
        if (count_ > 0) ADD_FAILURE() << count_ << " mismatches; first:\n" << messages_;
    }

private:
    std::mutex mutex_;
    long count_ = 0;
    std::string messages_;
};

// Runs body(first, last) on blocks of [0, 2^32) in all threads.
void SweepAll32(const std::function<void(std::uint64_t, std::uint64_t)>& body) {
    // 2^32 is a multiple of the block size, so the 4096 blocks end exactly at 2^32 and the last
    // one needs no trimming.
    constexpr std::uint64_t kBlock = 1u << 20;
    // Must be wider than 32 bits: the counter has to reach 2^32 to end the loops, and each thread
    // pushes it one block further when it finds no work left.
    std::atomic<std::uint64_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < ThreadCount(); ++t) {
        threads.emplace_back([&] {
            for (;;) {
                // fetch_add hands each block to a single thread, so an argument is neither skipped
                // nor checked twice, and faster threads simply take more blocks.
                const std::uint64_t first = next.fetch_add(kBlock);
                if (first >= (1ull << 32)) return;
                body(first, first + kBlock);
            }
        });
    }
    // The threads hold next and body by reference, so they must end before this function returns.
    for (auto& t : threads) t.join();
}

// Needs a variable named failures in scope. Both got and want are evaluated once and widened to 64
// bits, so callers cast them to the same unsigned type first; a signed value on one side would be
// sign-extended and differ. The what expression is evaluated just on a mismatch, which keeps
// string building out of the normal path.
#define PQ7_EXPECT_SAME(what, a, b, got, want)                                                     \
    do {                                                                                           \
        const std::uint64_t g_ = (got), w_ = (want);                                               \
        if (g_ != w_) failures.Report(what, static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b), g_, w_); \
    } while (0)

TEST(LongSweep, EveryArgumentOfTheIntegerConversions) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        // The index is 64 bits wide because last is 2^32 in the final block, a value a 32-bit
        // index could never reach.
        for (std::uint64_t i = first; i < last; ++i) {
            const auto u = static_cast<std::uint32_t>(i);
            const auto x = static_cast<std::int32_t>(u);
            const std::uint32_t toFrac = (u & 0x80000000u) | ((u & 0x1FFFFu) << 14);
            PQ7_EXPECT_SAME("form32 FIX2FRAC", u, 0, static_cast<std::uint32_t>(fixmath::form32::FIX2FRAC(x)), toFrac);
            PQ7_EXPECT_SAME("form16 FIX2FRAC", u, 0, static_cast<std::uint32_t>(fixmath::form16::FIX2FRAC(x)), toFrac);
            // Rounds down for negative x by rounding the magnitude up: -16385 gives (16385 +
            // 16383) / 16384 = 2, so -2.
            const std::int64_t floorQ = x >= 0 ? x / 16384 : -((-static_cast<std::int64_t>(x) + 16383) / 16384);
            PQ7_EXPECT_SAME("form32 FRAC2FIX", u, 0, static_cast<std::uint32_t>(fixmath::form32::FRAC2FIX(x)), static_cast<std::uint32_t>(floorQ));
            PQ7_EXPECT_SAME("form16 FRAC2FIX", u, 0, static_cast<std::uint32_t>(fixmath::form16::FRAC2FIX(x)), static_cast<std::uint32_t>(floorQ));
            const std::int64_t magnitude = x < 0 ? -static_cast<std::int64_t>(x) : x;
            // Half a unit is added to the magnitude, so halves move away from zero: 0xFFFE8000 is
            // -1.5, its magnitude 98304 gives 131072 / 65536 = 2, and the sign makes it -2.
            std::int64_t nearest = (magnitude + 32768) / 65536;
            if (x < 0) nearest = -nearest;
            if (nearest > 32767) nearest = 32767;
            PQ7_EXPECT_SAME("FIXROUND", u, 0, static_cast<std::uint16_t>(fixmath::FIXROUND(x)), static_cast<std::uint16_t>(nearest));
            // The same rounding down with 16 fraction bits: -0.5 is -32768, and (32768 + 65535) /
            // 65536 = 1 gives -1.
            const std::int64_t floorI = x >= 0 ? x / 65536 : -((-static_cast<std::int64_t>(x) + 65535) / 65536);
            PQ7_EXPECT_SAME("FIX2LONG", u, 0, static_cast<std::uint32_t>(fixmath::FIX2LONG(x)), static_cast<std::uint32_t>(floorI));
            PQ7_EXPECT_SAME("LONG2FIX", u, 0, static_cast<std::uint32_t>(fixmath::LONG2FIX(x)), (u & 0xFFFFu) * 65536u);
        }
    });
}

// r is the rounded-down root of n exactly when r^2 <= n < (r + 1)^2.
bool IsFloorRoot(std::uint64_t r, oracle::u128 n) {
    // A wrong r can be as large as 0xFFFFFFFF, and then (r + 1)^2 is 2^64, so the products need
    // 128 bits.
    return static_cast<oracle::u128>(r) * r <= n && static_cast<oracle::u128>(r + 1) * (r + 1) > n;
}

// The 32-bit form is checked by squaring its result, which avoids computing a reference root for
// each argument; oracle::Isqrt runs just to fill in a failure message. The 16-bit form is then
// compared with the 32-bit result, so its check is as strong as the one before it.
TEST(LongSweep, EveryArgumentOfTheSquareRoots) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        for (std::uint64_t i = first; i < last; ++i) {
            const auto u = static_cast<std::uint32_t>(i);
            const auto x = static_cast<std::int32_t>(u);
            const auto l32 = static_cast<std::uint32_t>(fixmath::form32::LONGSQRT(u));
            const auto f32 = static_cast<std::uint32_t>(fixmath::form32::FIXSQRT(x));
            const auto r32 = static_cast<std::uint32_t>(fixmath::form32::FRACSQRT(x));
            if (!IsFloorRoot(l32, u)) failures.Report("form32 LONGSQRT", u, 0, l32, oracle::Isqrt(u));
            // The root of a value with 16 fraction bits needs 16 more bits under the root to keep
            // the scale: 4.0 is 0x40000, shifted it is 2^34, and the root 2^17 is 2.0. FRACSQRT
            // does the same with 30. Using u means patterns with bit 31 set are expected to act as
            // large positive values.
            if (!IsFloorRoot(f32, static_cast<oracle::u128>(u) << 16)) failures.Report("form32 FIXSQRT", u, 0, f32, oracle::Isqrt(static_cast<oracle::u128>(u) << 16));
            if (!IsFloorRoot(r32, static_cast<oracle::u128>(u) << 30)) failures.Report("form32 FRACSQRT", u, 0, r32, oracle::Isqrt(static_cast<oracle::u128>(u) << 30));
            PQ7_EXPECT_SAME("form16 LONGSQRT", u, 0, static_cast<std::uint32_t>(fixmath::form16::LONGSQRT(u)), l32);
            PQ7_EXPECT_SAME("form16 FIXSQRT", u, 0, static_cast<std::uint32_t>(fixmath::form16::FIXSQRT(x)), f32);
            PQ7_EXPECT_SAME("form16 FRACSQRT", u, 0, static_cast<std::uint32_t>(fixmath::form16::FRACSQRT(x)), r32);
        }
    });
}

// The 32-bit form's route through the arctangent against the steps as
// written, for every ratio z that FRACDIV(S, L) with S <= L can give: 0 to
// 1.0 and 0x7FFFFFFF (both components 0). The ratio step itself is compared
// with the 16-bit form in the random run below.
TEST(LongSweep, EveryRatioOfTheArctangent) {
    SharedFailures failures;
    auto check = [&](std::uint32_t z) {
        // Both start at the same value, so a case number written by one routine and not the other
        // shows up as a difference unless it is 0xFFFF itself.
        std::uint16_t stepsCase = 0xFFFF, routeCase = 0xFFFF;
        const std::uint32_t steps = fixmath::detail::ArctanOfRatio<fixmath::detail::Ops32>(static_cast<std::int32_t>(z), stepsCase);
        const std::uint32_t route = fixmath::detail::ArctanOfRatio32(static_cast<std::int32_t>(z), routeCase);
        // The case number goes above the 32-bit result, so one comparison covers both.
        PQ7_EXPECT_SAME("ArctanOfRatio32", z, 0, route | (static_cast<std::uint64_t>(routeCase) << 32),
                        steps | (static_cast<std::uint64_t>(stepsCase) << 32));
    };
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        // The limit sits in the loop because SweepAll32 still hands out the whole range; blocks
        // above 0x40000000 end at once, and the block starting there checks that one value, the
        // ratio 1.0.
        for (std::uint64_t i = first; i < last && i <= 0x40000000u; ++i) check(static_cast<std::uint32_t>(i));
    });
    check(0x7FFFFFFF);
}

// Sine and cosine have no exact definition; the forms must agree everywhere.
TEST(LongSweep, EveryArgumentOfSineAndCosineAgreesBetweenForms) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        for (std::uint64_t i = first; i < last; ++i) {
            const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
            PQ7_EXPECT_SAME("FRACSIN forms", i, 0, static_cast<std::uint32_t>(fixmath::form16::FRACSIN(x)), static_cast<std::uint32_t>(fixmath::form32::FRACSIN(x)));
            PQ7_EXPECT_SAME("FRACCOS forms", i, 0, static_cast<std::uint32_t>(fixmath::form16::FRACCOS(x)), static_cast<std::uint32_t>(fixmath::form32::FRACCOS(x)));
        }
    });
}

// Every value to X with each offset, checked against the double conversion,
// and back with both forms.
TEST(LongSweep, EveryArgumentToXAndBack) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        // The numbers of fraction bits: none for integers, 16 for FIX and 30 for FRAC.
        const int offsets[3] = {0, 16, 30};
        for (std::uint64_t i = first; i < last; ++i) {
            const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(i));
            for (int k : offsets) {
                const fixmath::X want = oracle::IntToX(v, k);
                const fixmath::X x32 = fixmath::detail::ToX32(v, static_cast<unsigned>(k));
                const fixmath::X x16 = fixmath::detail::ToX16(v, static_cast<unsigned>(k));
                PQ7_EXPECT_SAME("form32 to X", i, k, fixmath::XBits(x32), fixmath::XBits(want));
                PQ7_EXPECT_SAME("form16 to X", i, k, fixmath::XBits(x16), fixmath::XBits(want));
                // The way back starts from the oracle's value, not from x32, so a fault in one
                // direction cannot hide one in the other. A 32-bit integer fits exactly in a
                // double's 53-bit significand, so the result must be v itself.
                PQ7_EXPECT_SAME("form32 from X", i, k, static_cast<std::uint32_t>(fixmath::detail::FromX32(want, static_cast<unsigned>(k))), static_cast<std::uint32_t>(v));
                PQ7_EXPECT_SAME("form16 from X", i, k, static_cast<std::uint32_t>(fixmath::detail::FromX16(want, static_cast<unsigned>(k))), static_cast<std::uint32_t>(v));
            }
        }
    });
}

// Every SHORT pair of FIXRATIO (2^32 pairs).
TEST(LongSweep, EveryPairOfFixRatio) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        for (std::uint64_t i = first; i < last; ++i) {
            // The index is split into its halves, so the sweep meets each pair once, zero
            // denominators included: 0x0001FFFE is n = 1, d = -2.
            const auto n = static_cast<std::int16_t>(static_cast<std::uint16_t>(i >> 16));
            const auto d = static_cast<std::int16_t>(static_cast<std::uint16_t>(i));
            const auto want = static_cast<std::uint32_t>(oracle::Ratio(n, d));
            PQ7_EXPECT_SAME("form32 FIXRATIO", n, d, static_cast<std::uint32_t>(fixmath::form32::FIXRATIO(n, d)), want);
            PQ7_EXPECT_SAME("form16 FIXRATIO", n, d, static_cast<std::uint32_t>(fixmath::form16::FIXRATIO(n, d)), want);
        }
    });
}

// Two-argument routines and the reals: seeded random runs, 2^32 calls per
// routine and form in all, split over the threads.
TEST(LongSweep, LongRandomRunOfTheTwoArgumentRoutines) {
    SharedFailures failures;
    SweepAll32([&](std::uint64_t first, std::uint64_t last) {
        // The seed depends on the block and not on the thread, so the arguments stay the same
        // whatever the thread count. The product may wrap, and the added 1 gives the first block a
        // seed other than zero.
        RandomArgs random(first * 0x9E3779B97F4A7C15ull + 1);
        // The index just counts here: a step of 8 gives 131072 rounds in a block of 2^20.
        for (std::uint64_t i = first; i < last; i += 8) {
            // Bits 3 and 4 of the index pick the generator method for a and b. With the step of 8
            // they run through all four combinations in four rounds.
            const std::int32_t a = (i & 8) ? random.Next32() : static_cast<std::int32_t>(random.Uniform32());
            const std::int32_t b = (i & 16) ? random.Next32() : static_cast<std::int32_t>(random.Uniform32());
            for (const Form* form : kBothForms) {
                const Form& f = *form;
                // The product oracle is told which form it checks because the forms differ on some
                // overflowing negative products; the quotient oracle takes no such flag.
                PQ7_EXPECT_SAME(std::string(f.name) + " FIXMUL", a, b, static_cast<std::uint32_t>(f.fixmul(a, b)), static_cast<std::uint32_t>(oracle::Product(a, b, 16, f.sixteenBit)));
                PQ7_EXPECT_SAME(std::string(f.name) + " FRACMUL", a, b, static_cast<std::uint32_t>(f.fracmul(a, b)), static_cast<std::uint32_t>(oracle::Product(a, b, 30, f.sixteenBit)));
                PQ7_EXPECT_SAME(std::string(f.name) + " FIXDIV", a, b, static_cast<std::uint32_t>(f.fixdiv(a, b)), static_cast<std::uint32_t>(oracle::Quotient(a, b, 16)));
                PQ7_EXPECT_SAME(std::string(f.name) + " FRACDIV", a, b, static_cast<std::uint32_t>(f.fracdiv(a, b)), static_cast<std::uint32_t>(oracle::Quotient(a, b, 30)));
                PQ7_EXPECT_SAME(std::string(f.name) + " LONGMUL", a, b, static_cast<std::uint64_t>(fixmath::CompValue(f.longmul(a, b))), static_cast<std::uint64_t>(static_cast<std::int64_t>(a) * b));
                PQ7_EXPECT_SAME(std::string(f.name) + " LONGHYPOT", a, b, f.longhypot(a, b), oracle::Hypot(a, b));
            }
            // Compared between the forms and not with an oracle, so an error common to both would
            // not show here.
            PQ7_EXPECT_SAME("FIXATAN2 forms", a, b, static_cast<std::uint32_t>(fixmath::form16::FIXATAN2(a, b)), static_cast<std::uint32_t>(fixmath::form32::FIXATAN2(a, b)));
            // Raw random bits can form infinities, NaNs and values far beyond 32 bits, so the
            // conversions are also compared on input with no exact integer result.
            const fixmath::X x = fixmath::XFromBits(random.Uniform64());
            const std::uint64_t bits = fixmath::XBits(x);
            for (const Form* form : kBothForms) {
                const Form& f = *form;
                PQ7_EXPECT_SAME(std::string(f.name) + " X2LONG", bits, 0, static_cast<std::uint32_t>(f.x2long(x)), static_cast<std::uint32_t>(oracle::XToInt(x, 0)));
                PQ7_EXPECT_SAME(std::string(f.name) + " X2FIX", bits, 0, static_cast<std::uint32_t>(f.x2fix(x)), static_cast<std::uint32_t>(oracle::XToInt(x, 16)));
                PQ7_EXPECT_SAME(std::string(f.name) + " X2FRAC", bits, 0, static_cast<std::uint32_t>(f.x2frac(x)), static_cast<std::uint32_t>(oracle::XToInt(x, 30)));
                PQ7_EXPECT_SAME(std::string(f.name) + " NUM2COMP", bits, 0, static_cast<std::uint64_t>(fixmath::CompValue(f.num2comp(x))), static_cast<std::uint64_t>(oracle::XToComp(x)));
            }
        }
    });
}

}  // namespace
}  // namespace pq7test
