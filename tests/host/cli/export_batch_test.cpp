// A batch of documents through the built program: documents that would be
// saved to one file refuse the batch before anything is written, and the
// documents' lines come in their order, whichever export ends first.
// Not tested here: how clashes are found (output_clash_test) and the
// statuses of a batch's failures (cli_run_test).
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
namespace fs = std::filesystem;

using pq7test::WriteFile;

// Builds the JSON text of a 100 by 100 document whose paths each hold one closed subpath. The
// remainders keep anchors between 0 and 99 however many knots are asked for: knot 15 lies at [15,
// 5], since 15 * 7 = 105, and knot 100 falls on knot 0 again. The name goes in as it stands, so it
// must hold no quote or backslash.
std::string Document(const std::string& name, int paths, int knots) {
    std::string text = "{\"name\": \"" + name + "\", \"rows\": 100, \"columns\": 100, \"resolution\": 72, \"paths\": [";
    for (int p = 0; p < paths; ++p) {
        // The comma goes before each element but the first, since JSON allows none after the last.
        text += std::string(p == 0 ? "" : ",") + "{\"name\": \"P" + std::to_string(p) +
                "\", \"subpaths\": [{\"closed\": true, \"knots\": [";
        for (int k = 0; k < knots; ++k) {
            text += std::string(k == 0 ? "" : ",") + "{\"anchor\": [" + std::to_string(k % 100) + ", " +
                    std::to_string((k * 7) % 100) + "]}";
        }
        text += "]}]}";
    }
    return text + "]}";
}

// Lists regular files by their path relative to dir, leaving folders out. The test follows links,
// so a link to a file is listed too, while a dangling one would not be.
std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) names.push_back(entry.path().lexically_relative(dir).string());
    }
    // Directory iteration has no set order; two lists can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

class ExportBatch : public ::testing::Test {
protected:
    // The program starts in the scratch directory, so relative arguments such as a/X.json are
    // found there and come back unchanged in its messages.
    ProgramRun Run(const std::vector<std::string>& args) {
        RunOptions options;
        options.directory = dir_.string();
        return RunProgram(TINTORAMA_PATH, args, options);
    }
    pq7test::ScratchDirectory scratch_;
    // Initialized from scratch_, which must therefore stay declared before it.
    fs::path dir_{scratch_.Path()};
};

TEST_F(ExportBatch, DocumentsThatWouldShareAFileRefuseTheBatchBeforeAnythingIsWritten) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    fs::create_directories(dir_ / "out");
    WriteFile(dir_ / "a" / "X.json", Document("X.PSD", 1, 3));
    WriteFile(dir_ / "b" / "X.json", Document("X.PSD", 1, 3));
    WriteFile(dir_ / "CLASH.json", Document("CLASH.PSD", 1, 3));
    // Needs a file system that tells case apart, or this would overwrite CLASH.json. The document
    // names differ in extension as well, yet give CLASH.eps and clash.eps.
    WriteFile(dir_ / "clash.json", Document("clash.TIF", 1, 3));
    WriteFile(dir_ / "OTHER.json", Document("OTHER.PSD", 1, 3));
    // A.eps, in out, is a link to B.eps: documents A and B would meet there.
    WriteFile(dir_ / "A.json", Document("A.PSD", 1, 3));
    WriteFile(dir_ / "B.json", Document("B.PSD", 1, 3));
    WriteFile(dir_ / "out" / "B.eps", "keep");
    fs::create_symlink("B.eps", dir_ / "out" / "A.eps");
    // Taken after the whole setup. One list serves every case because a refused batch must leave
    // the directory as it was.
    const std::vector<std::string> before = FilesUnder(dir_);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // OTHER.json clashes with nothing, yet must not be exported either, whether it comes last or
    // first. Each case passes -y, so leave to replace files does not lift the refusal.
    const Case cases[] = {
        {{"export", "a/X.json", "b/X.json", "OTHER.json", "-y", "-j", "4"},
         "tintorama: a/X.json and b/X.json would both be saved to X.eps; nothing exported\n"},
        {{"export", "OTHER.json", "a/X.json", "b/X.json", "-y", "--output-dir", "out"},
         "tintorama: a/X.json and b/X.json would both be saved to out/X.eps; nothing exported\n"},
        {{"export", "CLASH.json", "clash.json", "--output-dir", "out", "-y"},
         "tintorama: CLASH.json and clash.json would both be saved to out/CLASH.eps and out/clash.eps, one file "
         "for names in which case does not count; nothing exported\n"},
        {{"export", "A.json", "B.json", "--output-dir", "out", "-y"},
         "tintorama: A.json and B.json would both be saved to one file: out/A.eps and out/B.eps are the same file; "
         "nothing exported\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, 5) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesUnder(dir_), before) << c.message;
        // The list of names would not show a file rewritten in place, so the contents of B.eps are
        // checked too.
        std::ifstream kept(dir_ / "out" / "B.eps");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep") << c.message;
    }
    // Documents that meet nowhere are all exported.
    const ProgramRun apart = Run({"export", "a/X.json", "CLASH.json", "OTHER.json", "--output-dir", "out"});
    EXPECT_EQ(apart.status, 0) << apart.err;
    EXPECT_EQ(FilesUnder(dir_ / "out"), (std::vector<std::string>{"A.eps", "B.eps", "CLASH.eps", "OTHER.eps", "X.eps"}));
    // The link must still be a link, not a file written over it.
    EXPECT_EQ(fs::read_symlink(dir_ / "out" / "A.eps"), "B.eps");
}

TEST_F(ExportBatch, EachDocumentsLinesComeInTheOrderOfTheDocuments) {
    // The first export is much the longest, so it ends last.
    WriteFile(dir_ / "big.json", Document("BIG.PSD", 3000, 150));
    WriteFile(dir_ / "bad.json", "{ not json");
    WriteFile(dir_ / "small.json", Document("SMALL.PSD", 1, 3));
    // Three jobs for three documents let the short exports run beside the long one; with a single
    // job the order would prove nothing.
    const ProgramRun run = Run({"export", "big.json", "bad.json", "small.json", "-j", "3"});
    // One bad document sets the status of the run, although the other two are exported.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out, "exported to " + (dir_ / "BIG.eps").string() + "\nexported to " + (dir_ / "SMALL.eps").string() +
                           "\n");
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the parser's details open.
    EXPECT_EQ(run.err.rfind("tintorama: bad.json: not valid JSON", 0), 0u) << run.err;
}

}  // namespace
