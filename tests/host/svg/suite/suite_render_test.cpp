// Another renderer's small test drawings, which we did not write, imported
// and exported with --strokes outline and compared as pictures with
// rsvg-convert's rendering at 512 x 512, filled by centres (as the stroke
// drawing tests do), each drawing on the document's page at the export's
// scale, twice: by geometry (rsvg-convert draws every shape the drawing
// draws at all as opaque, and no text: Opaque and geometry_only.css),
// which is what the import is held to, and as drawn. The drawings are fetched by tools/fetch-svg-suite.sh
// into the directory given as the first argument; every drawing under it
// is taken, but those about paint alone (their names say filters,
// gradients, patterns, text, blending) and those rsvg-convert cannot
// render itself, each counted with its reason. Printed: each drawing's
// figures, and for each way the mean, the median, how the figures spread,
// and the 30 worst with what the import said. Not tested here: colours, and
// whether each warning is the right one (the drawing tests do that on our
// own drawings).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/picture_compare.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunProgram;

std::string& SuiteDirectory() {
    static std::string directory;
    return directory;
}

constexpr int PICTURE_PIXELS = 512;
// Drawings measured side by side.
constexpr int WORKERS = 4;
// The 30 worst drawings are listed with what the import said about them.
constexpr std::size_t WORST_LISTED = 30;

// The drawing drawn opaque is written beside it under its name and this,
// which is not taken for a drawing of the suite.
constexpr const char* OPAQUE_SUFFIX = ".opaque";

// A part of a drawing's file name that marks it as about paint alone: what
// it shows is colours, not where shapes are.
struct PaintOnly {
    const char* part;
    const char* reason;
};

const PaintOnly PAINT_ONLY[] = {
    {"filter", "filters"},       {"pservers-", "gradients and patterns"},
    {"gradient", "gradients"},   {"pattern", "patterns"},
    {"text", "text"},            {"font", "text"},
    {"tspan", "text"},           {"tref", "text"},
    {"mix-blend", "blending"},   {"isolation", "blending"},
    {"light-source", "filters"}, {"blur", "filters"},
    {"drop-shadow", "filters"},
};

// A paint reason for the name, or nullptr when the drawing is measured.
const char* PaintOnlyReason(const std::string& name) {
    for (const PaintOnly& rule : PAINT_ONLY) {
        if (name.find(rule.part) != std::string::npos) return rule.reason;
    }
    return nullptr;
}

// The SVG files under folder, with their paths from it, sorted.
void SvgFilesUnder(const std::string& root, const std::string& relative, std::vector<std::string>* files) {
    DIR* dir = opendir((root + "/" + relative).c_str());
    if (dir == nullptr) return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        struct stat info {};
        if (stat((root + "/" + path).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            SvgFilesUnder(root, path, files);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0) {
            files->push_back(path);
        }
    }
    closedir(dir);
}

struct Measured {
    std::string file;
    std::string leftOut;  // not empty: why the drawing is not measured
    pq7test::Comparison geometry;  // against the reference drawn by geometry
    pq7test::Comparison drawn;     // against the reference as drawn
};

// Whether rsvg-convert renders the drawing by itself; its complaint if not.
bool RendererDraws(const std::string& svg, const std::string& scratch, std::string* complaint) {
    ProgramRun run = RunProgram(PQ7_RSVG_CONVERT, {"-w", "64", "-h", "64", "-o", scratch + "/probe.png", svg});
    if (run.status == 0) return true;
    *complaint = run.err.substr(0, run.err.find('\n'));
    return false;
}

// The drawing with every opacity between 0 and 1 made 1, as attributes,
// in style attributes and in style sheets (`opacity`, `fill-opacity`,
// `stroke-opacity`, and a number or a percentage): the drawing as the
// renderer would draw it if each shape it draws at all were opaque. An
// opacity of 0 (or less) stays: that shape is not drawn, and the import
// leaves it out too. Empty when nothing changes, or the file is
// compressed.
std::string Opaque(const std::string& text) {
    static const std::regex OPACITY(R"re((opacity\s*(?:=\s*["']|:)\s*)([-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?)(%?))re");
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f && static_cast<unsigned char>(text[1]) == 0x8b) {
        return "";
    }
    std::string out;
    bool changed = false;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), OPACITY), end; it != end; ++it) {
        const std::smatch& match = *it;
        double value = std::strtod(match[2].str().c_str(), nullptr) / (match[3].length() ? 100 : 1);
        if (!(value > 0 && value < 1)) continue;
        out.append(last, match[2].first);
        out += "1";
        last = match[3].second;
        changed = true;
    }
    if (!changed) return "";
    out.append(last, text.cend());
    return out;
}

void Measure(Measured* drawing, const std::string& scratch) {
    const std::string svg = SuiteDirectory() + "/" + drawing->file;
    std::string complaint;
    if (!RendererDraws(svg, scratch, &complaint)) {
        drawing->leftOut = "rsvg-convert cannot render it";
        return;
    }
    pq7test::PictureOptions picture;
    picture.size = PICTURE_PIXELS;
    picture.centreFill = true;
    picture.onDocumentPage = true;
    drawing->drawn = pq7test::CompareDrawingWithExport(svg, scratch, {"--strokes", "outline"}, picture);
    picture.rendererStylesheet = PQ7_GEOMETRY_STYLESHEET;
    // Beside the drawing, so that what it refers to by relative names is
    // found from there too.
    const std::string opaque = Opaque(pq7test::ReadFile(svg));
    if (!opaque.empty()) {
        picture.reference = svg + OPAQUE_SUFFIX;
        pq7test::WriteFile(picture.reference, opaque);
    }
    drawing->geometry = pq7test::CompareDrawingWithExport(svg, scratch, {"--strokes", "outline"}, picture);
}

// The first line of the import's warnings, shortened, for the worst list.
std::string FirstWarning(const std::string& warnings) {
    std::string line = warnings.substr(0, warnings.find('\n'));
    if (line.size() > 150) line = line.substr(0, 147) + "...";
    return line;
}

// Prints the mean, the median, the spread and the worst of one way of
// comparing; returns the mean.
double Summarise(const char* way, pq7test::Comparison Measured::*figure, std::vector<const Measured*> measured) {
    std::sort(measured.begin(), measured.end(),
              [figure](const Measured* a, const Measured* b) { return (a->*figure).iou < (b->*figure).iou; });
    const std::size_t n = measured.size();
    double sum = 0;
    for (const Measured* drawing : measured) sum += (drawing->*figure).iou;
    const double mean = sum / static_cast<double>(n);
    const double median =
        n % 2 ? (measured[n / 2]->*figure).iou : ((measured[n / 2 - 1]->*figure).iou + (measured[n / 2]->*figure).iou) / 2;
    std::printf("\n%s: mean %.4f, median %.4f, least %.4f\n", way, mean, median, (measured.front()->*figure).iou);
    // How many fall in each band, from the top: [0.995, 1], [0.99, 0.995), ...
    const double bounds[] = {0.995, 0.99, 0.97, 0.9, 0.8, 0.5, 0};
    std::size_t above = 0;
    for (double bound : bounds) {
        std::size_t count = 0;
        for (const Measured* drawing : measured) count += (drawing->*figure).iou >= bound;
        std::printf("  from %.3f: %4zu\n", bound, count - above);
        above = count;
    }
    std::printf("the %zu worst:\n", std::min(WORST_LISTED, n));
    for (std::size_t i = 0; i < std::min(WORST_LISTED, n); ++i) {
        const pq7test::Comparison& comparison = measured[i]->*figure;
        std::printf("  %.4f %-56s %s\n", comparison.iou, measured[i]->file.c_str(),
                    comparison.error.empty() ? FirstWarning(comparison.warnings).c_str()
                                             : comparison.error.substr(0, 150).c_str());
    }
    return mean;
}

TEST(SuiteRender, AnotherRenderersTestDrawingsComeThroughAsItDrawsThem) {
    std::vector<std::string> files;
    SvgFilesUnder(SuiteDirectory(), "", &files);
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 100u) << "no drawings under " << SuiteDirectory() << " (run tools/fetch-svg-suite.sh)";

    std::vector<Measured> drawings(files.size());
    std::map<std::string, int> leftOut;
    for (std::size_t i = 0; i < files.size(); ++i) {
        drawings[i].file = files[i];
        const std::string name = files[i].substr(files[i].rfind('/') + 1);
        if (const char* reason = PaintOnlyReason(name)) drawings[i].leftOut = std::string("about ") + reason;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&] {
            pq7test::ScratchDirectory scratch;
            for (std::size_t i = next++; i < drawings.size(); i = next++) {
                if (drawings[i].leftOut.empty()) Measure(&drawings[i], scratch.Path());
            }
        });
    }
    for (std::thread& worker : workers) worker.join();

    std::vector<const Measured*> measured;
    for (const Measured& drawing : drawings) {
        if (!drawing.leftOut.empty()) {
            ++leftOut[drawing.leftOut];
            continue;
        }
        // A drawing the import or export fails on counts as nothing drawn.
        EXPECT_EQ(drawing.geometry.error, "") << drawing.file;
        std::printf("%-64s %3d paths  intersection over union %.4f by geometry, %.4f as drawn\n",
                    drawing.file.c_str(), drawing.geometry.paths, drawing.geometry.iou, drawing.drawn.iou);
        measured.push_back(&drawing);
    }
    ASSERT_FALSE(measured.empty());
    std::printf("\n%zu drawings found, %zu measured, %zu left out:\n", drawings.size(), measured.size(),
                drawings.size() - measured.size());
    for (const auto& [reason, count] : leftOut) std::printf("  %4d %s\n", count, reason.c_str());
    Summarise("as drawn", &Measured::drawn, measured);
    const double mean = Summarise("by geometry", &Measured::geometry, measured);
    EXPECT_GE(mean, 0.97);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SUITE_DIRECTORY\n", argv[0]);
        return 2;
    }
    SuiteDirectory() = argv[1];
    return RUN_ALL_TESTS();
}
