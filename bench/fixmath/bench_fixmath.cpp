// Times every routine of the arithmetic library in both forms on 65536
// pre-generated random arguments (a smaller set would let the branch predictor
// learn them), beside the references a user would reach for instead: an
// inline 64-bit multiply and shift, an inline 64 / 32 division, libm's double
// sqrt, sin, cos and atan2, and the system's libfixmath. When the module can
// be loaded, its exported entry points (with the processor dispatch) are timed
// too, beside out-of-line calls of the same 32-bit forms from a shared object
// built like the module. At the end it prints, per routine, the ratio of the 32-bit form to
// each reference and of the 16-bit form to the 32-bit form.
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
#include "libfixmath/fix16.h"
#include "platform/kernel.h"

namespace {

constexpr std::size_t kCount = 65536;

struct Inputs {
    std::vector<std::int32_t> a, b;           // uniform 32-bit patterns (products, roots, reals)
    std::vector<std::int32_t> fixDividend;    // |a| < 2^15: every FIX quotient fits
    std::vector<std::int32_t> fracDividend;   // |a| < |b|: every FRAC quotient fits
    std::vector<std::int32_t> divisor;        // non-zero
    std::vector<std::int16_t> n16, d16;       // d16 non-zero
    std::vector<double> angle, ax, ay;        // the same values as doubles
    std::vector<fixmath::X> reals;            // doubles of every magnitude in the FIX range
};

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

#define PQ7_BOTH_FORMS(NAME, T, EXPR_OF_FORM)                                         \
    do {                                                                              \
        Add<T>(#NAME "/form32", [](std::size_t i) { namespace f = fixmath::form32; return EXPR_OF_FORM; }); \
        Add<T>(#NAME "/form16", [](std::size_t i) { namespace f = fixmath::form16; return EXPR_OF_FORM; }); \
    } while (0)

void RegisterRoutines() {
    PQ7_BOTH_FORMS(FIX2FRAC, std::int32_t, f::FIX2FRAC(in.a[i]));
    PQ7_BOTH_FORMS(FRAC2FIX, std::int32_t, f::FRAC2FIX(in.a[i]));
    PQ7_BOTH_FORMS(FIX2LONG, std::int32_t, f::FIX2LONG(in.a[i]));
    PQ7_BOTH_FORMS(LONG2FIX, std::int32_t, f::LONG2FIX(in.a[i]));
    PQ7_BOTH_FORMS(FIXROUND, std::int16_t, f::FIXROUND(in.a[i]));
    PQ7_BOTH_FORMS(SHORTMUL, std::int32_t, f::SHORTMUL(in.n16[i], in.d16[i]));
    PQ7_BOTH_FORMS(LONGMUL, fixmath::Comp, f::LONGMUL(in.a[i], in.b[i]));
    PQ7_BOTH_FORMS(FIXMUL, std::int32_t, f::FIXMUL(in.a[i], in.b[i]));
    PQ7_BOTH_FORMS(FRACMUL, std::int32_t, f::FRACMUL(in.a[i], in.b[i]));
    PQ7_BOTH_FORMS(FIXRATIO, std::int32_t, f::FIXRATIO(in.n16[i], in.d16[i]));
    PQ7_BOTH_FORMS(FIXDIV, std::int32_t, f::FIXDIV(in.fixDividend[i], in.divisor[i]));
    PQ7_BOTH_FORMS(FRACDIV, std::int32_t, f::FRACDIV(in.fracDividend[i], in.divisor[i]));
    PQ7_BOTH_FORMS(LONGSQRT, std::int32_t, f::LONGSQRT(static_cast<std::uint32_t>(in.a[i])));
    PQ7_BOTH_FORMS(FIXSQRT, std::int32_t, f::FIXSQRT(in.a[i]));
    PQ7_BOTH_FORMS(FRACSQRT, std::int32_t, f::FRACSQRT(in.a[i]));
    PQ7_BOTH_FORMS(LONGHYPOT, std::uint32_t, f::LONGHYPOT(in.a[i], in.b[i]));
    PQ7_BOTH_FORMS(SHORTHYPOT, std::int32_t, f::SHORTHYPOT(in.n16[i], in.d16[i]));
    PQ7_BOTH_FORMS(FRACSIN, std::int32_t, f::FRACSIN(in.a[i]));
    PQ7_BOTH_FORMS(FRACCOS, std::int32_t, f::FRACCOS(in.a[i]));
    PQ7_BOTH_FORMS(FIXATAN2, std::int32_t, f::FIXATAN2(in.a[i], in.b[i]));
    PQ7_BOTH_FORMS(LONG2X, fixmath::X, f::LONG2X(in.a[i]));
    PQ7_BOTH_FORMS(FIX2X, fixmath::X, f::FIX2X(in.a[i]));
    PQ7_BOTH_FORMS(FRAC2X, fixmath::X, f::FRAC2X(in.a[i]));
    PQ7_BOTH_FORMS(X2LONG, std::int32_t, f::X2LONG(in.reals[i]));
    PQ7_BOTH_FORMS(X2FIX, std::int32_t, f::X2FIX(in.reals[i]));
    PQ7_BOTH_FORMS(X2FRAC, std::int32_t, f::X2FRAC(in.reals[i]));
    PQ7_BOTH_FORMS(NUM2COMP, fixmath::Comp, f::NUM2COMP(in.reals[i]));
}

void RegisterReferences() {
    Add<std::int32_t>("ref/inline_mul16", [](std::size_t i) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(in.a[i]) * in.b[i]) >> 16);
    });
    Add<std::int32_t>("ref/inline_mul30", [](std::size_t i) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(in.a[i]) * in.b[i]) >> 30);
    });
    Add<std::int32_t>("ref/inline_div16", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.fixDividend[i]) * 65536 / in.divisor[i]);
    });
    Add<std::int32_t>("ref/inline_div30", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.fracDividend[i]) * 1073741824 / in.divisor[i]);
    });
    Add<std::int32_t>("ref/inline_ratio", [](std::size_t i) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(in.n16[i]) * 65536 / in.d16[i]);
    });
    Add<double>("ref/libm_sqrt", [](std::size_t i) { return std::sqrt(static_cast<double>(static_cast<std::uint32_t>(in.a[i]))); });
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

// Keeps each run's time per pass, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

void PrintRatios(const RatioReporter& r) {
    struct Row {
        const char* routine;
        const char* reference;
        double target;  // 0: no target
    };
    const Row rows[] = {
        {"FIXMUL", "ref/inline_mul16", 1.5},   {"FIXMUL", "ref/libfixmath_mul", 0},
        {"FRACMUL", "ref/inline_mul30", 1.5},  {"FIXDIV", "ref/inline_div16", 1.5},
        {"FIXDIV", "ref/libfixmath_div", 0},   {"FRACDIV", "ref/inline_div30", 1.5},
        {"FIXRATIO", "ref/inline_ratio", 1.5}, {"FRACSIN", "ref/libm_sin", 1.0},
        {"FRACSIN", "ref/libfixmath_sin", 0},  {"FRACCOS", "ref/libm_cos", 1.0},
        {"FRACCOS", "ref/libfixmath_cos", 0},  {"FIXATAN2", "ref/libm_atan2", 1.0},
        {"FIXATAN2", "ref/libfixmath_atan2", 0}, {"FIXSQRT", "ref/libm_sqrt", 10.0},
        {"FIXSQRT", "ref/libfixmath_sqrt", 0}, {"FRACSQRT", "ref/libm_sqrt", 10.0},
        {"LONGSQRT", "ref/libm_sqrt", 10.0},
    };
    std::printf("\nRatio of the 32-bit form to each reference (time per call):\n");
    for (const Row& row : rows) {
        const double t = r.Time(std::string(row.routine) + "/form32"), ref = r.Time(row.reference);
        if (t == 0 || ref == 0) continue;
        const double ratio = t / ref;
        std::printf("  %-10s / %-22s %6.2f", row.routine, row.reference, ratio);
        if (row.target > 0) std::printf("   target <= %.1f: %s", row.target, ratio <= row.target ? "met" : "MISSED");
        std::printf("\n");
    }
    std::printf("\nCost of the 16-bit form relative to the 32-bit form, and of the exported entry point:\n");
    const char* routines[] = {"FIX2FRAC", "FRAC2FIX", "LONGMUL", "FIXMUL", "FRACMUL", "FIXRATIO", "FIXDIV",
                              "FRACDIV", "LONGSQRT", "FIXSQRT", "FRACSQRT", "LONGHYPOT", "SHORTHYPOT",
                              "FRACSIN", "FRACCOS", "FIXATAN2", "LONG2X", "FIX2X", "FRAC2X", "X2LONG",
                              "X2FIX", "X2FRAC", "NUM2COMP"};
    for (const char* name : routines) {
        const double t32 = r.Time(std::string(name) + "/form32"), t16 = r.Time(std::string(name) + "/form16");
        const double te = r.Time(std::string(name) + "/export");
        if (t32 == 0 || t16 == 0) continue;
        std::printf("  %-10s form16/form32 %6.2f", name, t16 / t32);
        if (te > 0) std::printf("   export/form32 %6.2f", te / t32);
        std::printf("\n");
    }
    std::printf("\nExported entry point (with the cpuClass test) / out-of-line call of the 32-bit form:\n");
    for (const char* name : {"FIXMUL", "FRACMUL"}) {
        const double call = r.Time(std::string(name) + "/call"), exported = r.Time(std::string(name) + "/export");
        if (call > 0 && exported > 0) {
            std::printf("  %-10s export / call from a shared object %6.2f\n", name, exported / call);
        }
    }
    const double local = r.Time("FIXMUL/local call"), exported = r.Time("FIXMUL/export");
    if (local > 0 && exported > 0) {
        std::printf("  %-10s export / call within this program %6.2f\n", "FIXMUL", exported / local);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterRoutines();
    RegisterReferences();
    RegisterExports();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
