// tintorama import of EPS files, run as a user runs it: the module's file
// read back and exported again by the program, other EPS files refused
// with their line, standard input and --output. Not tested here: the
// reader's grammar case by case (eps_reader_test) and the round trips on
// many documents (eps_round_trip_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::ReadFile;

class ImportEps : public ::testing::Test {
protected:
    ProgramRun Tintorama(const std::vector<std::string>& args, const std::string& input = "") {
        RunOptions options;
        options.directory = scratch_.Path();
        options.input = input;
        return RunProgram(TINTORAMA_PATH, args, options);
    }
    std::string Path(const std::string& name) const { return scratch_.PosixName(name); }

    pq7test::ScratchDirectory scratch_;
};

// The golden files, imported and exported again under their own names:
// the same bytes.
TEST_F(ImportEps, AGoldenFileImportedAndExportedIsTheSameFile) {
    for (const char* golden : {"square.eps", "forms.eps"}) {
        const std::string original = ReadFile(std::string(PQ7_GOLDEN_DIR) + "/" + golden);
        ProgramRun run = Tintorama({"import", std::string(PQ7_GOLDEN_DIR) + "/" + golden, "-o", Path("doc.json")});
        ASSERT_EQ(run.status, 0) << golden << ": " << run.err;
        EXPECT_NE(run.out.find("imported "), std::string::npos) << run.out;
        // The title is the name the file is saved under.
        const std::string title = original.substr(original.find("%%Title: (") + 10, original.find(")\r\n") -
                                                                                         original.find("%%Title: (") - 10);
        run = Tintorama({"export", Path("doc.json"), "-o", Path(title), "-y", "--plugins", PQ7_PLUGIN_DIR});
        ASSERT_EQ(run.status, 0) << golden << ": " << run.err;
        EXPECT_TRUE(ReadFile(Path(title)) == original) << golden << " differs once imported and exported";
    }
}

TEST_F(ImportEps, StatusesAndStreamsOfTheEpsImport) {
    const std::string square = ReadFile(std::string(PQ7_GOLDEN_DIR) + "/square.eps");
    std::string hand = square;
    hand.replace(hand.find("75 25 L"), 7, "75 25 lineto");
    pq7test::WriteFile(Path("square.eps"), square);
    pq7test::WriteFile(Path("hand.eps"), hand);
    pq7test::WriteFile(Path("other.eps"), "%!PS-Other-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 10 10\r\n");
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string out;  // a piece of standard output ("" : nothing)
        std::string err;  // a piece of standard error ("" : nothing)
    } cases[] = {
        {{"import", "square.eps"}, "", 0, "\"columns\": 100", "imported 1 path into standard output"},
        {{"import", "square.eps", "--resolution", "144"}, "", 0, "\"columns\": 200", "imported 1 path into"},
        {{"import", "-"}, square, 0, "\"name\": \"stdin.eps\"", "imported 1 path into"},
        {{"import", "hand.eps"}, "", 5, "", "hand.eps: line 20: expected a segment"},
        {{"import", "other.eps"}, "", 5, "", "other.eps: line 1: expected \"%!PS-Zorvi-2.0 EPSF-1.2\""},
        {{"import", "square.eps", "--resolution", "0.001"}, "", 5, "", "line 6: expected a bounding box whose sides"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Tintorama(c.args, c.input);
        const std::string what = c.args.back();
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "") << what;
        } else {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << what << ": " << run.out;
        }
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "") << what;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << what << ": " << run.err;
        }
    }
}

}  // namespace
