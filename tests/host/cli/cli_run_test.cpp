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

#include "tests/support/run_program.h"
#include "tests/support/files.h"
#include "tests/support/worked_example.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
namespace fs = std::filesystem;


std::string Example(const std::string& name) { return std::string(PQ7_EXAMPLES_DIR) + "/" + name; }

using pq7test::Contains;
using pq7test::NamesIn;
using pq7test::ReadFile;
using pq7test::WriteFile;

class TintoramaRun : public ::testing::Test {
protected:
    ProgramRun Run(const std::vector<std::string>& args, RunOptions options = {}) {
        if (options.directory.empty()) options.directory = dir_.string();
        return RunProgram(TINTORAMA_PATH, args, options);
    }

    std::string Document(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        WriteFile(path, text);
        return path.string();
    }

    // A directory of its own for each case, removed with all in it.
    pq7test::ScratchDirectory scratch_;
    fs::path dir_{scratch_.Path()};
};

TEST_F(TintoramaRun, HelpAndVersionGoToStandardOutput) {
    ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tintorama modules", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The module it finds, beside the program in the build tree.
    EXPECT_EQ(version.out, "tintorama 1.0\nmodule: Pathsq7, Vectorsmith export paths Module\n        " +
                               std::string(PQ7_PLUGIN_DIR) + "/pathsq7.so\n");
    ProgramRun exportHelp = Run({"export", "--help"});
    EXPECT_EQ(exportHelp.status, 0);
    EXPECT_EQ(exportHelp.out.rfind("usage: tintorama export DOCUMENT...", 0), 0u) << exportHelp.out;
    EXPECT_TRUE(Contains(exportHelp.out, "man tintorama")) << exportHelp.out;
}

TEST_F(TintoramaRun, AMistakenCommandLineGivesUsageOnStandardErrorAndStatus2) {
    // Without a command: the usage of every command; with one: its own.
    struct Case {
        std::vector<std::string> args;
        std::string usage;
    };
    const Case cases[] = {
        {{}, "usage: tintorama modules [OPTION...]\n       tintorama about [OPTION...]\n"},
        {{"--bogus"}, "Try \"tintorama --help\" or \"tintorama COMMAND --help\".\n"},
        {{"frobnicate"}, "usage: tintorama modules [OPTION...]\n"},
        // The options, in lines of at most 79 characters.
        {{"export"}, "usage: tintorama export DOCUMENT... [-o FILE] [--output-dir DIR] [-y] [-j N]\n"
                     "                        [--preview FILE] [--format FORMAT] [--line-width W]\n"},
        {{"modules", "--yes"}, "usage: tintorama modules [-q] [-v] [--plugins DIR]\nTry \"tintorama modules --help\" for "
                               "what each does.\n"},
    };
    for (const Case& c : cases) {
        ProgramRun run = Run(c.args);
        EXPECT_EQ(run.status, 2) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_TRUE(Contains(run.err, c.usage)) << run.err;
        EXPECT_EQ(run.out, "");
    }
    ProgramRun modules = Run({"modules", "--yes"});
    EXPECT_FALSE(Contains(modules.err, "tintorama export")) << modules.err;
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
    EXPECT_EQ(ReadFile(target), pq7test::workedexample::FILE_TEXT);
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"SQUARE.EPS"});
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
    WriteFile(target, "KEEP");
    ProgramRun kept = Run({"export", Example("square.json"), "--output", target.string()});
    EXPECT_EQ(kept.status, 3);
    EXPECT_TRUE(Contains(kept.err, "tintorama: cancelled: " + target.string() + " exists; use --yes to replace it\n"))
        << kept.err;
    EXPECT_EQ(kept.out, "");
    EXPECT_EQ(ReadFile(target), "KEEP");
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"SQUARE.EPS"});

    ProgramRun replaced = Run({"export", Example("square.json"), "--output", target.string(), "--yes"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(ReadFile(target), pq7test::workedexample::FILE_TEXT);
}

// A name given without an extension gets the file type's, as a name typed
// in the dialog does, unless something of that name exists: that is
// written as it is.
TEST_F(TintoramaRun, ANameWithoutAnExtensionGetsTheFileTypesUnlessItExists) {
    ProgramRun made = Run({"export", Example("square.json"), "--output", (dir_ / "drawing").string(), "--batch"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "exported to " + (dir_ / "drawing.eps").string() + "\n");
    WriteFile(dir_ / "plain", "KEEP");
    ProgramRun existing =
        Run({"export", Example("square.json"), "--output", (dir_ / "plain").string(), "--batch", "--yes"});
    EXPECT_EQ(existing.status, 0) << existing.err;
    EXPECT_TRUE(Contains(ReadFile(dir_ / "plain"), "%%Title: (plain)\r\n"));
    EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"drawing.eps", "plain"}));
}

// A document's name that would give a hidden, a pattern or a disguised
// file name is refused before anything is written, naming the field.
TEST_F(TintoramaRun, NamesThatClashOrDeceiveAreRefusedNamingTheField) {
    const std::string square = ReadFile(Example("square.json"));
    for (const std::string name : {"..", ".", "", "   ", ".hidden.PSD", "*.PSD", "A?.PSD", "GPJ\\u202E.PSD",
                                   "X\\u0085.PSD"}) {
        std::string text = square;
        text.replace(text.find("\"SQUARE.PSD\""), 12, "\"" + name + "\"");
        const std::string document = Document("named.json", text);
        for (const char* batch : {"--batch", "--yes"}) {
            ProgramRun run = Run({"export", document, batch});
            EXPECT_EQ(run.status, 5) << name;
            EXPECT_EQ(run.err.rfind("tintorama: " + document + ": name: ", 0), 0u) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"named.json"}) << name;
        }
    }
}

TEST_F(TintoramaRun, TheDocumentIsCheckedBeforeTheModuleIsCalled) {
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
    limited.fileSizeLimit = 600;
    ProgramRun run = Run({"export", Example("paths.json"), "--output", target.string(), "--yes"}, limited);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "tintorama: failed: cannot write " + target.string() +
                                      ": File too large (closing the work file " + dir_.string() + "/~PQ7"))
        << run.err;
    EXPECT_EQ(ReadFile(target), "KEEP");
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"PATHS.EPS"});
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
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{});
}

}  // namespace

// Without a terminal a run says one line, unless asked for more or less;
// what explains a refusal is always there.
TEST_F(TintoramaRun, ABatchRunPrintsItsResultAndOnlyWhatIsAskedFor) {
    ProgramRun plain = Run({"export", Example("square.json"), "--batch"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "exported to " + (dir_ / "SQUARE.eps").string() + "\n");
    EXPECT_EQ(plain.err, "");

    ProgramRun verbose = Run({"export", Example("square.json"), "--batch", "--yes", "--verbose"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_TRUE(Contains(verbose.err, "File name: [SQUARE.eps]\n")) << verbose.err;
    EXPECT_TRUE(Contains(verbose.err, "> Enter\n")) << verbose.err;

    ProgramRun quiet = Run({"export", Example("square.json"), "--yes", "-q"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out + quiet.err, "");

    // --quiet keeps the reason of a failure: here the module's own text.
    std::string big = Document("big.json", R"({"name": "BIG.PSD", "rows": 32767, "columns": 10, "resolution": 71,
        "paths": []})");
    ProgramRun refused = Run({"export", big, "-q"});
    EXPECT_EQ(refused.status, 4);
    EXPECT_TRUE(Contains(refused.err, "refused: ")) << refused.err;
    EXPECT_EQ(refused.out, "");

    // --progress shows the reading and the export as plain lines.
    ProgramRun progress = Run({"export", Example("square.json"), "--yes", "--progress"});
    EXPECT_EQ(progress.status, 0);
    EXPECT_TRUE(Contains(progress.err, "reading " + Example("square.json"))) << progress.err;
    EXPECT_TRUE(Contains(progress.err, "1 of 1 paths")) << progress.err;
}

TEST_F(TintoramaRun, TheDocumentComesFromStandardInputAndTheFileGoesToStandardOutput) {
    ProgramRun saved = Run({"export", Example("square.json"), "--batch"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string file = ReadFile(dir_ / "SQUARE.eps");
    fs::remove(dir_ / "SQUARE.eps");
    fs::create_directory(dir_ / "tmp");

    RunOptions piped;
    piped.input = ReadFile(Example("square.json"));
    piped.environment = {"TMPDIR=" + (dir_ / "tmp").string()};
    ProgramRun run = Run({"export", "-", "--output", "-"}, piped);
    EXPECT_EQ(run.status, 0) << run.err;
    // The same bytes as an export under the proposed name, title and all.
    EXPECT_EQ(run.out, file);
    EXPECT_EQ(run.err, "tintorama: exported to standard output\n");
    // Nothing is left behind, neither in the current directory nor in the
    // scratch place.
    EXPECT_EQ(NamesIn(dir_), std::vector<std::string>{"tmp"});
    EXPECT_TRUE(NamesIn(dir_ / "tmp").empty());

    RunOptions bad;
    bad.input = "{\"name\": 3}";
    ProgramRun refused = Run({"export", "-", "-o", "-"}, bad);
    EXPECT_EQ(refused.status, 5);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("tintorama: standard input: ", 0), 0u) << refused.err;
}

// A reader that goes away is told as a failure, and the scratch directory
// is gone all the same.
TEST_F(TintoramaRun, AClosedStandardOutputIsAFailureThatLeavesNothingBehind) {
    std::string paths;
    for (int i = 0; i < 300; ++i) {
        paths += std::string(i == 0 ? "" : ",") + R"({"name": "P", "subpaths": [{"closed": true, "knots": [)";
        for (int k = 0; k < 20; ++k) paths += std::string(k == 0 ? "" : ",") + R"({"anchor": [12.5, 40.25]})";
        paths += "]}]}";
    }
    const std::string big = Document("big.json", R"({"name": "BIG.PSD", "rows": 100, "columns": 100,
        "resolution": 72, "paths": [)" + paths + "]}");
    fs::create_directory(dir_ / "tmp");
    RunOptions options;
    options.environment = {"TMPDIR=" + (dir_ / "tmp").string()};
    // The module's EPS is copied from the scratch folder, a made format
    // written from memory: each is told by its own writer.
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {" -o -", "tintorama: failed: the file could not be written to standard output: Broken pipe"},
        {" -o - --format svg", "tintorama: failed: cannot write standard output: Broken pipe"},
    };
    for (const Case& c : cases) {
        // The reader ends before it reads: more than a pipe holds cannot go.
        ProgramRun run = RunProgram(
            "/bin/sh", {"-c", std::string(TINTORAMA_PATH) + " export " + big + c.options + " | true"}, options);
        EXPECT_TRUE(Contains(run.err, c.message)) << c.options << ": " << run.err;
        EXPECT_TRUE(NamesIn(dir_ / "tmp").empty()) << c.options;
    }
}

TEST_F(TintoramaRun, SeveralDocumentsAreEachExportedAndTheWorstStatusIsTheRunsStatus) {
    const std::string bad = Document("bad.json", "{ not json");
    const std::string square = Example("square.json");
    const std::string paths = Example("paths.json");
    for (const char* jobs : {"1", "3"}) {
        const fs::path out = dir_ / (std::string("out") + jobs);
        fs::create_directory(out);
        ProgramRun run = Run({"export", square, bad, paths, "--output-dir", out.string(), "--jobs", jobs});
        EXPECT_EQ(run.status, 5) << jobs;
        EXPECT_TRUE(Contains(run.out, "exported to " + (out / "SQUARE.eps").string() + "\n")) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
        EXPECT_TRUE(Contains(run.err, "tintorama: " + bad + ": not valid JSON")) << run.err;
        EXPECT_EQ(NamesIn(out).size(), 2u);
    }
    EXPECT_EQ(ReadFile(dir_ / "out1" / "SQUARE.eps"), ReadFile(dir_ / "out3" / "SQUARE.eps"));
    // A second run keeps the files unless told --yes: cancelled, status 3.
    ProgramRun again = Run({"export", square, paths, "--output-dir", (dir_ / "out1").string()});
    EXPECT_EQ(again.status, 3);
    EXPECT_TRUE(Contains(again.err, "exists; use --yes to replace it")) << again.err;
}

TEST_F(TintoramaRun, ViewAndPreviewRenderTheFileWithGhostscript) {
    ProgramRun exported = Run({"export", Example("square.json"), "--batch", "--preview", "square.png"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string preview = ReadFile(dir_ / "square.png");
    ASSERT_GT(preview.size(), 24u);
    EXPECT_EQ(preview.substr(1, 3), "PNG");
    // The file is 100 x 100 points: twice that at 144 dpi.
    auto width = [](const std::string& png) {
        return (static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]);
    };
    EXPECT_EQ(width(preview), 200);

    ProgramRun view = Run({"view", "SQUARE.eps", "--size", "50"});
    EXPECT_EQ(view.status, 0) << view.err;
    EXPECT_EQ(view.out, "SQUARE.png\n");
    EXPECT_EQ(width(ReadFile(dir_ / "SQUARE.png")), 50);

    WriteFile(dir_ / "not.eps", "%!PS\nnothing\n");
    ProgramRun noBox = Run({"view", "not.eps"});
    EXPECT_EQ(noBox.status, 5);
    EXPECT_TRUE(Contains(noBox.err, "no usable %%BoundingBox line")) << noBox.err;

    // A box of 30000 x 15000 points, which 144 pixels an inch would make
    // a picture of 60000 pixels across: kept to 4096 unless --size says
    // otherwise, and the user is told.
    WriteFile(dir_ / "huge.json",
              R"({"name": "Huge", "rows": 15000, "columns": 30000, "resolution": 72, "paths": [{"name": "P", )"
              R"("subpaths": [{"closed": true, "knots": [{"anchor": [10, 10]}, {"anchor": [29990, 14990]}]}]}]})");
    ASSERT_EQ(Run({"export", (dir_ / "huge.json").string(), "-o", "HUGE.eps", "-y"}).status, 0);
    ProgramRun capped = Run({"view", "HUGE.eps"});
    EXPECT_EQ(capped.status, 0) << capped.err;
    EXPECT_EQ(width(ReadFile(dir_ / "HUGE.png")), 4096);
    EXPECT_TRUE(Contains(capped.err, "HUGE.eps: 30000 x 15000 points: the picture is drawn 4096 pixels on its "
                                     "longer side, not at 144 pixels an inch"))
        << capped.err;
    EXPECT_EQ(Run({"view", "HUGE.eps", "-q", "-o", "quiet.png"}).err, "");
    ProgramRun asked = Run({"view", "HUGE.eps", "--size", "834", "-o", "asked.png"});
    EXPECT_EQ(asked.err, "");
    EXPECT_EQ(width(ReadFile(dir_ / "asked.png")), 834);
    // Fewer pixels than 2 an inch Ghostscript cannot draw: refused before
    // it runs, saying how many are needed.
    ProgramRun tooSmall = Run({"view", "HUGE.eps", "--size", "833", "-o", "small.png"});
    EXPECT_EQ(tooSmall.status, 2);
    EXPECT_TRUE(Contains(tooSmall.err, "tintorama: --size 833: a picture of 30000 x 15000 points needs at least 834 "
                                       "pixels on its longer side (Ghostscript draws at no less than 2 pixels an "
                                       "inch)\nusage: tintorama view"))
        << tooSmall.err;
    EXPECT_FALSE(fs::exists(dir_ / "small.png"));
    ProgramRun tooLarge = Run({"view", "HUGE.eps", "--size", "20001"});
    EXPECT_EQ(tooLarge.status, 2);
    EXPECT_TRUE(Contains(tooLarge.err, "option --size needs a whole number from 1 to 20000, not \"20001\""))
        << tooLarge.err;

    RunOptions noGhostscript;
    noGhostscript.environment = {"PATH=/nonexistent"};
    ProgramRun missing = Run({"view", "SQUARE.eps", "-o", "other.png"}, noGhostscript);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tintorama: Ghostscript (gs) is not installed: apt-get install ghostscript\n");
    EXPECT_FALSE(fs::exists(dir_ / "other.png"));
}
