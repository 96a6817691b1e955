// Reading a document of 100 paths of 2520 records (some 22 MB of JSON), in
// MB/s of its text, each figure the median of repetitions run in random
// order, with its spread:
//   CommandReading  what `tintorama export` runs to read its document
//                   (ReadDocumentInput): the first bytes looked at, then the
//                   file read, parsed and its records built as it arrives;
//   ReadDocument    the host's own call for a file (ReadDocumentFile), the
//                   same reader without the command's look at the start;
//   ReadInTurn      the same reader with the paths read in turn by one
//                   thread (the command reads a file of 4 MiB or more on
//                   several);
//   LeanOnDemand    what a lean program would do: the whole file loaded,
//                   simdjson's on-demand parser over it, each knot's points
//                   converted into its record (no comments, no checks
//                   beyond the parser's);
//   CheckingPass    the slower pass that names the place of a problem
//                   (the whole tree, then the records), on the same file;
//   NlohmannSax     nlohmann's SAX parser over the text with a handler that
//                   does nothing: what a reader on that interface could not
//                   beat;
//   SimdjsonDom     simdjson's own tree of the same file (load and parse);
//   PlainRead       the file read into memory, 1 MiB at a time.
// PeakMemory/N reads a document of N such paths as the command reads it, in
// a process of its own, and reports the rise of its peak resident size
// while reading, beside the size of the file.
//
// CPU times are the whole process's, every thread's. After the table: the
// ratios of the medians of CPU time and of wall time, with their spread
// (the ratio of the extremes either way).
//
// PQ7_WRITE_DOCUMENT=N:FILE writes a document of N paths to FILE and exits
// (for timing whole commands on it).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
#include "entry/host_records.h"
#include "host/cli/document_input.h"
#include "host/cli/drawing_input.h"
#include "host/document/document_build.h"
#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"
#include "tests/support/files.h"

namespace {

constexpr int PATHS = 100;
constexpr int RECORDS_PER_PATH = 2520;

std::string DocumentText(int paths) {
    host::GenerateOptions options;
    options.paths = paths;
    options.recordsPerPath = RECORDS_PER_PATH;
    options.seed = 7919;
    return host::WriteDocumentJson(host::GenerateDocument(options));
}

bool WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The benchmark's document, written once to a scratch file that goes at
// the end.
const std::string& DocumentFile() {
    static const pq7test::ScratchDirectory scratch;
    static const std::string file = [] {
        std::string name = scratch.PosixName("bench.json");
        if (!WriteText(name, DocumentText(PATHS))) std::exit(1);
        return name;
    }();
    return file;
}

std::size_t FileSize(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return static_cast<std::size_t>(in.tellg());
}

std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReadDocument(benchmark::State& state) {
    const std::string& file = DocumentFile();
    for (auto _ : state) {
        host::Document document;
        std::string error;
        if (!host::ReadDocumentFile(file, &document, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

void CommandReading(benchmark::State& state) {
    const std::string& file = DocumentFile();
    const tintorama::DrawingChoices drawing;
    std::ostringstream err;
    for (auto _ : state) {
        host::Document document;
        std::string error;
        if (!tintorama::ReadDocumentInput(file, drawing, nullptr, nullptr, &document, err, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

// The command's reader on the same file with its paths read in turn by
// one thread: what the threads of CommandReading are timed against.
void ReadInTurn(benchmark::State& state) {
    const std::string& file = DocumentFile();
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    host::PlacedText text;
    text.size = FileSize(file);
    text.threads = 1;
    text.readAt = [descriptor](std::uint64_t offset, char* at, std::size_t room) -> long {
        return static_cast<long>(pread(descriptor, at, room, static_cast<off_t>(offset)));
    };
    for (auto _ : state) {
        host::Document document;
        std::string refusal;
        if (host::StreamDocumentAt(text, &document, &refusal) != host::StreamOutcome::Read) {
            state.SkipWithError("the document was not read in turn");
            break;
        }
        benchmark::DoNotOptimize(document.paths.data());
    }
    close(descriptor);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

// ---- The lean reader ---------------------------------------------------------

namespace od = simdjson::ondemand;

void PutPoint(std::uint8_t* at, std::int32_t v, std::int32_t h) {
    host::PutRecordLong(at, v);
    host::PutRecordLong(at + 4, h);
}

// One knot into its record: its points by name, in and out defaulting to
// the anchor.
void LeanKnot(od::object knot, bool closed, std::int64_t rows, std::int64_t columns,
              std::vector<std::uint8_t>* records) {
    std::uint8_t record[host::PATH_RECORD_SIZE] = {};
    bool in = false;
    bool out = false;
    bool smooth = false;
    for (auto field : knot) {
        const std::string_view key = field.unescaped_key();
        od::value value = field.value();
        if (key == "smooth") {
            smooth = value.get_bool();
            continue;
        }
        double xy[2] = {0, 0};
        int i = 0;
        for (auto coordinate : value.get_array()) xy[i++ & 1] = coordinate.get_double();
        const unsigned offset = key == "anchor" ? PathRecordLayout::anchor
                                : key == "in"   ? PathRecordLayout::precedingControl
                                                : PathRecordLayout::leavingControl;
        in = in || key == "in";
        out = out || key == "out";
        PutPoint(record + offset, host::PixelsToPathCoord(xy[1], rows).value_or(0),
                 host::PixelsToPathCoord(xy[0], columns).value_or(0));
    }
    if (!in) std::memcpy(record + PathRecordLayout::precedingControl, record + PathRecordLayout::anchor, 8);
    if (!out) std::memcpy(record + PathRecordLayout::leavingControl, record + PathRecordLayout::anchor, 8);
    host::PutRecordWord(record + PathRecordLayout::recordType, host::KnotRecordType(closed, smooth));
    records->insert(records->end(), record, record + host::PATH_RECORD_SIZE);
}

bool LeanRead(const std::string& file, host::Document* document) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(file).get(text)) return false;
    od::parser parser;
    od::document root = parser.iterate(text);
    document->name = std::string_view(root["name"]);
    const auto rows = static_cast<std::int64_t>(root["rows"].get_int64());
    const auto columns = static_cast<std::int64_t>(root["columns"].get_int64());
    document->rows = static_cast<std::int16_t>(rows);
    document->columns = static_cast<std::int16_t>(columns);
    document->hResolution = document->vResolution = host::ResolutionToFix(root["resolution"].get_double()).value_or(0);
    for (auto pathValue : root["paths"]) {
        od::object path = pathValue.get_object();
        host::DocumentPath& target = document->paths.emplace_back();
        target.name = std::string_view(path["name"]);
        std::vector<std::uint8_t> records;
        records.reserve(host::PATH_MAX_BYTES);
        for (auto subpathValue : path["subpaths"]) {
            od::object subpath = subpathValue.get_object();
            const bool closed = subpath["closed"].get_bool();
            const std::size_t lengthAt = records.size();
            records.resize(lengthAt + host::PATH_RECORD_SIZE, 0);
            std::int16_t count = 0;
            for (auto knot : subpath["knots"]) {
                LeanKnot(knot.get_object(), closed, rows, columns, &records);
                ++count;
            }
            host::PutRecordWord(records.data() + lengthAt,
                                closed ? RECORD_CLOSED_LENGTH : RECORD_OPEN_LENGTH);
            host::PutRecordWord(records.data() + lengthAt + PathRecordLayout::knotCount, count);
        }
        target.records = std::move(records);
    }
    return true;
}

void LeanOnDemand(benchmark::State& state) {
    const std::string& file = DocumentFile();
    // Once, outside the timing: the lean reader builds the same records.
    host::Document lean;
    host::Document ours;
    std::string error;
    if (!LeanRead(file, &lean) || !host::ReadDocumentFile(file, &ours, &error) ||
        lean.paths.size() != ours.paths.size()) {
        state.SkipWithError("the lean reader does not read the document");
        return;
    }
    for (std::size_t i = 0; i < lean.paths.size(); ++i) {
        if (lean.paths[i].records != ours.paths[i].records) {
            state.SkipWithError("the lean reader builds other records");
            return;
        }
    }
    for (auto _ : state) {
        host::Document document;
        if (!LeanRead(file, &document)) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

void CheckingPass(benchmark::State& state) {
    const std::string& file = DocumentFile();
    for (auto _ : state) {
        const std::string text = ReadWhole(file);
        host::DocumentDescription description;
        host::Document document;
        std::string error;
        if (!host::ParseDocumentJson(text, &description, &error) ||
            !host::BuildDocument(description, &document, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

// Takes every event and keeps nothing.
struct NullHandler : nlohmann::json_sax<nlohmann::json> {
    std::size_t events = 0;
    bool null() override { return ++events != 0; }
    bool boolean(bool) override { return ++events != 0; }
    bool number_integer(number_integer_t) override { return ++events != 0; }
    bool number_unsigned(number_unsigned_t) override { return ++events != 0; }
    bool number_float(number_float_t, const string_t&) override { return ++events != 0; }
    bool string(string_t&) override { return ++events != 0; }
    bool binary(binary_t&) override { return ++events != 0; }
    bool start_object(std::size_t) override { return ++events != 0; }
    bool key(string_t&) override { return ++events != 0; }
    bool end_object() override { return ++events != 0; }
    bool start_array(std::size_t) override { return ++events != 0; }
    bool end_array() override { return ++events != 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void NlohmannSax(benchmark::State& state) {
    const std::string& file = DocumentFile();
    for (auto _ : state) {
        const std::string text = ReadWhole(file);
        NullHandler handler;
        if (!nlohmann::json::sax_parse(text, &handler, nlohmann::json::input_format_t::json, true, true)) {
            state.SkipWithError("not parsed");
            return;
        }
        benchmark::DoNotOptimize(handler.events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

void SimdjsonDom(benchmark::State& state) {
    const std::string& file = DocumentFile();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.load(file).get(root)) {
            state.SkipWithError("not parsed");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileSize(file)));
}

void PlainRead(benchmark::State& state) {
    const std::string& file = DocumentFile();
    const std::size_t size = FileSize(file);
    for (auto _ : state) {
        std::vector<char> text(size);
        const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t at = 0;
        while (at < size) {
            const ssize_t n = read(descriptor, text.data() + at, std::min<std::size_t>(size - at, 1 << 20));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        close(descriptor);
        if (at != size) {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// ---- Peak memory --------------------------------------------------------------

// In a process of its own: reads the document in file and prints the rise
// of the peak resident size while reading (from the size before it,
// clear_refs 5 resetting the peak) and the whole process's peak, in KiB.
int PeakChild(const char* file) {
    if (!pq7bench::ResetPeak()) return 1;
    const long before = pq7bench::StatusKiB("VmRSS");
    host::Document document;
    std::string error;
    std::ostringstream err;
    if (!tintorama::ReadDocumentInput(file, tintorama::DrawingChoices{}, nullptr, nullptr, &document, err, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const long peak = pq7bench::StatusKiB("VmHWM");
    std::printf("%ld %ld\n", peak - before, peak);
    return 0;
}

void PeakMemory(benchmark::State& state) {
    const pq7test::ScratchDirectory scratch;
    const std::string file = scratch.PosixName("peak.json");
    if (!WriteText(file, DocumentText(static_cast<int>(state.range(0))))) {
        state.SkipWithError("document not written");
        return;
    }
    double rise = 0;
    double peak = 0;
    for (auto _ : state) {
        if (!pq7bench::FiguresFromChild("PQ7_PEAK_DOCUMENT=" + file, &rise, &peak)) {
            state.SkipWithError("the measuring process failed");
            break;
        }
    }
    const double fileKiB = static_cast<double>(FileSize(file)) / 1024.0;
    state.counters["file_KiB"] = fileKiB;
    state.counters["rise_KiB"] = rise;
    state.counters["rise/file"] = rise / fileKiB;
    state.counters["process_peak_KiB"] = peak;
}

double Smallest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Largest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void Register() {
    for (auto* b : {benchmark::RegisterBenchmark("CommandReading", CommandReading),
                    benchmark::RegisterBenchmark("ReadDocument", ReadDocument),
                    benchmark::RegisterBenchmark("ReadInTurn", ReadInTurn),
                    benchmark::RegisterBenchmark("LeanOnDemand", LeanOnDemand),
                    benchmark::RegisterBenchmark("CheckingPass", CheckingPass),
                    benchmark::RegisterBenchmark("NlohmannSax", NlohmannSax),
                    benchmark::RegisterBenchmark("SimdjsonDom", SimdjsonDom),
                    benchmark::RegisterBenchmark("PlainRead", PlainRead)}) {
        // The CPU time of every thread of the process, not only the timing
        // one's: the command reads a large file's paths on several.
        b->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->MinTime(0.5)
            ->Repetitions(9)
            ->ComputeStatistics("min", Smallest)
            ->ComputeStatistics("max", Largest);
    }
    benchmark::RegisterBenchmark("PeakMemory", PeakMemory)
        ->Arg(10)->Arg(100)->Arg(300)->Arg(1000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* file = std::getenv("PQ7_PEAK_DOCUMENT")) return PeakChild(file);
    if (const char* request = std::getenv("PQ7_WRITE_DOCUMENT")) {
        const char* colon = std::strchr(request, ':');
        if (colon == nullptr) return 2;
        return WriteText(colon + 1, DocumentText(std::atoi(request))) ? 0 : 1;
    }
    Register();
    // Repetitions in random order, so that no benchmark always runs first
    // or after the same one; only the statistics are shown.
    return pq7bench::RunWithMedians(argc, argv, 9,
                                        [](const pq7bench::MedianReporter& r) {
        std::printf("CPU time, ratio of medians (spread):\n");
        std::printf("  CommandReading / LeanOnDemand  %s\n", r.Ratio("CommandReading", "LeanOnDemand").c_str());
        std::printf("  CommandReading / PlainRead     %s\n", r.Ratio("CommandReading", "PlainRead").c_str());
        std::printf("  CommandReading / ReadDocument  %s\n", r.Ratio("CommandReading", "ReadDocument").c_str());
        std::printf("  CheckingPass / CommandReading  %s\n", r.Ratio("CheckingPass", "CommandReading").c_str());
        std::printf("  CommandReading / ReadInTurn    %s\n", r.Ratio("CommandReading", "ReadInTurn").c_str());
        std::printf("Wall time, ratio of medians (spread):\n");
        std::printf("  CommandReading / ReadInTurn    %s\n", r.WallRatio("CommandReading", "ReadInTurn").c_str());
        std::printf("  CommandReading / LeanOnDemand  %s\n", r.WallRatio("CommandReading", "LeanOnDemand").c_str());
    });
}
