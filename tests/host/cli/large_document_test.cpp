// A document file large enough for its paths to be read by several threads
// exports as the same document read in turn (from standard input, which
// is read as it comes): the same bytes when it is good; when a path deep
// in it is bad, the same reason, the same status and no file, work file
// or other, left behind.
// Not tested here: the joining of the threads' stretches at every cut and
// false start (tests/host/document/document_parallel_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using pq7test::NamesIn;
using pq7test::ProgramRun;
using pq7test::ReadFile;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::WriteFile;

// 24 paths of 2520 records: about 5 MB of text, above the size from which
// a file's paths are read by threads.
host::DocumentDescription LargeDescription() {
    host::GenerateOptions options;
    options.paths = 24;
    options.seed = 2113;
    return host::GenerateDocument(options);
}

class LargeDocument : public ::testing::Test {
protected:
    // Exports the document text from a file in folder "file" and from
    // standard input in folder "piped", each to OUT.EPS.
    void ExportBothWays(const std::string& text) {
        fs::create_directory(dir_ / "file");
        fs::create_directory(dir_ / "piped");
        document_ = (dir_ / "file" / "large.json").string();
        WriteFile(document_, text);
        RunOptions options;
        options.directory = (dir_ / "file").string();
        fromFile_ = RunProgram(TINTORAMA_PATH, {"export", document_, "-o", "OUT.EPS", "-q"}, options);
        options.directory = (dir_ / "piped").string();
        options.input = text;
        piped_ = RunProgram(TINTORAMA_PATH, {"export", "-", "-o", "OUT.EPS", "-q"}, options);
    }

    pq7test::ScratchDirectory scratch_;
    fs::path dir_{scratch_.Path()};
    std::string document_;
    ProgramRun fromFile_;
    ProgramRun piped_;
};

TEST_F(LargeDocument, ReadByThreadsItExportsTheBytesReadInTurnExports) {
    const std::string text = host::WriteDocumentJson(LargeDescription());
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    ExportBothWays(text);
    ASSERT_EQ(fromFile_.status, 0) << fromFile_.err;
    ASSERT_EQ(piped_.status, 0) << piped_.err;
    const std::string file = ReadFile(dir_ / "file" / "OUT.EPS");
    EXPECT_GT(file.size(), text.size() / 4);
    EXPECT_TRUE(file == ReadFile(dir_ / "piped" / "OUT.EPS"));
}

TEST_F(LargeDocument, ABadPathDeepInItIsRefusedAsInTurnAndLeavesNoFile) {
    struct Case {
        const char* what;
        void (*spoil)(host::DocumentDescription*);
        std::string reason;
    };
    const Case cases[] = {
        {"a point far outside, in the next to last path",
         [](host::DocumentDescription* d) { d->paths[22].subpaths[1].knots[0].anchor.x = 1e9; },
         "paths[22].subpaths[1].knots[0].anchor: x = 1000000000 is outside the representable range "
         "(-128 to under 128 image widths, -128000 to under 128000 pixels)"},
        {"a record too many, in a path near the end",
         [](host::DocumentDescription* d) {
             std::vector<host::KnotDescription>& knots = d->paths[21].subpaths[0].knots;
             knots.push_back(knots.back());
         },
         "paths[21]: more than 2520 records; a path holds at most 2520 records (65535 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::DocumentDescription description = LargeDescription();
        c.spoil(&description);
        ExportBothWays(host::WriteDocumentJson(description));
        EXPECT_EQ(fromFile_.status, piped_.status);
        // The reason after the document's name is the same both ways.
        const std::string fileName = "tintorama: " + document_ + ": ";
        const std::string pipeName = "tintorama: standard input: ";
        ASSERT_EQ(fromFile_.err.rfind(fileName, 0), 0u) << fromFile_.err;
        ASSERT_EQ(piped_.err.rfind(pipeName, 0), 0u) << piped_.err;
        EXPECT_EQ(fromFile_.err.substr(fileName.size()), piped_.err.substr(pipeName.size()));
        EXPECT_EQ(fromFile_.status, 5);
        EXPECT_EQ(fromFile_.err, fileName + c.reason + "\n");
        EXPECT_EQ(NamesIn(dir_ / "file"), std::vector<std::string>{"large.json"});
        EXPECT_TRUE(NamesIn(dir_ / "piped").empty());
        fs::remove_all(dir_ / "file");
        fs::remove_all(dir_ / "piped");
    }
}

}  // namespace
