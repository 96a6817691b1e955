// The export's speed and memory, measured in one run beside three
// baselines, each repeated in random order and compared by the medians of
// CPU time, with their spread:
//   Export         the start selector through the stand-in host and the built
//                  module (ENTRYPOINT1), the dialog answered by a script;
//   SnprintfWriter the same lines from the same records, each number made
//                  by one snprintf straight into its line, written through
//                  stdio;
//   ToCharsWriter  the same, each number's digits made by std::to_chars;
//   PlainWrite     the bytes of the exported file written to a fresh file in
//                  the same directory (as the export writes its work file),
//                  in 64 KiB writes;
//   SyncedWrite    the same, then settled as the export settles its file:
//                  synced, renamed into its place, the folder synced.
// PQ7_BENCH_MODULE=FILE times another build of the module (a copy of
// pathsq7.so) against the same baselines, so that two builds can be run in
// turns and compared.
// With PQ7_SAVE_EXPORT=FILE the program exports the benchmark's document once,
// copies the exported bytes to FILE and stops, so that the output can be
// compared (or checksummed) across changes to the module.
// PeakMemory/N exports a document of N such paths in a fresh process and
// reports how far the peak resident size rose during the export, beside the
// size of the document's path data. The module allocates nothing, and the
// stand-in host hands over each path's own records without copying them,
// so the rise stays flat however many paths the document has.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <charconv>

#include "entry/host_records.h"
#include "support/median_reporter.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"

namespace {

constexpr int PATHS = 100;
constexpr int RECORDS_PER_PATH = 2520;
constexpr std::uint32_t SEED = 7919u;

// The module under test: the built one, or PQ7_BENCH_MODULE's.
const char* ModulePath() {
    const char* chosen = std::getenv("PQ7_BENCH_MODULE");
    return chosen != nullptr && *chosen != '\0' ? chosen : PQ7_MODULE_PATH;
}

struct Fixture {
    std::vector<exporttest::SourcePath> paths;
    host::Document document;
    std::size_t knots = 0;
    std::unique_ptr<exporttest::ScratchDirectory> directory;
    host::Host host;
    std::string exported;  // the module's output, for the baselines
};

Fixture& Shared() {
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        f->paths = exporttest::GeneratedPaths(PATHS, RECORDS_PER_PATH, SEED);
        f->document = exporttest::GeneratedDocument(f->paths);
        for (const auto& path : f->paths) {
            for (const auto& subpath : path) f->knots += subpath.knots.size();
        }
        f->directory = std::make_unique<exporttest::ScratchDirectory>();
        std::string error;
        if (!f->host.Load(ModulePath(), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        f->host.SetDocument(f->document);
        return f;
    }();
    return *fixture;
}

// One export of the host's document to name in the scratch directory.
std::int16_t ExportOnce(Fixture& f, const std::string& name) {
    std::remove(f.directory->PosixName(name).c_str());
    ScriptedDriver driver;
    SetUserDriver(&driver);
    driver.Type(FILEDLG_EDT1, f.directory->DosName(name));
    driver.PressEnter();
    const std::int16_t result = f.host.Call(SEL_START);
    SetUserDriver(nullptr);
    ClearEventLog();
    return result;
}

// User and system CPU time of this process so far, in seconds.
struct CpuSplit {
    double user = 0;
    double system = 0;
};
CpuSplit ProcessCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void Export(benchmark::State& state) {
    Fixture& f = Shared();
    std::size_t bytes = 0;
    CpuSplit spent;
    for (auto _ : state) {
        const CpuSplit before = ProcessCpu();
        if (ExportOnce(f, "BENCH.EPS") != RESULT_OK) {
            state.SkipWithError("the export failed");
            return;
        }
        const CpuSplit after = ProcessCpu();
        spent.user += after.user - before.user;
        spent.system += after.system - before.system;
        state.PauseTiming();
        f.exported = exporttest::ReadFile(f.directory->PosixName("BENCH.EPS"));
        bytes += f.exported.size();
        state.ResumeTiming();
    }
    state.counters["knots/s"] = benchmark::Counter(
        static_cast<double>(f.knots * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/s"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(f.exported.size()) / 1e6;
    // Where the CPU time goes: the module's own work is user time, the
    // system's writes, the sync and the rename are system time.
    const auto perExport = static_cast<double>(state.iterations()) / 1e3;
    state.counters["user_ms"] = spent.user / perExport;
    state.counters["system_ms"] = spent.system / perExport;
}

// ---- The snprintf writer ----------------------------------------------------

using Fix = std::int32_t;

// |value| x 10^4 / 65536 through the format's single-precision step.
long ScaledTenThousandths(Fix value, bool* negative) {
    *negative = value < 0;
    const std::uint32_t magnitude =
        *negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    double x = static_cast<double>(magnitude) / 65536.0;
    for (int j = 0; j < 4; ++j) x = 10.0 * x;
    return static_cast<long>(static_cast<float>(x));
}

// Drops the fraction's trailing zeros and then a bare point.
char* Trim(char* start, char* end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    (void)start;
    return end;
}

// The number as the export writes it (four decimals, trimmed) and a blank,
// at out by one snprintf; returns the end.
char* PutNumberSnprintf(char* out, std::size_t room, Fix value) {
    bool negative = false;
    const long t = ScaledTenThousandths(value, &negative);
    const int n = std::snprintf(out, room, "%s%ld.%04ld", negative ? "-" : "", t / 10000, t % 10000);
    char* end = Trim(out, out + n);
    *end = ' ';
    return end + 1;
}

// The same by std::to_chars: the integer part, then the four fraction
// digits (leading zeros put in front).
char* PutNumberToChars(char* out, std::size_t room, Fix value) {
    bool negative = false;
    const long t = ScaledTenThousandths(value, &negative);
    char* at = out;
    if (negative) *at++ = '-';
    at = std::to_chars(at, out + room, t / 10000).ptr;
    *at++ = '.';
    const long fraction = t % 10000;
    for (long limit = 1000; limit > 1 && fraction < limit; limit /= 10) *at++ = '0';
    at = std::to_chars(at, out + room, fraction).ptr;
    char* end = Trim(out, at);
    *end = ' ';
    return end + 1;
}

using PutNumber = char* (*)(char*, std::size_t, Fix);

struct Mapped {
    Fix x;
    Fix y;
    bool operator==(const Mapped&) const = default;
};

Mapped Map(exporttest::SourcePoint p, Fix width, Fix height) {
    const std::int64_t x = static_cast<std::int64_t>(p.h) * (width >> 8);
    const std::int64_t y = (0x01000000LL - p.v) * (height >> 8);
    return {static_cast<Fix>(x / 65536), static_cast<Fix>(y / 65536)};
}

void PutSegment(std::FILE* out, PutNumber put, const exporttest::SourceKnot& a, const exporttest::SourceKnot& b,
                Fix width, Fix height) {
    const Mapped p0 = Map(a.anchor, width, height);
    const Mapped p1 = Map(a.leaving, width, height);
    const Mapped p2 = Map(b.preceding, width, height);
    const Mapped p3 = Map(b.anchor, width, height);
    const bool first = !(p1 == p0);
    const bool second = !(p2 == p3);
    char line[200];
    char* at = line;
    const char* end = line + sizeof line;
    if (first) {
        at = put(at, static_cast<std::size_t>(end - at), p1.x);
        at = put(at, static_cast<std::size_t>(end - at), p1.y);
    }
    if (second) {
        at = put(at, static_cast<std::size_t>(end - at), p2.x);
        at = put(at, static_cast<std::size_t>(end - at), p2.y);
    }
    at = put(at, static_cast<std::size_t>(end - at), p3.x);
    at = put(at, static_cast<std::size_t>(end - at), p3.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!b.corner) op = static_cast<char>(op + 32);
    *at++ = op;
    *at++ = '\r';
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
}

// The header, paths and trailer of the same document, numbers by put.
void BaselineExport(const Fixture& f, PutNumber put, const std::string& file, const std::string& title) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const Fix width = 1000 * 65536;
    const Fix height = 800 * 65536;
    const char* const before[] = {"%!PS-Zorvi-2.0 EPSF-1.2",
                                  "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1"};
    for (const char* line : before) std::fprintf(out, "%s\r\n", line);
    std::fprintf(out, "%%%%Title: (%s)\r\n", title.c_str());
    std::fprintf(out, "%%%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\r\n");
    std::fprintf(out, "%%%%ColorUsage: Black&White\r\n");
    std::fprintf(out, "%%%%BoundingBox: 0 0 %d %d\r\n", width >> 16, height >> 16);
    std::fprintf(out, "%%VQ3_Cropmarks: 0 0 %d %d\r\n", width >> 16, height >> 16);
    const char* const after[] = {"%%DocumentPreview: None", "%%EndComments", "%%EndProlog",
                                 "%%BeginSetup", "Zorvi_Vectorsmith_1.1 begin", "n",
                                 "%%EndSetup", "0.0 0.0 0.0 1.0 k",
                                 "0 i 0 J 0 j 1 w 4 M []0 d", "%%Note:"};
    for (const char* line : after) std::fprintf(out, "%s\r\n", line);
    for (const auto& path : f.paths) {
        for (const auto& subpath : path) {
            const auto& knots = subpath.knots;
            const Mapped start = Map(knots[0].anchor, width, height);
            char line[64];
            char* at = put(line, sizeof line, start.x);
            at = put(at, static_cast<std::size_t>(line + sizeof line - at), start.y);
            *at++ = 'm';
            *at++ = '\r';
            *at++ = '\n';
            std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
            for (std::size_t j = 1; j < knots.size(); ++j) {
                PutSegment(out, put, knots[j - 1], knots[j], width, height);
            }
            if (subpath.closed) PutSegment(out, put, knots.back(), knots.front(), width, height);
            std::fputs(subpath.closed ? "n\r\n" : "N\r\n", out);
        }
    }
    std::fprintf(out, "%%%%Trailer\r\n%%%%EOF\r\n");
    std::fclose(out);
}

void BaselineWriter(benchmark::State& state, PutNumber put) {
    Fixture& f = Shared();
    if (f.exported.empty() && ExportOnce(f, "BENCH.EPS") == RESULT_OK) {
        f.exported = exporttest::ReadFile(f.directory->PosixName("BENCH.EPS"));
    }
    const std::string file = f.directory->PosixName("BASELINE.EPS");
    for (auto _ : state) BaselineExport(f, put, file, "BENCH.EPS");
    // Only a writer of the same bytes is a fair baseline.
    if (exporttest::ReadFile(file) != f.exported) {
        state.SkipWithError("the baseline's file differs from the export's");
        return;
    }
    state.counters["knots/s"] = benchmark::Counter(
        static_cast<double>(f.knots * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(
        static_cast<double>(f.exported.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void SnprintfWriter(benchmark::State& state) { BaselineWriter(state, PutNumberSnprintf); }
void ToCharsWriter(benchmark::State& state) { BaselineWriter(state, PutNumberToChars); }

// The exported bytes written to a fresh file in 64 KiB writes; with synced,
// also what the export does to settle its file: the data synced, the file
// renamed into its place, the folder synced.
void WriteFreshFile(benchmark::State& state, bool synced) {
    Fixture& f = Shared();
    if (f.exported.empty() && ExportOnce(f, "BENCH.EPS") == RESULT_OK) {
        f.exported = exporttest::ReadFile(f.directory->PosixName("BENCH.EPS"));
    }
    const std::string file = f.directory->PosixName(synced ? "SYNCED.EPS" : "PLAIN.EPS");
    const std::string work = f.directory->PosixName("SYNCED.TMP");
    const std::string written = synced ? work : file;
    for (auto _ : state) {
        // A fresh file, as the export's work file is: the old one goes first.
        ::unlink(file.c_str());
        const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        for (std::size_t at = 0; at < f.exported.size(); at += 65536) {
            const std::size_t n = std::min<std::size_t>(65536, f.exported.size() - at);
            if (::write(fd, f.exported.data() + at, n) != static_cast<ssize_t>(n)) {
                state.SkipWithError("write failed");
            }
        }
        if (synced && ::fsync(fd) != 0) state.SkipWithError("fsync failed");
        ::close(fd);
        if (synced) {
            if (::rename(work.c_str(), file.c_str()) != 0) state.SkipWithError("rename failed");
            const int folder = ::open(f.directory->PosixName("").c_str(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::fsync(folder) != 0) state.SkipWithError("folder sync failed");
            ::close(folder);
        }
    }
    state.counters["knots/s"] = benchmark::Counter(
        static_cast<double>(f.knots * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(
        static_cast<double>(f.exported.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void PlainWrite(benchmark::State& state) { WriteFreshFile(state, false); }
void SyncedWrite(benchmark::State& state) { WriteFreshFile(state, true); }

// ---- Peak memory --------------------------------------------------------------

// A field of /proc/self/status in KiB (VmHWM: the peak resident size).
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line[length] == ':') {
            return std::stol(line.substr(length + 1));
        }
    }
    return -1;
}

// Resets the peak resident size to the current one (Linux: clear_refs 5).
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear);
}

// In a process of its own (so that no memory freed by earlier runs is
// reused): builds a document of paths paths, then exports it, and prints
// the rise of the peak resident size during the export and the size of the
// path data, both in KiB.
int PeakChild(int paths) {
    exporttest::ScratchDirectory directory;
    host::Host host;
    std::string error;
    if (!host.Load(ModulePath(), &error)) return 1;
    host::Document document = exporttest::GeneratedDocument(
        exporttest::GeneratedPaths(paths, RECORDS_PER_PATH, SEED));
    std::size_t pathBytes = 0;
    for (const auto& path : document.paths) pathBytes += path.records->size();
    host.SetDocument(std::move(document));
    ScriptedDriver driver;
    SetUserDriver(&driver);
    driver.Type(FILEDLG_EDT1, directory.DosName("PEAK.EPS"));
    driver.PressEnter();
    if (!ResetPeak()) return 1;
    const long before = StatusKiB("VmRSS");
    const std::int16_t result = host.Call(SEL_START);
    const long peak = StatusKiB("VmHWM");
    SetUserDriver(nullptr);
    if (result != RESULT_OK) return 1;
    std::printf("%ld %.1f\n", peak - before, static_cast<double>(pathBytes) / 1024.0);
    return 0;
}

void PeakMemory(benchmark::State& state) {
    const std::string command =
        "PQ7_PEAK_CHILD=" + std::to_string(state.range(0)) + " /proc/" +
        std::to_string(getpid()) + "/exe";
    long growth = 0;
    double pathKiB = 0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        if (child == nullptr || std::fscanf(child, "%ld %lf", &growth, &pathKiB) != 2) {
            if (child != nullptr) pclose(child);
            state.SkipWithError("the measuring process failed");
            return;
        }
        pclose(child);
    }
    state.counters["peak_growth_KiB"] = static_cast<double>(growth);
    state.counters["path_data_KiB"] = pathKiB;
}

}  // namespace

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(SnprintfWriter)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(ToCharsWriter)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(SyncedWrite)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(PeakMemory)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

static void PrintRatios(const benchsupport::MedianReporter& r) {
    std::printf("\nCPU time per export, ratios of medians (spread from the extremes):\n");
    std::printf("  SnprintfWriter / Export  %s   target >= 10\n", r.Ratio("SnprintfWriter", "Export").c_str());
    std::printf("  ToCharsWriter  / Export  %s\n", r.Ratio("ToCharsWriter", "Export").c_str());
    std::printf("  Export / PlainWrite      %s   target <= 5\n", r.Ratio("Export", "PlainWrite").c_str());
    std::printf("  Export / SyncedWrite     %s\n", r.Ratio("Export", "SyncedWrite").c_str());
}


// The exported bytes of the benchmark's document, copied to file.
static int SaveExport(const char* file) {
    Fixture& f = Shared();
    if (ExportOnce(f, "BENCH.EPS") != RESULT_OK) return 1;
    exporttest::WriteFile(file, exporttest::ReadFile(f.directory->PosixName("BENCH.EPS")));
    return 0;
}

int main(int argc, char** argv) {
    if (const char* paths = std::getenv("PQ7_PEAK_CHILD")) return PeakChild(std::atoi(paths));
    if (const char* file = std::getenv("PQ7_SAVE_EXPORT")) return SaveExport(file);
    return benchsupport::RunWithMedians(argc, argv, 9, PrintRatios);
}
