// Every one of the 2^32 FIX values through FormatFixed and PutFixedText (the
// path writer's form) with four decimals (trimmed and untrimmed) and with
// none, against the rule stated apart from the code (fixed_text_rule.h). Runs on all cores, up to 8 threads; label
// long. Not tested here: decimal counts 1 to 3 (number_format_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "export/number_format.h"
#include "export/pstr.h"
#include "fixed_text_rule.h"

namespace {

// Worker threads take chunks of the 32-bit range from a shared atomic counter and run CheckRange
// on them, which formats each value both ways and compares the results with the independent rule.
// A worker collects its mismatches in a list of its own and merges them under the lock when no
// chunks remain. The main thread reports failures only after joining the workers, so the shared
// list needs no lock by then.
struct Mismatch {
    std::uint32_t raw;
    int decimals;
    bool trim;
    std::string got;
    std::string expected;
};

// Compares one run of values; keeps the first few mismatches.
std::uint64_t CheckRange(std::uint64_t first, std::uint64_t end, std::vector<Mismatch>* mismatches) {
    std::uint64_t bad = 0;
    BYTE out[PSTR_BUFFER_SIZE];
    char expected[32];
    struct Setting {
        int decimals;
        bool trim;
    };
    static constexpr Setting SETTINGS[] = {{4, true}, {4, false}, {0, true}};
    // The counter is 64 bits wide because the last chunk ends at 2^32, which a 32-bit counter
    // could never reach.
    for (std::uint64_t raw = first; raw < end; ++raw) {
        // The raw bits are reinterpreted as signed: 0xFFFFFFFF becomes -1, the FIX value -1/65536.
        const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
        for (const Setting& s : SETTINGS) {
            FormatFixed(value, static_cast<INT16>(s.decimals), s.trim ? 1 : 0, out);
            const int n = pq7test::FixedTextByRule(value, s.decimals, s.trim, expected);
            // The path writer's form of the same text, behind the PStr's NUL.
            BYTE* put = out + 2 + out[0];
            // PutFixedText returns the end of its text and writes no length byte, so the length is
            // a pointer difference. With out[0] = 5 the first text fills bytes 0 to 6 and put
            // starts at byte 7, which keeps both texts intact for the comparison.
            const auto putLength = static_cast<int>(PutFixedText(value, static_cast<INT16>(s.decimals), s.trim, put) - put);
            if (out[0] == n && std::memcmp(out + 1, expected, static_cast<std::size_t>(n)) == 0 && putLength == n &&
                std::memcmp(put, expected, static_cast<std::size_t>(n)) == 0)
                continue;
            ++bad;
            // Only the stored examples are capped, at ten per list; bad goes on counting.
            if (mismatches->size() < 10) {
                mismatches->push_back({static_cast<std::uint32_t>(raw), s.decimals, s.trim,
                                       std::string(PStrText(out), out[0]) + "\" / PutFixedText \"" +
                                           std::string(reinterpret_cast<const char*>(put), static_cast<std::size_t>(putLength)),
                                       expected});
            }
        }
    }
    return bad;
}

TEST(FormatFixedSweep, EveryFixValueMatchesTheRule) {
    constexpr std::uint64_t TOTAL = std::uint64_t{1} << 32;
    constexpr std::uint64_t CHUNK = std::uint64_t{1} << 24;
    // hardware_concurrency may return 0 when the number is unknown; the clamp then still gives one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> badTotal{0};
    std::mutex lock;
    std::vector<Mismatch> firstMismatches;
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            std::vector<Mismatch> mine;
            for (;;) {
                // fetch_add hands each chunk number to exactly one thread. There are 2^32 / 2^24 =
                // 256 chunks, so a thread that draws 256 or more is done.
                const std::uint64_t chunk = nextChunk.fetch_add(1);
                if (chunk * CHUNK >= TOTAL) break;
                badTotal += CheckRange(chunk * CHUNK, (chunk + 1) * CHUNK, &mine);
            }
            std::lock_guard<std::mutex> guard(lock);
            firstMismatches.insert(firstMismatches.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (const Mismatch& m : firstMismatches) {
        char raw[16];
        std::snprintf(raw, sizeof raw, "0x%08X", m.raw);
        ADD_FAILURE() << raw << " k=" << m.decimals << " trim=" << m.trim << ": \"" << m.got
                      << "\", rule says \"" << m.expected << "\"";
    }
    // The total counts pairs of value and setting, so one value can add up to three.
    EXPECT_EQ(badTotal.load(), 0u);
    std::printf("checked %llu values x 3 settings on %u threads, %llu mismatches\n",
                static_cast<unsigned long long>(TOTAL), threads,
                static_cast<unsigned long long>(badTotal.load()));
}

}  // namespace
