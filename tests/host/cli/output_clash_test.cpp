// The files the documents of a batch would be saved to, and the pairs that
// would meet in one: by name, by case, through links.
// Not tested here: the batch refusing to start on a clash (export_batch_test).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cli/output_clash.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using namespace tintorama;

using pq7test::WriteFile;

// Writes each text to a file and asks for the document's name. No value means that none could be
// read, which is an answer and not an error.
TEST(OutputClash, TheDocumentsNameIsReadFromTheStartOfItsFile) {
    pq7test::ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    struct Case {
        const char* file;
        std::string text;
        std::optional<std::string> name;
    };
    // Only a string under "name" in the outermost object counts: late.json passes over the path's
    // "Path 1" to reach LATE.PSD, and nested.json, with nothing but the inner name, gives none. A
    // byte order mark and comments are skipped. The SVG files take their own file name; the three
    // bytes of packed.svgz are too few to unpack, so the answer cannot depend on its contents.
    const Case cases[] = {
        {"plain.json", R"({"name": "SQUARE.PSD", "rows": 1})", "SQUARE.PSD"},
        {"late.json", R"({"rows": 1, "paths": [{"name": "Path 1"}], "name": "LATE.PSD"})", "LATE.PSD"},
        {"comments.json", "\xEF\xBB\xBF// a note\n{ /* the name: */ \"name\": \"NOTED.PSD\" }", "NOTED.PSD"},
        {"nested.json", R"({"paths": [{"name": "Path 1"}]})", std::nullopt},
        {"number.json", R"({"name": 3})", std::nullopt},
        {"broken.json", "{ not json", std::nullopt},
        {"drawing.svg", "  <svg xmlns=\"http://www.w3.org/2000/svg\"/>", "drawing.svg"},
        {"packed.svgz", "\x1F\x8B\x08", "packed.svgz"},
    };
    for (const Case& c : cases) {
        // The file must carry the case's name, since for the SVG cases that name is the expected
        // answer.
        WriteFile(dir / c.file, c.text);
        EXPECT_EQ(DocumentNameOf((dir / c.file).string()), c.name) << c.file;
    }
    EXPECT_EQ(DocumentNameOf((dir / "missing.json").string()), std::nullopt);
}

TEST(OutputClash, TheProposedNameIsTheNameUpToItsFirstPointWithTheExtension) {
    EXPECT_EQ(ProposedFileName("SQUARE.PSD"), "SQUARE.eps");
    EXPECT_EQ(ProposedFileName("photo.v2.tif"), "photo.eps");
    // Without a point the whole name is kept and the extension added.
    EXPECT_EQ(ProposedFileName("NOPOINT"), "NOPOINT.eps");
    // A name too long is cut before the extension goes on, so the extension stays whole: 250
    // letters and 4 characters.
    EXPECT_EQ(ProposedFileName(std::string(255, 'n')), std::string(250, 'n') + ".eps");  // 254 with the extension
    // Blanks before the name: kept after a folder, tidied away alone.
    EXPECT_EQ(PlannedFile("  X.PSD", std::nullopt), "X.eps");
    EXPECT_EQ(PlannedFile("  X.PSD", std::string("out")), "out/  X.eps");
    // A folder already ending in a slash gets no second one.
    EXPECT_EQ(PlannedFile("X.PSD", std::string("out/")), "out/X.eps");
}

TEST(OutputClash, DocumentsThatWouldMeetInOneFileArePaired) {
    pq7test::ScratchDirectory scratch;
    const fs::path dir = scratch.Path();
    fs::create_directory(dir / "out");
    // A second path to the same folder, so one file can be planned under two folder names.
    fs::create_directory_symlink(dir / "out", dir / "alias");
    // Has to exist before the hard link below is made; a symbolic link needs no target.
    WriteFile(dir / "out" / "REAL.eps", "old");
    fs::create_symlink("REAL.eps", dir / "out" / "LINK.eps");
    fs::create_hard_link(dir / "out" / "REAL.eps", dir / "out" / "HARD.eps");
    // MADE.eps is never created, so this clash can be found only by following the link to a name,
    // not by comparing two existing files.
    fs::create_symlink("MADE.eps", dir / "out" / "DANGLING.eps");
    // The slash at the end lets the cases append a bare file name.
    const std::string out = (dir / "out").string() + "/";
    const std::string alias = (dir / "alias").string() + "/";
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        std::string how;  // "" : no clash
    };
    // The bytes C3 89 and C3 A9 are the capital and small form of one accented letter in UTF-8, so
    // they clash, while C3 A8 is another letter. A lone C3 and a lone E3 are not valid UTF-8 and
    // must be compared as plain bytes, without folding case.
    const Case cases[] = {
        {"different names", out + "A.eps", out + "B.eps", ""},
        {"one name", out + "A.eps", out + "A.eps", out + "A.eps"},
        {"names that differ in case", out + "CLASH.eps", out + "clash.eps",
         out + "CLASH.eps and " + out + "clash.eps, one file for names in which case does not count"},
        {"letters of other scripts that differ in case", out + "\xC3\x89T\xC3\x89.eps", out + "\xC3\xA9t\xC3\xA9.eps",
         out + "\xC3\x89T\xC3\x89.eps and " + out + "\xC3\xA9t\xC3\xA9.eps, one file for names in which case does not count"},
        {"other letters", out + "\xC3\x89.eps", out + "\xC3\xA8.eps", ""},
        {"bytes that are no UTF-8", out + "\xC3.eps", out + "\xE3.eps", ""},
        {"one folder through a link", out + "A.eps", alias + "A.eps",
         "one file: " + out + "A.eps and " + alias + "A.eps are the same file"},
        {"a link to the other's file", out + "LINK.eps", out + "REAL.eps",
         "one file: " + out + "LINK.eps and " + out + "REAL.eps are the same file"},
        {"a hard link", out + "HARD.eps", out + "REAL.eps",
         "one file: " + out + "HARD.eps and " + out + "REAL.eps are the same file"},
        {"a dangling link to the other's new file", out + "DANGLING.eps", out + "MADE.eps",
         "one file: " + out + "DANGLING.eps and " + out + "MADE.eps are the same file"},
        {"the same name in other folders", out + "A.eps", (dir / "A.eps").string(), ""},
    };
    for (const Case& c : cases) {
        // Neither JSON file exists: the names only label the documents in the message, and the
        // clash is found from the planned files alone.
        const std::vector<OutputClash> clashes = FindOutputClashes({{"one.json", c.first}, {"two.json", c.second}});
        if (c.how.empty()) {
            EXPECT_TRUE(clashes.empty()) << c.what;
            continue;
        }
        // Must end the test on a mismatch, since the next check reads the first element.
        ASSERT_EQ(clashes.size(), 1u) << c.what;
        EXPECT_EQ(clashes[0].message, "one.json and two.json would both be saved to " + c.how + "; nothing exported")
            << c.what;
    }
    // Every pair is told, each once.
    const std::vector<OutputClash> three =
        FindOutputClashes({{"a", out + "X.eps"}, {"b", out + "Y.eps"}, {"c", out + "x.eps"}, {"d", out + "X.eps"}});
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const OutputClash& clash : three) pairs.emplace_back(clash.first, clash.second);
    // Numbers are positions in the list, the earlier document first. X.eps at 0 meets x.eps at 2
    // by case and X.eps at 3 by name, and 2 meets 3 by case; Y.eps at 1 is in no pair.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {0, 3}, {2, 3}}));
}

}  // namespace
