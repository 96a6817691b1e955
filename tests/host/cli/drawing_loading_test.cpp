// Which libraries a run of tintorama loads: the SVG importer's library and
// what it brings (pugixml, zlib, lib2geom) only when a drawing is read, as
// the dynamic loader itself reports it (LD_DEBUG=files names every object
// it maps, and those mapped by dlopen as "dynamically loaded").
// Not tested here: a missing or foreign importer library (the install
// test, tests/host/cli/install/, which can take it away), what the
// importer makes of a drawing (tests/host/svg/).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DrawingLoading, TheImporterIsLoadedOnlyWhenADrawingIsRead) {
    pq7test::ScratchDirectory scratch;
    const std::string examples = PQ7_EXAMPLES_DIR;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool loadsImporter;
    };
    const Case cases[] = {
        {"--version", {"--version"}, false},
        {"a document exported", {"export", examples + "/square.json", "-o", "SQUARE.EPS", "-y", "-q"}, false},
        {"a drawing imported", {"import", examples + "/drawing.svg", "-o", "drawing.json", "-q"}, true},
        {"a drawing exported", {"export", examples + "/drawing.svg", "-o", "DRAWING.EPS", "-y", "-q"}, true},
    };
    const char* const importerLibraries[] = {"pq7svgimport.so", "libpugixml", "libz.so", "lib2geom"};
    for (const Case& c : cases) {
        RunOptions options;
        options.directory = scratch.Path();
        options.environment = {"LD_DEBUG=files"};
        const ProgramRun run = RunProgram(TINTORAMA_PATH, c.args, options);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        // The loader's report is there at all: the program's own platform
        // library is always named.
        ASSERT_TRUE(Contains(run.err, "libpq7platform.so")) << c.what << ": " << run.err;
        for (const char* library : importerLibraries) {
            EXPECT_EQ(Contains(run.err, library), c.loadsImporter) << c.what << ", " << library;
        }
        if (c.loadsImporter) {
            EXPECT_TRUE(Contains(run.err, "pq7svgimport.so [0];  dynamically loaded by")) << c.what;
        }
    }
}

}  // namespace
