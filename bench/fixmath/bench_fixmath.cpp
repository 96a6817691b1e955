// Times every routine of the arithmetic library in both forms on 65536
// pre-generated random arguments (a smaller set would let the branch predictor
// learn them), beside the references a user would reach for instead: an
// inline 64-bit multiply and shift, a 64 / 32 division (one instruction) and
// the 128 / 64 one C++ compiles a 64-bit quotient to, libm's double
// sqrt, sin, cos and atan2, and the system's libfixmath. When the module can
// be loaded, its exported entry points (with the processor dispatch) are timed
// too, beside out-of-line calls of the same 32-bit forms from a shared object
// built like the module. Every row runs in repetitions, in random order; at
// the end it prints, per routine, the ratio of the medians of CPU time of
// the 32-bit form to each reference and of the 16-bit form to the 32-bit
// form, with its spread. The 16-bit forms' loops are compiled as the module
// is, without vector registers (form16_loops.cpp).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fixmath/fixmath.h"
#include "inputs.h"
#include "bench/support/median_reporter.h"
#include "libfixmath/fix16.h"
#include "platform/kernel.h"

namespace {

using pq7bench::Inputs;
using pq7bench::kCount;


const Inputs& TheInputs() {
    static const Inputs in = [] {
        Inputs v;
        std::mt19937_64 rng(20240607);
        for (std::size_t i = 0; i < kCount; ++i) {
            const auto a = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
            const auto b = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
            v.a.push_back(a);
            v.b.push_back(b);
            std::int32_t d = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
            if (d == 0 || d == INT32_MIN) d = 1;
            v.divisor.push_back(d);
            v.fixDividend.push_back(a >> 16);
            const std::uint32_t mag = static_cast<std::uint32_t>(std::abs(d));
            const auto frac = static_cast<std::int32_t>((static_cast<std::uint64_t>(rng() >> 32) * mag) >> 32);
            v.fracDividend.push_back((rng() & 1) ? -frac : frac);
            v.n16.push_back(static_cast<std::int16_t>(rng()));
            std::int16_t d16 = static_cast<std::int16_t>(rng());
            if (d16 == 0) d16 = 1;
            v.d16.push_back(d16);
            v.angle.push_back(a / 65536.0);
            v.ax.push_back(a / 65536.0);
            v.ay.push_back(b / 65536.0);
            const double r = std::ldexp(static_cast<double>(rng() >> 11), -53 + static_cast<int>(rng() % 31) - 15);
            fixmath::X x;
            const double signedR = (rng() & 1) ? -r : r;
            std::memcpy(x.bytes, &signedR, 8);
            v.reals.push_back(x);
        }
        return v;
    }();
    return in;
}

// One pass over the arrays per iteration; the results go to a sink array.
template <class T, class Fn>
void Loop(benchmark::State& state, std::size_t count, Fn fn) {
    static std::vector<T> out(kCount);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) out[i] = fn(i);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}

template <class T, class Fn>
void Add(const std::string& name, Fn fn) {
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& s) { Loop<T>(s, kCount, fn); });
}

const Inputs& in = TheInputs();

// The 16-bit forms through their loops of the other file.
template <class T>
void Add16(const std::string& name, void (*loop)(const Inputs&, T*, std::size_t)) {
    benchmark::RegisterBenchmark(name.c_str(), [loop](benchmark::State& state) {
        static std::vector<T> out(kCount);
        for (auto _ : state) {
            loop(in, out.data(), kCount);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
    });
}

void RegisterRoutines() {
#define PQ7_ROUTINE(NAME, T, EXPR)                                                                  \
    Add<T>(#NAME "/form32", [](std::size_t i) { namespace f = fixmath::form32; return EXPR; }); \
    Add16<T>(#NAME "/form16", pq7bench::Form16Loop_##NAME);
#include "routines.def"
#undef PQ7_ROUTINE
}

// dividend / divisor by one signed 64 / 32-bit division; the quotient must
// fit 32 bits.
std::int32_t Divide64By32(std::int64_t dividend, std::int32_t divisor) {
#if defined(__x86_64__)
    const auto low = static_cast<std::uint32_t>(dividend);
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(dividend) >> 32);
    std::int32_t quotient;
    std::int32_t remainder;
    asm("idivl %[d]" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), [d] "r"(divisor) : "cc");
    (void)remainder;
    return quotient;
#else
    return static_cast<std::int32_t>(dividend / divisor);
#endif
}

void RegisterReferences() {
    Add<std::int32_t>("ref/inline_mul16", [](std::size_t i) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(in.a[i]) * in.b[i]) >> 16);
    });
    Add<std::int32_t>("ref/inline_mul30", [](std::size_t i) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(in.a[i]) * in.b[i]) >> 30);
    });
    // A 64-bit quotient as C++ writes it: the compiler divides 128 by 64 bits.
    Add<std::int32_t>("ref/div128by64_16", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.fixDividend[i]) * 65536 / in.divisor[i]);
    });
    Add<std::int32_t>("ref/div128by64_30", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.fracDividend[i]) * 1073741824 / in.divisor[i]);
    });
    // The division the 32-bit forms stand for: 64 by 32 bits, one
    // instruction (every quotient of these inputs fits 32 bits).
    Add<std::int32_t>("ref/div64by32_16", [](std::size_t i) {
        return Divide64By32(static_cast<std::int64_t>(in.fixDividend[i]) * 65536, in.divisor[i]);
    });
    Add<std::int32_t>("ref/div64by32_30", [](std::size_t i) {
        return Divide64By32(static_cast<std::int64_t>(in.fracDividend[i]) * 1073741824, in.divisor[i]);
    });
    Add<std::int32_t>("ref/inline_ratio", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.n16[i]) * 65536 / in.d16[i]);
    });
    // std::sqrt of a double that cannot be negative is the processor's own
    // square-root instruction, not a library routine.
    Add<double>("ref/sqrt_instruction", [](std::size_t i) { return std::sqrt(static_cast<double>(static_cast<std::uint32_t>(in.a[i]))); });
    Add<double>("ref/libm_sin", [](std::size_t i) { return std::sin(in.angle[i]); });
    Add<double>("ref/libm_cos", [](std::size_t i) { return std::cos(in.angle[i]); });
    Add<double>("ref/libm_atan2", [](std::size_t i) { return std::atan2(in.ay[i], in.ax[i]); });
    Add<std::int32_t>("ref/libfixmath_mul", [](std::size_t i) { return fix16_mul(in.a[i], in.b[i]); });
    Add<std::int32_t>("ref/libfixmath_div", [](std::size_t i) { return fix16_div(in.fixDividend[i], in.divisor[i]); });
    Add<std::int32_t>("ref/libfixmath_sqrt", [](std::size_t i) { return fix16_sqrt(in.a[i] & 0x7FFFFFFF); });
    Add<std::int32_t>("ref/libfixmath_sin", [](std::size_t i) { return fix16_sin(in.a[i]); });
    Add<std::int32_t>("ref/libfixmath_cos", [](std::size_t i) { return fix16_cos(in.a[i]); });
    Add<std::int32_t>("ref/libfixmath_atan2", [](std::size_t i) { return fix16_atan2(in.b[i], in.a[i]); });
}

// The exported entry points, through the loaded module.
using Fn1 = std::int32_t (*)(std::int32_t);
using Fn2 = std::int32_t (*)(std::int32_t, std::int32_t);
void RegisterExports() {
#ifdef PQ7_MODULE_PATH
    const HINSTANCE module = LoadLibrary(PQ7_MODULE_PATH);
    if (module < 32) {
        std::fprintf(stderr, "module not loaded (%u): exported entry points not timed\n", module);
        return;
    }
    static Fn2 fixmul = reinterpret_cast<Fn2>(GetProcAddress(module, "FIXMUL"));
    static Fn2 fracmul = reinterpret_cast<Fn2>(GetProcAddress(module, "FRACMUL"));
    static Fn2 fixdiv = reinterpret_cast<Fn2>(GetProcAddress(module, "FIXDIV"));
    static Fn2 fracdiv = reinterpret_cast<Fn2>(GetProcAddress(module, "FRACDIV"));
    static Fn1 fixsqrt = reinterpret_cast<Fn1>(GetProcAddress(module, "FIXSQRT"));
    static Fn1 fracsin = reinterpret_cast<Fn1>(GetProcAddress(module, "FRACSIN"));
    static Fn2 fixatan2 = reinterpret_cast<Fn2>(GetProcAddress(module, "FIXATAN2"));
    if (!fixmul || !fracmul || !fixdiv || !fracdiv || !fixsqrt || !fracsin || !fixatan2) return;
    Add<std::int32_t>("FIXMUL/export", [](std::size_t i) { return fixmul(in.a[i], in.b[i]); });
    Add<std::int32_t>("FRACMUL/export", [](std::size_t i) { return fracmul(in.a[i], in.b[i]); });
    Add<std::int32_t>("FIXDIV/export", [](std::size_t i) { return fixdiv(in.fixDividend[i], in.divisor[i]); });
    Add<std::int32_t>("FRACDIV/export", [](std::size_t i) { return fracdiv(in.fracDividend[i], in.divisor[i]); });
    Add<std::int32_t>("FIXSQRT/export", [](std::size_t i) { return fixsqrt(in.a[i]); });
    Add<std::int32_t>("FRACSIN/export", [](std::size_t i) { return fracsin(in.a[i]); });
    Add<std::int32_t>("FIXATAN2/export", [](std::size_t i) { return fixatan2(in.a[i], in.b[i]); });
    // Out-of-line calls of the native 32-bit forms, through a function pointer
    // like the exports: the price of a call alone, so that the dispatch's own
    // cost can be read off the export rows. "call" is the same code in a
    // shared object built like the module (the like-for-like reference);
    // "local call" has it in this program, nearer than any shared object.
    static Fn2 localMul = [](std::int32_t a, std::int32_t b) { return fixmath::form32::FIXMUL(a, b); };
    benchmark::DoNotOptimize(localMul);
    Add<std::int32_t>("FIXMUL/local call", [](std::size_t i) { return localMul(in.a[i], in.b[i]); });
    void* outOfLine = dlopen(PQ7_OUT_OF_LINE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (outOfLine == nullptr) {
        std::fprintf(stderr, "%s not loaded: out-of-line calls not timed\n", PQ7_OUT_OF_LINE_PATH);
        return;
    }
    static Fn2 callMul = reinterpret_cast<Fn2>(dlsym(outOfLine, "OutOfLineFixmul32"));
    static Fn2 callFracMul = reinterpret_cast<Fn2>(dlsym(outOfLine, "OutOfLineFracmul32"));
    if (!callMul || !callFracMul) return;
    Add<std::int32_t>("FIXMUL/call", [](std::size_t i) { return callMul(in.a[i], in.b[i]); });
    Add<std::int32_t>("FRACMUL/call", [](std::size_t i) { return callFracMul(in.a[i], in.b[i]); });
#endif
}

void PrintRatios(const pq7bench::MedianReporter& r) {
    struct Row {
        const char* routine;
        const char* reference;
        double target;  // 0: no target
    };
    const Row rows[] = {
        {"FIXMUL", "ref/inline_mul16", 1.5},   {"FIXMUL", "ref/libfixmath_mul", 0},
        {"FRACMUL", "ref/inline_mul30", 1.5},  {"FIXDIV", "ref/div64by32_16", 1.5},
        {"FIXDIV", "ref/div128by64_16", 0},    {"FIXDIV", "ref/libfixmath_div", 0},
        {"FRACDIV", "ref/div64by32_30", 1.5},  {"FRACDIV", "ref/div128by64_30", 0},
        {"FIXRATIO", "ref/inline_ratio", 1.5}, {"FRACSIN", "ref/libm_sin", 1.0},
        {"FRACSIN", "ref/libfixmath_sin", 0},  {"FRACCOS", "ref/libm_cos", 1.0},
        {"FRACCOS", "ref/libfixmath_cos", 0},  {"FIXATAN2", "ref/libm_atan2", 1.0},
        {"FIXATAN2", "ref/libfixmath_atan2", 0}, {"FIXSQRT", "ref/sqrt_instruction", 10.0},
        {"FIXSQRT", "ref/libfixmath_sqrt", 0}, {"FRACSQRT", "ref/sqrt_instruction", 10.0},
        {"LONGSQRT", "ref/sqrt_instruction", 10.0},
    };
    std::printf("\nRatio of the 32-bit form to each reference: medians of CPU time per call over the\n"
                "repetitions (in brackets, the ratio's range from the two rows' extremes):\n");
    for (const Row& row : rows) {
        const std::string routine = std::string(row.routine) + "/form32";
        const double t = r.Median(routine), ref = r.Median(row.reference);
        if (t == 0 || ref == 0) continue;
        std::printf("  %-10s / %-22s %s", row.routine, row.reference, r.Ratio(routine, row.reference).c_str());
        if (row.target > 0) {
            // The verdict is the median's; where the spread reaches across
            // the target, the run says so rather than claim either side.
            const double low = r.Smallest(routine) / r.Largest(row.reference);
            const double high = r.Largest(routine) / r.Smallest(row.reference);
            std::printf("   target <= %.1f: %s%s", row.target, t / ref <= row.target ? "met" : "MISSED",
                        low <= row.target && row.target < high ? " (the spread crosses it)" : "");
        }
        std::printf("\n");
    }
    std::printf("\nCost of the 16-bit form relative to the 32-bit form, and of the exported entry point:\n");
    const char* routines[] = {"FIX2FRAC", "FRAC2FIX", "LONGMUL", "FIXMUL", "FRACMUL", "FIXRATIO", "FIXDIV",
                              "FRACDIV", "LONGSQRT", "FIXSQRT", "FRACSQRT", "LONGHYPOT", "SHORTHYPOT",
                              "FRACSIN", "FRACCOS", "FIXATAN2", "LONG2X", "FIX2X", "FRAC2X", "X2LONG",
                              "X2FIX", "X2FRAC", "NUM2COMP"};
    for (const char* name : routines) {
        const std::string f32 = std::string(name) + "/form32", f16 = std::string(name) + "/form16";
        const std::string exported = std::string(name) + "/export";
        if (r.Median(f32) == 0 || r.Median(f16) == 0) continue;
        std::printf("  %-10s form16/form32 %s", name, r.Ratio(f16, f32).c_str());
        if (r.Median(exported) > 0) std::printf("   export/form32 %s", r.Ratio(exported, f32).c_str());
        std::printf("\n");
    }
    std::printf("\nExported entry point (with the cpuClass test) / out-of-line call of the 32-bit form:\n");
    for (const char* name : {"FIXMUL", "FRACMUL"}) {
        const std::string call = std::string(name) + "/call", exported = std::string(name) + "/export";
        if (r.Median(call) > 0 && r.Median(exported) > 0) {
            std::printf("  %-10s export / call from a shared object %s\n", name, r.Ratio(exported, call).c_str());
        }
    }
    if (r.Median("FIXMUL/local call") > 0 && r.Median("FIXMUL/export") > 0) {
        std::printf("  %-10s export / call within this program %s\n", "FIXMUL",
                    r.Ratio("FIXMUL/export", "FIXMUL/local call").c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterRoutines();
    RegisterReferences();
    RegisterExports();
    return pq7bench::RunWithMedians(argc, argv, 7, PrintRatios);
}
