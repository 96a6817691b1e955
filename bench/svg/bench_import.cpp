// The importer, in the process and as the command users run.
//
// In the process: the import of a generated drawing of 2000 elements
// (paths of lines, cubics, quadratics and arcs, circles and rounded
// rectangles, in groups with transforms) and of a drawing of one path of
// 5 MB of path data, the writing and the checking of the latter's
// document, beside pugixml reading the same XML alone (the floor any
// importer on it has) and the JSON reader reading the document the import
// writes (what a user of a saved document pays).
//
// As commands, each a process of its own, timed by its CPU time (user and
// system, from wait4) and its wall time: `tintorama import` of the 5 MB
// drawing, and a Python parse of the same file with svgelements where
// /usr/bin/python3 has it (the whole process, and the parse alone as the
// script times it). Medians of repetitions in random order, with their
// spread; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "bench/support/median_reporter.h"
#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/svg/import.h"
#include "tests/support/files.h"

namespace {

constexpr int REPETITIONS = 9;

std::uint32_t NextRandom(std::uint32_t* state, std::uint32_t range) {
    *state = *state * 1103515245u + 12345u;
    return (*state >> 8) % range;
}

std::string GeneratedDrawing(int elements) {
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 500 500'>";
    std::uint32_t state = 12345;
    auto next = [&state](int range) { return static_cast<int>(NextRandom(&state, static_cast<std::uint32_t>(range))); };
    for (int i = 0; i < elements; ++i) {
        int x = next(450), y = next(450);
        std::string place = std::to_string(x) + " " + std::to_string(y);
        if (i % 10 == 0) text += "<g transform='rotate(" + std::to_string(next(360)) + " " + place + ")'>";
        switch (i % 4) {
        case 0:
            text += "<path d='M" + place + "l20 0c5 5 5 15 0 20q-10 5-20 0a8 6 30 0 1-8-10z'/>";
            break;
        case 1:
            text += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) + "' r='" +
                    std::to_string(2 + next(20)) + "'/>";
            break;
        case 2:
            text += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='30' height='20' rx='4'/>";
            break;
        default:
            text += "<path d='M" + place + "h10v10h-10zm2 2v6h6v-6zM" + place + "s10-10 20 0 10 10 20 0t20 0'/>";
            break;
        }
        if (i % 10 == 9) text += "</g>";
    }
    return text + "</svg>";
}

// One path of relative lines and cubics with numbers of three decimals,
// bytes long, a new subpath every 2000 segments: the shape of a map's
// coastlines or a traced outline.
std::string SinglePathDrawing(std::size_t bytes) {
    std::string d = "M1000.5 1000.25";
    std::uint32_t state = 777;
    auto number = [&state]() {
        const int thousandths = static_cast<int>(NextRandom(&state, 10001)) - 5000;
        std::string text = thousandths < 0 ? "-" : "";
        const int magnitude = thousandths < 0 ? -thousandths : thousandths;
        text += std::to_string(magnitude / 1000);
        if (magnitude % 1000 != 0) {
            char fraction[8];
            std::snprintf(fraction, sizeof fraction, ".%03d", magnitude % 1000);
            std::string digits = fraction;
            while (digits.back() == '0') digits.pop_back();
            text += digits;
        }
        return text;
    };
    for (int segment = 1; d.size() < bytes; ++segment) {
        if (segment % 2000 == 0) d += " m" + number() + " " + number();
        if (NextRandom(&state, 2) == 0) {
            d += " l" + number() + " " + number();
        } else {
            d += " c" + number() + " " + number() + " " + number() + " " + number() + " " + number() + " " + number();
        }
    }
    return "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000'><path id='one' d='" + d +
           "'/></svg>\n";
}

const std::string& Drawing() {
    static const std::string drawing = GeneratedDrawing(2000);
    return drawing;
}

const std::string& SinglePath() {
    static const std::string drawing = SinglePathDrawing(5 << 20);
    return drawing;
}

host::svg::ImportOptions Options() {
    host::svg::ImportOptions options;
    options.name = "bench.svg";
    return options;
}

const host::DocumentDescription& SinglePathDocument() {
    static const host::DocumentDescription document = [] {
        host::svg::ImportResult result;
        std::string error;
        host::svg::ImportSvg(SinglePath(), Options(), &result, &error);
        return result.document;
    }();
    return document;
}

void XmlOnly(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(Drawing().data(), Drawing().size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Drawing().size()));
}

void Import(benchmark::State& state, const std::string& drawing) {
    for (auto _ : state) {
        host::svg::ImportResult result;
        std::string error;
        if (!host::svg::ImportSvg(drawing, Options(), &result, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(result.document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing.size()));
}

void ImportDrawing(benchmark::State& state) { Import(state, Drawing()); }
void ImportSinglePath(benchmark::State& state) { Import(state, SinglePath()); }

void WriteSinglePathDocument(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string json = host::WriteDocumentJson(SinglePathDocument());
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void CheckSinglePathDocument(benchmark::State& state) {
    for (auto _ : state) {
        host::Document built;
        std::string error;
        if (!host::BuildDocument(SinglePathDocument(), &built, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(built.paths.data());
    }
}

void ReadImportedDocument(benchmark::State& state) {
    host::svg::ImportResult result;
    std::string error;
    host::svg::ImportSvg(Drawing(), Options(), &result, &error);
    const std::string json = host::WriteDocumentJson(result.document);
    for (auto _ : state) {
        host::DocumentDescription description;
        benchmark::DoNotOptimize(host::ParseDocumentJson(json, &description, &error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

// The drawings the commands read, written once into a scratch folder that
// goes at the end.
std::string SinglePathFile() {
    static const pq7test::ScratchDirectory scratch;
    static const std::string path = [] {
        std::string file = scratch.PosixName("single.svg");
        std::ofstream(file, std::ios::binary) << SinglePath();
        return file;
    }();
    return path;
}

struct ChildRun {
    bool ok = false;
    double cpuSeconds = 0;   // user and system
    double wallSeconds = 0;
    std::string out;         // its standard output
};

// Runs the program with its standard output read back and its standard
// error thrown away.
ChildRun RunChild(const std::vector<std::string>& args) {
    ChildRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null != nullptr) dup2(fileno(null), STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char piece[1 << 16];
    for (ssize_t n; (n = read(pipeFds[0], piece, sizeof piece)) > 0;) run.out.append(piece, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A whole command timed by its CPU time (the manual time), its wall time a
// counter beside it.
void TimeCommand(benchmark::State& state, const std::vector<std::string>& args) {
    double wall = 0;
    for (auto _ : state) {
        ChildRun run = RunChild(args);
        if (!run.ok) {
            state.SkipWithError(("failed: " + args.front()).c_str());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        wall += run.wallSeconds;
    }
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000 / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SinglePath().size()));
}

// The document on standard output, a pipe this process reads.
void CommandImportSinglePath(benchmark::State& state) {
    TimeCommand(state, {TINTORAMA_PATH, "import", SinglePathFile(), "--output", "-"});
}

// Another build of the command, named by PQ7_BENCH_BASELINE (an older
// tintorama, for a before and after), on the same pipe.
void BaselineCommandImportSinglePath(benchmark::State& state) {
    TimeCommand(state, {std::getenv("PQ7_BENCH_BASELINE"), "import", SinglePathFile(), "--output", "-"});
}

// The document saved to a file beside the drawing, as the command saves:
// written, flushed to the disk, renamed into place.
void CommandImportSinglePathToFile(benchmark::State& state) {
    const std::string document = SinglePathFile() + ".json";
    TimeCommand(state, {TINTORAMA_PATH, "import", SinglePathFile(), "--output", document});
    std::remove(document.c_str());
}

// svgelements reads the file and the script walks every segment of every
// path, so that nothing is left unparsed.
const char PYTHON_PARSE[] =
    "import sys, time\n"
    "import svgelements\n"
    "start = time.process_time()\n"
    "drawing = svgelements.SVG.parse(sys.argv[1])\n"
    "segments = sum(len(list(e.segments())) for e in drawing.elements() if isinstance(e, svgelements.Path))\n"
    "print(time.process_time() - start, segments)\n";

void PythonParseSinglePath(benchmark::State& state) {
    TimeCommand(state, {PQ7_PYTHON, "-c", PYTHON_PARSE, SinglePathFile()});
}

// The parse alone, as the script times it: no interpreter start-up.
void PythonParseAloneSinglePath(benchmark::State& state) {
    for (auto _ : state) {
        ChildRun run = RunChild({PQ7_PYTHON, "-c", PYTHON_PARSE, SinglePathFile()});
        double seconds = run.ok ? std::atof(run.out.c_str()) : 0;
        if (!(seconds > 0)) {
            state.SkipWithError("the Python parse failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SinglePath().size()));
}

bool PythonHasSvgelements() {
    ChildRun run = RunChild({PQ7_PYTHON, "-c", "import svgelements"});
    return run.ok;
}

}  // namespace

int main(int argc, char** argv) {
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> inProcess[] = {
        {"XmlOnly", XmlOnly},
        {"ImportDrawing", ImportDrawing},
        {"ReadImportedDocument", ReadImportedDocument},
        {"ImportSinglePath", ImportSinglePath},
        {"WriteSinglePathDocument", WriteSinglePathDocument},
        {"CheckSinglePathDocument", CheckSinglePathDocument}};
    for (const auto& [name, function] : inProcess) benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CommandImportSinglePath", CommandImportSinglePath)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CommandImportSinglePathToFile", CommandImportSinglePathToFile)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    const bool baseline = std::getenv("PQ7_BENCH_BASELINE") != nullptr;
    if (baseline) {
        benchmark::RegisterBenchmark("BaselineCommandImportSinglePath", BaselineCommandImportSinglePath)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    const bool python = PythonHasSvgelements();
    if (python) {
        benchmark::RegisterBenchmark("PythonParseSinglePath", PythonParseSinglePath)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PythonParseAloneSinglePath", PythonParseAloneSinglePath)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return pq7bench::RunWithMedians(argc, argv, REPETITIONS, [&](const pq7bench::MedianReporter& medians) {
        const double megabytes = static_cast<double>(SinglePath().size()) / 1e6;
        std::printf("\nThe %.1f MB one-path drawing (medians of %d, CPU time; spread: extremes against extremes):\n",
                    megabytes, REPETITIONS);
        for (const char* name : {"CommandImportSinglePath", "CommandImportSinglePathToFile"}) {
            const double median = medians.WallMedian(name);
            if (median <= 0) continue;
            std::printf("  tintorama import, the whole command (%s): %.1f MB/s of drawing (%.1f to %.1f)\n",
                        std::string(name) == "CommandImportSinglePath" ? "to a pipe" : "to a file",
                        megabytes / (median / 1e3), megabytes / (medians.WallLargest(name) / 1e3),
                        megabytes / (medians.WallSmallest(name) / 1e3));
        }
        if (baseline) {
            std::printf("  %s / tintorama import: %s\n", std::getenv("PQ7_BENCH_BASELINE"),
                        medians.WallRatio("BaselineCommandImportSinglePath", "CommandImportSinglePath").c_str());
        }
        if (python) {
            std::printf("  Python svgelements, whole process / tintorama import: %s\n",
                        medians.WallRatio("PythonParseSinglePath", "CommandImportSinglePath").c_str());
            std::printf("  Python svgelements, parse alone / tintorama import:   %s\n",
                        medians.WallRatio("PythonParseAloneSinglePath", "CommandImportSinglePath").c_str());
        } else {
            std::printf("  (no Python with svgelements: %s cannot import it)\n", PQ7_PYTHON);
        }
    });
}
