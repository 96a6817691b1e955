// tintorama end to end: the built program run with arguments, without a
// terminal, in a directory of its own: exit statuses, messages, listing,
// the about box in batch, and exports (written, kept, replaced, refused,
// failed).
// Not tested here: the terminal driver (it needs a terminal; see the README
// for trying it under tmux) and the number and path formats of the output
// beyond the worked example (the export tests).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "tests/support/worked_example.h"

namespace {

namespace fs = std::filesystem;


// The child changes to the test's directory before it reads its arguments, so a relative
// PQ7_EXAMPLES_DIR would be looked up there and not where the tests were started.
std::string Example(const std::string& name) { return std::string(PQ7_EXAMPLES_DIR) + "/" + name; }

// Binary mode keeps each "\r\n" as written. A file that cannot be opened reads as "", so a missing
// export shows up as a failed comparison, not as an exception.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The stream is closed when the function returns, so the text is on file before a child is
// started. An existing file is emptied first.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Subdirectories count too, which lets a test prove that nothing at all was left behind.
std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a fresh directory that is also the child's current one, so relative output names
// land there and FilesIn sees just what that test made.
class TintoramaRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/host_cli_run_XXXXXX";
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and is copied
        // to dir_ only afterwards. If it fails, the test body is skipped and dir_ stays empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // With the error_code overload a failed cleanup does not throw out of TearDown.
        fs::remove_all(dir_, ignored);
    }

    // The options are taken by value so that the directory can be filled in here; a test that sets
    // only fileSizeLimit still runs in dir_.
    ProgramRun Run(const std::vector<std::string>& args, RunOptions options = {}) {
        if (options.directory.empty()) options.directory = dir_.string();
        // The child exits with 126 when its setup fails and with 127 when the program cannot be
        // executed; a signal gives -1. These therefore appear as a wrong status in the calling
        // test.
        return RunProgram(TINTORAMA_PATH, args, options);
    }

    // Returns the full path, which the error messages repeat. A second document of the same name
    // overwrites the first.
    std::string Document(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        WriteFile(path, text);
        return path.string();
    }

    fs::path dir_;
};

TEST_F(TintoramaRun, HelpAndVersionGoToStandardOutput) {
    ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this is a "begins with" test: 0 on a
    // match, npos otherwise.
    EXPECT_EQ(help.out.rfind("usage: tintorama modules", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tintorama 1.0\n");
}

TEST_F(TintoramaRun, AMistakenCommandLineGivesUsageOnStandardErrorAndStatus2) {
    const std::vector<std::vector<std::string>> mistakes = {
        {}, {"--bogus"}, {"export"}, {"modules", "--yes"}, {"frobnicate"}};
    for (const auto& args : mistakes) {
        ProgramRun run = Run(args);
        // The first case has no arguments, so args[0] may be read only after the check for empty.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_TRUE(Contains(run.err, "usage: tintorama")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(Contains(Run({"about", "--bogus"}).err, "tintorama: unknown option --bogus\n"));
}

TEST_F(TintoramaRun, ModulesListsTheModuleAsTheHostFindsIt) {
    ProgramRun run = Run({"modules", "--plugins", PQ7_PLUGIN_DIR});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "pathsq7.so\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "  name:        Pathsq7\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "  description: Vectorsmith export paths Module\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "  menu:        Paths...\n")) << run.out;
    // The default directory is where the build puts the module.
    EXPECT_EQ(Run({"modules"}).out, run.out);
}

TEST_F(TintoramaRun, NoModuleGivesStatus6) {
    fs::create_directory(dir_ / "empty");
    ProgramRun run = Run({"modules", "--plugins", (dir_ / "empty").string()});
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(run.err, "tintorama: no export module in " + (dir_ / "empty").string() + "\n");
    EXPECT_EQ(run.out, "");

    // The suffix alone is not enough: a file that is no shared object ends with the same status as
    // an empty directory, but with its own path in the message.
    WriteFile(dir_ / "fake.so", "not a shared object");
    ProgramRun about = Run({"about", "--module", (dir_ / "fake.so").string()});
    EXPECT_EQ(about.status, 6);
    EXPECT_TRUE(Contains(about.err, (dir_ / "fake.so").string() + ": cannot load the module")) << about.err;
}

TEST_F(TintoramaRun, AboutShowsTheBoxInBatch) {
    for (const char* option : {"--batch", "--log"}) {
        ProgramRun run = Run({"about", option});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Contains(run.err, "Export Paths to Vectorsmith")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(TintoramaRun, TheWorkedExampleIsExportedByteForByte) {
    fs::path target = dir_ / "SQUARE.EPS";
    ProgramRun run = Run({"export", Example("square.json"), "--output", target.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "exported to " + target.string() + "\n");
    EXPECT_EQ(ReadFile(target), workedexample::FILE_TEXT);
    // The target is the only entry, so no work file has outlived the export.
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"SQUARE.EPS"});
}

// The host's log shows the calls in the order a host makes them.
TEST_F(TintoramaRun, TheLogShowsTheExportInItsOrder) {
    ProgramRun run = Run({"export", Example("square.json"), "-o", "SQUARE.EPS", "--log"});
    ASSERT_EQ(run.status, 0) << run.err;
    const char* const expected[] = {"log: call 4",
                                    "log: call 1",
                                    "log: service query 5 -> 1",
                                    "log: service query 6 -> 1",
                                    "log: service path-count -> 1",
                                    "log: abort",
                                    "log: service get-path 1 -> ",
                                    "log: service data-size -> 208",
                                    "log: progress 1 1",
                                    "log: result 0",
                                    "log: call 3"};
    // Each search starts one past the previous hit: a line found at offset 40 makes the next
    // search start at 41. The lines must therefore appear in this order, while other log lines may
    // stand between them.
    std::size_t at = 0;
    for (const char* line : expected) {
        std::size_t found = run.err.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing after offset " << at << " in\n" << run.err;
        at = found + 1;
    }
}

TEST_F(TintoramaRun, WithoutOutputTheProposedNameIsSavedInTheCurrentDirectory) {
    ProgramRun run = Run({"export", Example("square.json"), "--batch"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "exported to " + (dir_ / "SQUARE.eps").string() + "\n");
    std::string text = ReadFile(dir_ / "SQUARE.eps");
    EXPECT_TRUE(Contains(text, "%%Title: (SQUARE.eps)\r\n")) << text;
}

TEST_F(TintoramaRun, AnExistingFileIsReplacedOnlyWithYes) {
    fs::path target = dir_ / "SQUARE.EPS";
    // A short marker that no export would produce, so any write to the target is visible.
    WriteFile(target, "KEEP");
    ProgramRun kept = Run({"export", Example("square.json"), "--output", target.string()});
    EXPECT_EQ(kept.status, 3);
    EXPECT_TRUE(Contains(kept.err, "tintorama: cancelled: " + target.string() + " exists; use --yes to replace it\n"))
        << kept.err;
    EXPECT_EQ(kept.out, "");
    EXPECT_EQ(ReadFile(target), "KEEP");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"SQUARE.EPS"});

    ProgramRun replaced = Run({"export", Example("square.json"), "--output", target.string(), "--yes"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(ReadFile(target), workedexample::FILE_TEXT);
}

TEST_F(TintoramaRun, TheDocumentIsCheckedBeforeTheModuleIsCalled) {
    // A search in this empty directory would end with status 6, as in NoModuleGivesStatus6.
    // Getting 5 instead shows that the document was rejected first.
    fs::create_directory(dir_ / "no-plugins");
    std::string bad = Document("bad.json", R"({"name": "B", "rows": 100, "columns": 100, "resolution": 72,
        "paths": [{"name": "P", "subpaths": [{"closed": true, "knots": [{"anchor": [1e9, 1]}]}]}]})");
    ProgramRun run = Run({"export", bad, "--output", "out.eps", "--plugins", (dir_ / "no-plugins").string()});
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, "tintorama: " + bad +
                           ": paths[0].subpaths[0].knots[0].anchor: x = 1000000000 is outside the representable range "
                           "(-128 to under 128 image widths, -12800 to under 12800 pixels)\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.eps"));

    ProgramRun missing = Run({"export", (dir_ / "missing.json").string()});
    EXPECT_EQ(missing.status, 5);
    EXPECT_EQ(missing.err,
              "tintorama: " + (dir_ / "missing.json").string() + ": cannot read the document: No such file or directory\n");

    ProgramRun syntax = Run({"export", Document("syntax.json", "{\"name\": \"A\",\n}"), "-o", "x.eps"});
    EXPECT_EQ(syntax.status, 5);
    EXPECT_TRUE(Contains(syntax.err, "syntax.json: not valid JSON: line 2, column 1: ")) << syntax.err;

    ProgramRun backslash = Run({"export", Example("square.json"), "-o", "a\\b.eps"});
    EXPECT_EQ(backslash.status, 5);
    EXPECT_TRUE(Contains(backslash.err, "a\\b.eps: a file name with a backslash")) << backslash.err;
}

TEST_F(TintoramaRun, TheModulesRefusalIsReportedWithItsMessage) {
    struct Case {
        const char* what;
        const char* top;
        const char* message;
    };
    const Case cases[] = {
        {"no path data", R"("rows": 100, "columns": 100, "resolution": 72, "services": {"pathData": false})",
         "Sorry, path export requires Tintorama 2.5 specific features"},
        {"too big", R"("rows": 32767, "columns": 100, "resolution": 71)",
         "The document is too big for Vectorsmith's coordinate space"},
    };
    for (const Case& c : cases) {
        // Each case supplies the middle of the object, between the name and an empty path list, so
        // its text needs no comma at either end.
        std::string doc = Document("refused.json", std::string(R"({"name": "R.PSD", )") + c.top + R"(, "paths": []})");
        ProgramRun run = Run({"export", doc, "--output", "out.eps"});
        EXPECT_EQ(run.status, 4) << c.what << "\n" << run.err;
        EXPECT_TRUE(Contains(run.err, std::string("tintorama: refused: ") + c.message + "\n")) << c.what << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.eps")) << c.what;
    }
}

// A write that fails (here: the file size limit, as on a full disk) ends
// the export with the module's code and the platform's reason; the file it
// would have replaced stays as it was and nothing else is left behind.
TEST_F(TintoramaRun, AFailedWriteIsReportedAndLeavesTheTargetAlone) {
    fs::path target = dir_ / "PATHS.EPS";
    WriteFile(target, "KEEP");
    RunOptions limited;
    // The limit holds for every file the child writes, its redirected standard error included, so
    // the message must itself stay under 600 bytes while the export must exceed them.
    limited.fileSizeLimit = 600;
    // Without --yes the run would stop at the existing file with status 3 and never reach the
    // write.
    ProgramRun run = Run({"export", Example("paths.json"), "--output", target.string(), "--yes"}, limited);
    EXPECT_EQ(run.status, 1) << run.err;
    // The match ends at "~PQ7" because the rest of the work file's name differs between runs.
    EXPECT_TRUE(Contains(run.err, "tintorama: failed: cannot write " + target.string() +
                                      ": File too large (closing the work file " + dir_.string() + "/~PQ7"))
        << run.err;
    EXPECT_EQ(ReadFile(target), "KEEP");
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"PATHS.EPS"});
}

TEST_F(TintoramaRun, TheRicherExampleIsExported) {
    ProgramRun run = Run({"export", Example("paths.json"), "--output", "rich.eps"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text = ReadFile(dir_ / "rich.eps");
    EXPECT_TRUE(Contains(text, "%%BoundingBox: 0 0 512 384\r\n")) << text;
    EXPECT_TRUE(Contains(text, "%%Title: (rich.eps)\r\n")) << text;
}

TEST_F(TintoramaRun, ANameInAMissingDirectoryIsNotTaken) {
    ProgramRun run = Run({"export", Example("square.json"), "--output", (dir_ / "nowhere" / "x.eps").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "tintorama: failed: the save dialog did not take ")) << run.err;
    // Neither the missing directory nor a work file was created.
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{});
}

}  // namespace
