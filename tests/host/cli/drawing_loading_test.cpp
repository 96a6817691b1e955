// Which libraries a run of tintorama loads, as the dynamic loader itself
// reports it (LD_DEBUG=files names every object it maps, and those mapped
// by dlopen as "dynamically loaded"): the SVG importer's library and what
// it brings (pugixml, zlib, lib2geom, and the shared C++ library where the
// program and its own libraries carry theirs) only when a drawing is read; the
// export module once, and no other file of the plug-in directory after it;
// and how the loader finds the program's libraries (LD_DEBUG=libs): the
// platform library at its place, the others in the system's cache, none
// along a search path.
// Not tested here: a missing or foreign importer library (the install
// test, tests/host/cli/install/, which can take it away), what the
// importer makes of a drawing (tests/host/svg/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::Contains;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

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
        EXPECT_EQ(Contains(run.err, "libstdc++.so"), c.loadsImporter || PQ7_CXX_LIBRARY_INSIDE == 0) << c.what;
        if (c.loadsImporter) {
            EXPECT_TRUE(Contains(run.err, "pq7svgimport.so [0];  dynamically loaded by")) << c.what;
        }
    }
}

TEST(DrawingLoading, NoLibraryIsLookedForAlongASearchPath) {
    pq7test::ScratchDirectory scratch;
    const std::string examples = PQ7_EXAMPLES_DIR;
    const std::vector<std::string> runs[] = {
        {"--version"},
        {"export", examples + "/square.json", "-o", "SQUARE.EPS", "-y", "-q"},
    };
    for (const std::vector<std::string>& args : runs) {
        RunOptions options;
        options.directory = scratch.Path();
        options.environment = {"LD_DEBUG=libs"};
        const ProgramRun run = RunProgram(TINTORAMA_PATH, args, options);
        ASSERT_EQ(run.status, 0) << args[0] << ": " << run.err;
        // The report is there: the system's libraries are found in its cache.
        ASSERT_TRUE(Contains(run.err, "find library=libc.so.6")) << args[0] << ": " << run.err;
        // A search path is tried folder by folder, each with its variants.
        EXPECT_FALSE(Contains(run.err, "RUNPATH from file")) << args[0] << ": " << run.err;
        EXPECT_FALSE(Contains(run.err, "RPATH from file")) << args[0] << ": " << run.err;
        // The platform library is opened where it is, not looked for.
        EXPECT_FALSE(Contains(run.err, "find library=libpq7platform.so")) << args[0] << ": " << run.err;
    }
}

TEST(DrawingLoading, TheFirstModuleByNameIsLoadedOnceAndNoFileAfterIt) {
    // A file that is no module comes first, then two copies of the module.
    namespace fs = std::filesystem;
    pq7test::ScratchDirectory scratch;
    const fs::path plugins = fs::path(scratch.Path()) / "plugins";
    fs::create_directory(plugins);
    std::ofstream(plugins / "a.so") << "no shared object";
    fs::copy_file(fs::path(PQ7_PLUGIN_DIR) / "pathsq7.so", plugins / "m.so");
    fs::copy_file(fs::path(PQ7_PLUGIN_DIR) / "pathsq7.so", plugins / "z.so");
    RunOptions options;
    options.directory = scratch.Path();
    options.environment = {"LD_DEBUG=files"};
    const ProgramRun version = RunProgram(TINTORAMA_PATH, {"--version", "--plugins", plugins.string()}, options);
    ASSERT_EQ(version.status, 0) << version.err;
    EXPECT_TRUE(Contains(version.out, "        " + (plugins / "m.so").string() + "\n")) << version.out;
    EXPECT_EQ(Count(version.err, "file=" + (plugins / "m.so").string() + " [0];  dynamically loaded"), 1u)
        << version.err;
    EXPECT_FALSE(Contains(version.err, (plugins / "z.so").string())) << version.err;
    // An export loads its module the same way.
    const ProgramRun exported = RunProgram(
        TINTORAMA_PATH,
        {"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json", "-o", "SQUARE.EPS", "-y", "-q", "--plugins",
         plugins.string()},
        options);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(Count(exported.err, "file=" + (plugins / "m.so").string() + " [0];  dynamically loaded"), 1u);
    EXPECT_FALSE(Contains(exported.err, (plugins / "z.so").string()));
}

}  // namespace
