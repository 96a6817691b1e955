// tintorama import and export of a drawing, as a user runs them: the
// document on standard output or in a file written in one step, the
// options, what is refused and how, and export reading a drawing by its
// content whatever its name. Not tested here: the geometry (the unit
// tests) and pictures (drawing_render_test).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "host/document/document_json.h"
#include "tests/support/run_program.h"
#include "tests/support/files.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;

// The rectangle spans x 4 to 8 and y 2 to 6, numbers the tests below look for in the output. The
// text element is there to cause a warning, and yields no path.
const std::string SQUARE =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect x='4' y='2' width='4' height='4'/>"
    "<text>t</text></svg>";

// GoogleTest builds a new fixture for each test, so every test starts with its own scratch
// directory holding only square.svg. Tests may therefore reuse file names such as out.json, and
// may check the whole directory listing.
class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { pq7test::WriteFile(Path("square.svg"), SQUARE); }
    std::string Path(const std::string& file) const { return scratch.PosixName(file); }
    ProgramRun Run(const std::vector<std::string>& args) { return RunProgram(TINTORAMA_PATH, args); }

    pq7test::ScratchDirectory scratch;
};

// Standard output must parse as a document, so the warning and the closing summary both go to
// standard error here. When a file is written instead, the summary moves to standard output, as
// the next test checks.
TEST_F(ImportCommandTest, TheDocumentGoesToStandardOutputAndTheWarningsToStandardError) {
    ProgramRun run = Run({"import", Path("square.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    host::DocumentDescription document;
    std::string error;
    ASSERT_TRUE(host::ParseDocumentJson(run.out, &document, &error)) << error;
    EXPECT_EQ(document.name, "square.svg");
    EXPECT_EQ(document.columns, 16);
    EXPECT_EQ(document.rows, 16);
    // With no --resolution given the document gets 96 pixels per inch, and the 16 x 16 user units
    // become as many columns and rows.
    EXPECT_EQ(document.hResolution, 96);
    ASSERT_EQ(document.paths.size(), 1u);
    // The whole of standard error is compared, not a part, so any further message fails the test.
    EXPECT_EQ(run.err, "tintorama: " + Path("square.svg") + ": warning: text elements not carried over: text 1\n"
                       "tintorama: imported 1 path into standard output\n");
}

TEST_F(ImportCommandTest, OptionsNameTheDocumentSetItsResolutionAndWriteAFile) {
    pq7test::WriteFile(Path("out.json"), "old");
    // The old file gets a mode that a newly created file would not normally have, so that the
    // check below can tell kept permissions from default ones.
    chmod(Path("out.json").c_str(), 0640);
    ProgramRun run = Run({"import", Path("square.svg"), "--output", Path("out.json"), "--resolution", "144",
                          "--name", "SQUARE.PSD"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "imported 1 path into " + Path("out.json") + "\n");
    host::DocumentDescription document;
    std::string error;
    ASSERT_TRUE(host::ParseDocumentJson(pq7test::ReadFile(Path("out.json")), &document, &error)) << error;
    EXPECT_EQ(document.name, "SQUARE.PSD");
    EXPECT_EQ(document.hResolution, 144);
    struct stat info {};
    ASSERT_EQ(stat(Path("out.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
    // Nothing is left beside it.
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"out.json", "square.svg"}));
}

// Each case is run against the same directory, so a case that changed a file would show at once
// and also spoil those after it. The statuses expected are 2 for a wrong command line, 5 for a
// drawing, document or target that is refused, and 1 for a write that fails.
TEST_F(ImportCommandTest, WhatIsRefusedLeavesEveryFileAsItWas) {
    pq7test::WriteFile(Path("out.json"), "old");
    pq7test::WriteFile(Path("bad.svg"), "<svg width='10'></svg>");
    struct RefusedCase {
        // A case without -o out.json still has that file checked, since the loop compares it after
        // each run.
        std::vector<std::string> args;
        int status;
        std::string message;  // a part of standard error
    };
    const RefusedCase cases[] = {
        {{"import", Path("bad.svg"), "-o", Path("out.json")}, 5, "gives no size"},
        {{"import", Path("missing.svg"), "-o", Path("out.json")}, 5, "cannot be read"},
        {{"import", Path("square.svg"), "-o", Path("out.json"), "--resolution", "0"}, 2, "not a resolution"},
        {{"import", Path("square.svg"), "-o", Path("out.json"), "--resolution", "72dpi"}, 2, "not a resolution"},
        {{"import", Path("square.svg"), "-o", Path("square.svg")}, 5, "is the drawing itself"},
        {{"import", Path("square.svg"), "-o", Path("nowhere/out.json")}, 1,
         "failed: cannot write " + Path("nowhere/out.json") + ": No such file or directory"},
        {{"import"}, 2, "import needs a FILE.svg"},
        {{"import", Path("square.svg"), "-o", Path("out.json"), "--name", std::string(256, 'n')}, 5,
         "the imported document is refused: name: 256 characters; at most 255"},
        {{"import", Path("square.svg"), "--yes"}, 2, "option --yes does not apply to import"},
        {{"import", Path("square.svg"), "-o", Path("out.json"), "--strokes", "thick"}, 2,
         "option --strokes takes centre, outline or none, not \"thick\""},
    };
    for (const RefusedCase& c : cases) {
        ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Both files are read back each time: out.json is the target of most cases, and square.svg
        // is the target of the one that would write over its own input.
        EXPECT_EQ(pq7test::ReadFile(Path("out.json")), "old");
        EXPECT_EQ(pq7test::ReadFile(Path("square.svg")), SQUARE);
    }
    // The listing shows that no temporary file stays behind after a refusal, not even after the
    // failed write.
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"bad.svg", "out.json", "square.svg"}));
}

TEST_F(ImportCommandTest, ExportReadsADrawingByItsContentWhateverItsName) {
    // The name says JSON while the content is SVG, so export can only succeed here by looking at
    // the content.
    pq7test::WriteFile(Path("drawing.json"), SQUARE);
    // At 72 pixels per inch a pixel is a point.
    ProgramRun run = Run({"export", Path("drawing.json"), "--output", Path("out.eps"), "--batch", "--plugins",
                          PQ7_PLUGIN_DIR, "--resolution", "72"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string eps = pq7test::ReadFile(Path("out.eps"));
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 16 16\r\n"), std::string::npos);
    // EPS counts y upwards from the bottom edge, so a drawing's y becomes 16 - y: the rectangle's
    // top edge at 2 lands at 14 and its bottom edge at 6 lands at 10. The path returns to its
    // first point before the closing n.
    EXPECT_NE(eps.find("\r\n4 14 m\r\n8 14 L\r\n8 10 L\r\n4 10 L\r\n4 14 L\r\nn\r\n"), std::string::npos) << eps;
    EXPECT_NE(run.err.find("warning: text elements not carried over"), std::string::npos);
    // A drawing the importer refuses is refused before the module is called.
    pq7test::WriteFile(Path("bad.svg"), "<svg/>");
    ProgramRun bad = Run({"export", Path("bad.svg"), "--output", Path("bad.eps"), "--batch", "--plugins",
                          PQ7_PLUGIN_DIR});
    EXPECT_EQ(bad.status, 5);
    // Comparing with the missing-file marker checks that the refused export made no output file at
    // all.
    EXPECT_EQ(pq7test::ReadFile(Path("bad.eps")), "<missing>");
}

// The README's example: a drawing 3 x 2 inches is an EPS file of 216 x
// 144 points, and what it draws lies where rsvg-convert puts its ink.
TEST_F(ImportCommandTest, ADrawingKeepsItsSizeAndItsInkLiesWhereTheRendererPutsIt) {
    // The expected box is worked out from the exported path itself and then looked up in the
    // renderer's own EPS output, so no numbers of the drawing's ink are written down here.
    const std::string drawing = std::string(PQ7_EXAMPLES_DIR) + "/drawing.svg";
    ProgramRun exported = Run({"export", drawing, "--output", Path("drawing.eps"), "--batch", "--plugins",
                               PQ7_PLUGIN_DIR});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string eps = pq7test::ReadFile(Path("drawing.eps"));
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 216 144\r\n"), std::string::npos);
    // The extremes of the anchors (each line's last point) of every path,
    // rounded outwards: the drawing's outer edges are lines and quarter
    // circles, whose extremes are anchors.
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    // Reading starts at the end of the setup section, so that lines before it are not taken for
    // path operators.
    std::istringstream lines(eps.substr(eps.find("%%EndSetup")));
    for (std::string line; std::getline(lines, line);) {
        // The file ends its lines with CR LF and getline removes only the LF; a CR left in place
        // would hide the operator, which is the line's last character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const char op = line.empty() ? ' ' : line.back();
        // A path line ends in a space and a single operator letter. An empty line gives a space as
        // its operator, which is not in the list, so the later conditions never index into it. The
        // size check likewise keeps a line of one letter from being indexed before its start.
        if (std::string("mlLcC").find(op) == std::string::npos || line.size() < 2 || line[line.size() - 2] != ' ') {
            continue;
        }
        std::istringstream numbers(line.substr(0, line.size() - 1));
        double x = 0, y = 0;
        // Each pair read replaces the one before, so the last pair stays. A curve line with three
        // pairs thus counts only its end point, and its control points, which may lie outside the
        // ink, do not widen the box.
        for (double a, b; numbers >> a >> b;) x = a, y = b;
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
    char ours[80];
    // The left and bottom edges are rounded down and the right and top up, so extremes of 10.2 and
    // 20.3 would give 10 and 21. In the format, four percent signs print as the two that begin the
    // comment line.
    std::snprintf(ours, sizeof ours, "%%%%BoundingBox: %d %d %d %d", static_cast<int>(std::floor(left)),
                  static_cast<int>(std::floor(bottom)), static_cast<int>(std::ceil(right)),
                  static_cast<int>(std::ceil(top)));
    ProgramRun rendered = RunProgram(PQ7_RSVG_CONVERT, {"-f", "eps", drawing});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    // The newline is part of the search, since otherwise a top of 14 would also match a renderer's
    // 144.
    EXPECT_NE(rendered.out.find(std::string(ours) + "\n"), std::string::npos)
        << ours << " is not rsvg-convert's:\n" << rendered.out.substr(0, 400);
}

TEST_F(ImportCommandTest, ACompressedDrawingIsReadByItsMagicNumber) {
    // With -c gzip writes to standard output and keeps square.svg, which the plain import below
    // still needs.
    ProgramRun packed = RunProgram("/bin/sh", {"-c", "gzip -c '" + Path("square.svg") + "' > '" + Path("square.svgz") + "'"});
    ASSERT_EQ(packed.status, 0) << packed.err;
    ProgramRun plain = Run({"import", Path("square.svg")});
    // The document takes its name from the file unless told otherwise, so --name gives both
    // imports the same one. Without it the outputs would differ in that field and could not be
    // compared whole.
    ProgramRun compressed = Run({"import", Path("square.svgz"), "--name", "square.svg"});
    ASSERT_EQ(compressed.status, 0) << compressed.err;
    EXPECT_EQ(compressed.out, plain.out);
    ProgramRun exported = Run({"export", Path("square.svgz"), "--output", Path("out.eps"), "--batch", "--plugins",
                               PQ7_PLUGIN_DIR});
    EXPECT_EQ(exported.status, 0) << exported.err;
    // Compressed data that hold no drawing, or end too soon, are refused.
    RunProgram("/bin/sh", {"-c", "echo '{}' | gzip -c > '" + Path("doc.svgz") + "'; head -c 20 '" +
                                     Path("square.svgz") + "' > '" + Path("cut.svgz") + "'"});
    // This file inflates without error, so the refusal has to come from looking at what was
    // inside, and its message names both facts.
    ProgramRun notDrawing = Run({"import", Path("doc.svgz")});
    EXPECT_EQ(notDrawing.status, 5);
    EXPECT_NE(notDrawing.err.find("compressed (gzip), but what it holds is no SVG drawing"), std::string::npos)
        << notDrawing.err;
    // The first 20 bytes still hold the magic number, so the file is taken as compressed and
    // refused for its early end, not as an unknown kind of file.
    ProgramRun cut = Run({"export", Path("cut.svgz"), "--output", Path("cut.eps"), "--batch", "--plugins",
                          PQ7_PLUGIN_DIR});
    EXPECT_EQ(cut.status, 5);
    EXPECT_NE(cut.err.find("the data end before the compressed stream does"), std::string::npos) << cut.err;
}

TEST_F(ImportCommandTest, ExportAndImportReadADrawingFromStandardInputPlainOrCompressed) {
    ProgramRun packed = RunProgram("/bin/sh", {"-c", "gzip -c '" + Path("square.svg") + "' > '" + Path("square.svgz") + "'"});
    ASSERT_EQ(packed.status, 0) << packed.err;
    const std::string expected = pq7test::ReadFile(Path("square.svg"));
    // Both passes export to the same in.eps, so the second finds the file of the first in its
    // place.
    for (const std::string& input : {SQUARE, pq7test::ReadFile(Path("square.svgz"))}) {
        RunOptions piped;
        piped.input = input;
        ProgramRun exported = RunProgram(TINTORAMA_PATH, {"export", "-", "--output", Path("in.eps"), "--batch", "--yes",
                                                          "--plugins", PQ7_PLUGIN_DIR, "--resolution", "72"},
                                         piped);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_NE(pq7test::ReadFile(Path("in.eps")).find("\r\n4 14 m\r\n8 14 L\r\n"), std::string::npos);
        ProgramRun imported = RunProgram(TINTORAMA_PATH, {"import", "-"}, piped);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // Import keeps the drawing's own coordinates with y downwards, so the corner that export
        // writes as 4 14 is 4, 2 here.
        EXPECT_NE(imported.out.find("\"anchor\": [4, 2]"), std::string::npos) << imported.out;
    }
}

TEST_F(ImportCommandTest, ExportTakesTheDrawingsStrokesAndResolution) {
    pq7test::WriteFile(Path("line.svg"),
                          "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                          "<polyline points='2,2 10,2 10,10' fill='none' stroke='black' stroke-width='2'/></svg>");
    ProgramRun centre = Run({"export", Path("line.svg"), "--output", Path("centre.eps"), "--batch", "--plugins",
                             PQ7_PLUGIN_DIR, "--strokes", "centre", "--resolution", "72"});
    ASSERT_EQ(centre.status, 0) << centre.err;
    // The points 2,2 then 10,2 then 10,10 become 2 14, 10 14 and 10 6 with y turned over. The path
    // is open: it does not return to its start and ends in N, where the closed rectangle above
    // ends in n.
    EXPECT_NE(pq7test::ReadFile(Path("centre.eps")).find("\r\n2 14 m\r\n10 14 L\r\n10 6 L\r\nN\r\n"),
              std::string::npos)
        << pq7test::ReadFile(Path("centre.eps"));
    // In centre mode only the line itself is exported, so the width of 2 is lost and the user has
    // to be told.
    EXPECT_NE(centre.err.find("warning: stroke widths, caps, joins and dashes"), std::string::npos) << centre.err;

    ProgramRun none = Run({"export", Path("line.svg"), "--output", Path("none.eps"), "--batch", "--plugins",
                           PQ7_PLUGIN_DIR, "--strokes", "none"});
    // The polyline has no fill, so without its stroke nothing of it is left to export; the warning
    // counts such elements by kind.
    EXPECT_NE(none.err.find("warning: strokes (of elements with fill=\"none\", left out) not carried over: polyline 1"),
              std::string::npos)
        << none.err;

    // A JSON document has its own resolution: the options are named as doing nothing.
    ProgramRun imported = Run({"import", Path("square.svg"), "-o", Path("square.json")});
    // The JSON document is made by import itself, so the export below reads a file the program
    // really writes.
    ASSERT_EQ(imported.status, 0) << imported.err;
    ProgramRun document = Run({"export", Path("square.json"), "--output", Path("doc.eps"), "--batch", "--plugins",
                               PQ7_PLUGIN_DIR, "--resolution", "300"});
    // An option without effect is only warned about: the export still succeeds, at the resolution
    // stored in the document.
    EXPECT_EQ(document.status, 0) << document.err;
    EXPECT_NE(document.err.find(Path("square.json") + ": warning: --resolution applies to drawings"),
              std::string::npos)
        << document.err;
}

}  // namespace
