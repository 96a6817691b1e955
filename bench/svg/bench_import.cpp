// The importer on a generated drawing of 2000 elements (paths of lines,
// cubics, quadratics and arcs, circles and rounded rectangles, in groups
// with transforms), beside two baselines: pugixml reading the same XML
// alone (the floor any importer on it has) and the JSON reader reading the
// document the import writes (what a user of a saved document pays).
// Run with --benchmark_repetitions=10 --benchmark_enable_random_interleaving
// for medians and their spread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "host/document_json.h"
#include "host/svg/import.h"

namespace {

std::string GeneratedDrawing(int elements) {
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 500 500'>";
    std::uint32_t state = 12345;
    auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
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

const std::string& Drawing() {
    static const std::string drawing = GeneratedDrawing(2000);
    return drawing;
}

void XmlOnly(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(Drawing().data(), Drawing().size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Drawing().size()));
}

void ImportDrawing(benchmark::State& state) {
    host::svg::ImportOptions options;
    options.name = "bench.svg";
    for (auto _ : state) {
        host::svg::ImportResult result;
        std::string error;
        if (!host::svg::ImportSvg(Drawing(), options, &result, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(result.document.paths.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Drawing().size()));
}

void ReadImportedDocument(benchmark::State& state) {
    host::svg::ImportOptions options;
    options.name = "bench.svg";
    host::svg::ImportResult result;
    std::string error;
    host::svg::ImportSvg(Drawing(), options, &result, &error);
    const std::string json = host::WriteDocumentJson(result.document);
    for (auto _ : state) {
        host::DocumentDescription description;
        benchmark::DoNotOptimize(host::ParseDocumentJson(json, &description, &error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

}  // namespace

BENCHMARK(XmlOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadImportedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
