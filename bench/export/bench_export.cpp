// The export's speed and memory, measured in one run beside its baselines,
// each repeated in random order and compared by the medians of CPU time and
// of wall time, with their spread:
//   Export         the start selector through the stand-in host and the built
//                  module (ENTRYPOINT1), the dialog answered by a script; it
//                  saves its file durably (work file synced, renamed into
//                  place, the folder synced);
//   SnprintfWriter the same lines from the same records, each number made
//                  by one snprintf straight into its line, written through
//                  stdio;
//   ToCharsWriter  the same, each number's digits made by std::to_chars;
//   TunedWriter    the writer a careful engineer would write for speed: the
//                  integer part by std::to_chars, the fraction from a table
//                  of the 10000 trimmed four-digit texts, whole lines built
//                  in a 256 KiB buffer handed to write();
//   PlainWrite     the bytes of the exported file written to a fresh file in
//                  the same directory (as the export writes its work file),
//                  in 64 KiB writes.
// Every baseline also runs Synced (SnprintfWriter/synced, ...): it writes a
// work file and settles it as the export settles its own, so that the
// export is compared with writers doing the same durable save. CPU time
// hides the time spent waiting for the disk; the wall-time ratios show it.
// CPU time is the whole process's, so that work on any other thread counts.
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

#include <array>
#include <charconv>

#include "entry/host_records.h"
#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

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
    std::vector<pq7test::SourcePath> paths;
    host::Document document;
    std::size_t knots = 0;
    std::unique_ptr<pq7test::ScratchDirectory> directory;
    host::Host host;
    std::string exported;  // the module's output, for the baselines
};

Fixture& Shared() {
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        f->paths = pq7test::GeneratedPaths(PATHS, RECORDS_PER_PATH, SEED);
        f->document = pq7test::GeneratedDocument(f->paths);
        for (const auto& path : f->paths) {
            for (const auto& subpath : path) f->knots += subpath.knots.size();
        }
        f->directory = std::make_unique<pq7test::ScratchDirectory>();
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
    pq7test::ScriptedDriver driver;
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
        f.exported = pq7test::ReadFile(f.directory->PosixName("BENCH.EPS"));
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

// The four fraction digits of every value 0 to 9999 as the export writes
// them: a point and the digits with trailing zeros dropped, nothing for 0.
struct FractionTexts {
    std::array<std::array<char, 5>, 10000> text{};
    std::array<std::uint8_t, 10000> length{};
    FractionTexts() {
        for (int f = 0; f < 10000; ++f) {
            char digits[5] = {'.', static_cast<char>('0' + f / 1000), static_cast<char>('0' + f / 100 % 10),
                              static_cast<char>('0' + f / 10 % 10), static_cast<char>('0' + f % 10)};
            int n = 5;
            while (n > 1 && digits[n - 1] == '0') --n;
            if (n == 1) n = 0;
            std::memcpy(text[static_cast<std::size_t>(f)].data(), digits, 5);
            length[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(n);
        }
    }
};
const FractionTexts kFractions;

// The same number by std::to_chars for the integer part and the table for
// the fraction: always copies five bytes, then advances by the text's length.
char* PutNumberTuned(char* out, std::size_t room, Fix value) {
    bool negative = false;
    const long t = ScaledTenThousandths(value, &negative);
    char* at = out;
    *at = '-';
    at += negative;
    at = std::to_chars(at, out + room, t / 10000).ptr;
    const auto fraction = static_cast<std::size_t>(t % 10000);
    std::memcpy(at, kFractions.text[fraction].data(), 5);
    at += kFractions.length[fraction];
    *at = ' ';
    return at + 1;
}

using PutNumber = char* (*)(char*, std::size_t, Fix);

struct Mapped {
    Fix x;
    Fix y;
    bool operator==(const Mapped&) const = default;
};

Mapped Map(pq7test::SourcePoint p, Fix width, Fix height) {
    const std::int64_t x = static_cast<std::int64_t>(p.h) * (width >> 8);
    const std::int64_t y = (0x01000000LL - p.v) * (height >> 8);
    return {static_cast<Fix>(x / 65536), static_cast<Fix>(y / 65536)};
}

// Where a baseline's lines go: through stdio (the plain way), or gathered
// in a 256 KiB buffer and handed to write() whole (the tuned way).
class LineSink {
public:
    LineSink(const std::string& file, bool buffered) : buffered_(buffered) {
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!buffered_ && fd_ >= 0) stream_ = ::fdopen(fd_, "wb");
        if (buffered_) buffer_.resize(BUFFER_SIZE);
    }
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;
    ~LineSink() { Close(); }

    void Put(const char* bytes, std::size_t n) {
        if (!buffered_) {
            failed_ |= std::fwrite(bytes, 1, n, stream_) != n;
            return;
        }
        if (used_ + n > buffer_.size()) Flush();
        std::memcpy(buffer_.data() + used_, bytes, n);
        used_ += n;
    }
    void Printf(const char* format, auto... values) {
        char line[256];
        const int n = std::snprintf(line, sizeof line, format, values...);
        Put(line, static_cast<std::size_t>(n));
    }
    // Everything written and, with sync, on the disk; false on any failure.
    bool Close(bool sync = false) {
        if (fd_ < 0) return false;
        if (buffered_) {
            Flush();
        } else {
            failed_ |= std::fflush(stream_) != 0;
        }
        if (sync) failed_ |= ::fsync(fd_) != 0;
        if (stream_ != nullptr) {
            failed_ |= std::fclose(stream_) != 0;
        } else {
            failed_ |= ::close(fd_) != 0;
        }
        fd_ = -1;
        stream_ = nullptr;
        return !failed_;
    }

private:
    static constexpr std::size_t BUFFER_SIZE = 256 * 1024;
    void Flush() {
        for (std::size_t at = 0; at < used_;) {
            const ssize_t n = ::write(fd_, buffer_.data() + at, used_ - at);
            if (n <= 0) {
                failed_ = true;
                break;
            }
            at += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

    bool buffered_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

void PutSegment(LineSink& out, PutNumber put, const pq7test::SourceKnot& a, const pq7test::SourceKnot& b,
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
    out.Put(line, static_cast<std::size_t>(at - line));
}

// The header, paths and trailer of the same document, numbers by put.
void WriteDocument(const Fixture& f, PutNumber put, LineSink& out, const std::string& title) {
    const Fix width = 1000 * 65536;
    const Fix height = 800 * 65536;
    const char* const before[] = {"%!PS-Zorvi-2.0 EPSF-1.2",
                                  "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1"};
    for (const char* line : before) out.Printf("%s\r\n", line);
    out.Printf("%%%%Title: (%s)\r\n", title.c_str());
    out.Printf("%%%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\r\n");
    out.Printf("%%%%ColorUsage: Black&White\r\n");
    out.Printf("%%%%BoundingBox: 0 0 %d %d\r\n", width >> 16, height >> 16);
    out.Printf("%%VQ3_Cropmarks: 0 0 %d %d\r\n", width >> 16, height >> 16);
    const char* const after[] = {"%%DocumentPreview: None", "%%EndComments", "%%EndProlog",
                                 "%%BeginSetup", "Zorvi_Vectorsmith_1.1 begin", "n",
                                 "%%EndSetup", "0.0 0.0 0.0 1.0 k",
                                 "0 i 0 J 0 j 1 w 4 M []0 d", "%%Note:"};
    for (const char* line : after) out.Printf("%s\r\n", line);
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
            out.Put(line, static_cast<std::size_t>(at - line));
            for (std::size_t j = 1; j < knots.size(); ++j) {
                PutSegment(out, put, knots[j - 1], knots[j], width, height);
            }
            if (subpath.closed) PutSegment(out, put, knots.back(), knots.front(), width, height);
            out.Put(subpath.closed ? "n\r\n" : "N\r\n", 3);
        }
    }
    out.Printf("%%%%Trailer\r\n%%%%EOF\r\n");
}

// What the export does to settle its work file once it is written and
// synced: renamed into its place, the folder synced.
bool Settle(const std::string& work, const std::string& file, const std::string& folder) {
    if (::rename(work.c_str(), file.c_str()) != 0) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced;
}

// How a baseline makes its file.
struct Baseline {
    PutNumber put;  // nullptr: the exported bytes copied as they are
    bool buffered;  // through a 256 KiB buffer and write(), not stdio
    bool synced;    // a work file, synced and settled as the export's
};

void RunBaseline(benchmark::State& state, Baseline how) {
    Fixture& f = Shared();
    if (f.exported.empty() && ExportOnce(f, "BENCH.EPS") == RESULT_OK) {
        f.exported = pq7test::ReadFile(f.directory->PosixName("BENCH.EPS"));
    }
    const std::string file = f.directory->PosixName("BASELINE.EPS");
    const std::string work = f.directory->PosixName("BASELINE.TMP");
    const std::string written = how.synced ? work : file;
    for (auto _ : state) {
        // A fresh file, as the export's work file is: the old one goes first.
        ::unlink(file.c_str());
        LineSink out(written, how.buffered);
        if (how.put != nullptr) {
            WriteDocument(f, how.put, out, "BENCH.EPS");
        } else {
            for (std::size_t at = 0; at < f.exported.size(); at += 65536) {
                out.Put(f.exported.data() + at, std::min<std::size_t>(65536, f.exported.size() - at));
            }
        }
        if (!out.Close(how.synced)) state.SkipWithError("the baseline's write failed");
        if (how.synced && !Settle(work, file, f.directory->PosixName(""))) {
            state.SkipWithError("the baseline's rename or folder sync failed");
        }
    }
    // Only a writer of the same bytes is a fair baseline.
    if (pq7test::ReadFile(file) != f.exported) {
        state.SkipWithError("the baseline's file differs from the export's");
        return;
    }
    state.counters["knots/s"] = benchmark::Counter(
        static_cast<double>(f.knots * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(
        static_cast<double>(f.exported.size() * state.iterations()), benchmark::Counter::kIsRate);
}

// The plain write copies the exported bytes in 64 KiB writes, unbuffered.
constexpr Baseline SNPRINTF{PutNumberSnprintf, false, false};
constexpr Baseline TO_CHARS{PutNumberToChars, false, false};
constexpr Baseline TUNED{PutNumberTuned, true, false};
constexpr Baseline PLAIN{nullptr, true, false};

constexpr Baseline Synced(Baseline how) {
    how.synced = true;
    return how;
}

// ---- Peak memory --------------------------------------------------------------

// In a process of its own (so that no memory freed by earlier runs is
// reused): builds a document of paths paths, then exports it, and prints
// the rise of the peak resident size during the export and the size of the
// path data, both in KiB.
int PeakChild(int paths) {
    pq7test::ScratchDirectory directory;
    host::Host host;
    std::string error;
    if (!host.Load(ModulePath(), &error)) return 1;
    host::Document document = pq7test::GeneratedDocument(
        pq7test::GeneratedPaths(paths, RECORDS_PER_PATH, SEED));
    std::size_t pathBytes = 0;
    for (const auto& path : document.paths) pathBytes += path.records->size();
    host.SetDocument(std::move(document));
    pq7test::ScriptedDriver driver;
    SetUserDriver(&driver);
    driver.Type(FILEDLG_EDT1, directory.DosName("PEAK.EPS"));
    driver.PressEnter();
    if (!pq7bench::ResetPeak()) return 1;
    const long before = pq7bench::StatusKiB("VmRSS");
    const std::int16_t result = host.Call(SEL_START);
    const long peak = pq7bench::StatusKiB("VmHWM");
    SetUserDriver(nullptr);
    if (result != RESULT_OK) return 1;
    std::printf("%ld %.1f\n", peak - before, static_cast<double>(pathBytes) / 1024.0);
    return 0;
}

void PeakMemory(benchmark::State& state) {
    double growth = 0;
    double pathKiB = 0;
    for (auto _ : state) {
        if (!pq7bench::FiguresFromChild("PQ7_PEAK_CHILD=" + std::to_string(state.range(0)), &growth, &pathKiB)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    state.counters["peak_growth_KiB"] = growth;
    state.counters["path_data_KiB"] = pathKiB;
}

}  // namespace

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, SnprintfWriter, SNPRINTF)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, ToCharsWriter, TO_CHARS)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, TunedWriter, TUNED)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, PlainWrite, PLAIN)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, SnprintfWriter/synced, Synced(SNPRINTF))->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, ToCharsWriter/synced, Synced(TO_CHARS))->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, TunedWriter/synced, Synced(TUNED))->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK_CAPTURE(RunBaseline, PlainWrite/synced, Synced(PLAIN))->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(0.5);
BENCHMARK(PeakMemory)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

static void PrintRatios(const pq7bench::MedianReporter& r) {
    // Each baseline's name as the reporter keeps it.
    const auto base = [](const char* name) { return std::string("RunBaseline/") + name; };
    std::printf("\nPer export, ratios of medians (spread from the extremes), CPU time | wall time:\n");
    const char* const writers[] = {"SnprintfWriter", "ToCharsWriter", "TunedWriter"};
    for (const char* writer : writers) {
        for (const char* variant : {"", "/synced"}) {
            const std::string name = std::string(writer) + variant;
            std::printf("  %-22s / Export  %s | %s\n", name.c_str(), r.Ratio(base(name.c_str()), "Export").c_str(),
                        r.WallRatio(base(name.c_str()), "Export").c_str());
        }
    }
    for (const char* variant : {"PlainWrite", "PlainWrite/synced"}) {
        std::printf("  Export / %-22s  %s | %s\n", variant, r.Ratio("Export", base(variant)).c_str(),
                    r.WallRatio("Export", base(variant)).c_str());
    }
    std::printf("  targets: SnprintfWriter / Export >= 10 (CPU); Export / PlainWrite <= 5 (CPU)\n");
}

// The exported bytes of the benchmark's document, copied to file.
static int SaveExport(const char* file) {
    Fixture& f = Shared();
    if (ExportOnce(f, "BENCH.EPS") != RESULT_OK) return 1;
    pq7test::WriteFile(file, pq7test::ReadFile(f.directory->PosixName("BENCH.EPS")));
    return 0;
}

int main(int argc, char** argv) {
    if (const char* paths = std::getenv("PQ7_PEAK_CHILD")) return PeakChild(std::atoi(paths));
    if (const char* file = std::getenv("PQ7_SAVE_EXPORT")) return SaveExport(file);
    return pq7bench::RunWithMedians(argc, argv, 9, PrintRatios);
}
