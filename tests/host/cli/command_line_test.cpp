// tintorama's command line, its output names and its closing reports of an
// export, in-process.
// Not tested here: running the commands (cli_run_test does, end to end).
#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/cli/command_line.h"
#include "host/cli/command_table.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "host/cli/near_name.h"
#include "host/cli/output_name.h"
#include "platform/user.h"

namespace {

using namespace tintorama;

TEST(CommandLine, CommandsArgumentsAndOptionsAreRead) {
    CommandLine line = ParseCommandLine({"export", "--yes", "doc.json", "--output=out.eps", "--plugins", "dir",
                                         "--module", "m.so", "--batch", "--log"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.command, Command::Export);
    EXPECT_EQ(line.documents, std::vector<std::string>{"doc.json"});
    EXPECT_EQ(line.output, "out.eps");
    EXPECT_TRUE(line.yes);
    EXPECT_TRUE(line.batch);
    EXPECT_TRUE(line.log);
    EXPECT_EQ(line.plugins, "dir");
    EXPECT_EQ(line.module, "m.so");

    line = ParseCommandLine({"export", "-o", "x.eps", "-y", "--", "-doc.json"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.documents, std::vector<std::string>{"-doc.json"});
    EXPECT_EQ(line.output, "x.eps");
    EXPECT_TRUE(line.yes);

    line = ParseCommandLine({"modules"});
    EXPECT_EQ(line.command, Command::Modules);
    EXPECT_FALSE(line.output.has_value());
    EXPECT_EQ(ParseCommandLine({"about", "--batch"}).command, Command::About);

    // Several documents, standard input, and the options of people's tools.
    line = ParseCommandLine({"export", "a.json", "-qj4", "b.json", "--output-dir", "out", "--out-dir=x"});
    EXPECT_EQ(line.error, "unknown option --out-dir");
    line = ParseCommandLine({"export", "a.json", "-qj4", "b.json", "--output-d", "out"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.documents, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_TRUE(line.quiet);
    EXPECT_EQ(line.jobs, 4);
    EXPECT_EQ(line.outputDir, "out");
    line = ParseCommandLine({"export", "-", "-o", "-", "-v", "--progress", "--preview", "p.png"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.documents, std::vector<std::string>{"-"});
    EXPECT_EQ(line.output, "-");
    EXPECT_TRUE(line.verbose && line.progress);
    EXPECT_EQ(line.preview, "p.png");
    line = ParseCommandLine({"view", "X.EPS", "--size", "800", "-o", "x.png"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.command, Command::View);
    EXPECT_EQ(line.input, "X.EPS");
    EXPECT_EQ(line.size, 800);
    EXPECT_EQ(line.output, "x.png");
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(ParseCommandLine({"--help"}).command, Command::Help);
    EXPECT_EQ(ParseCommandLine({"--help"}).helpFor, Command::None);
    EXPECT_EQ(ParseCommandLine({"export", "--bogus", "-h"}).command, Command::Help);
    EXPECT_EQ(ParseCommandLine({"export", "--bogus", "-h"}).helpFor, Command::Export);
    EXPECT_EQ(ParseCommandLine({"view", "--help"}).helpFor, Command::View);
    EXPECT_EQ(ParseCommandLine({"--version"}).command, Command::Version);
    EXPECT_EQ(ParseCommandLine({"-V"}).command, Command::Version);
    EXPECT_EQ(ParseCommandLine({"modules", "--version"}).command, Command::Version);
    // Each command's help names its own options; the general one lists -h
    // and -V and points to the manual.
    EXPECT_NE(CommandHelpText(Command::Export).find("--output-dir DIR"), std::string::npos);
    EXPECT_EQ(CommandHelpText(Command::Modules).find("--output"), std::string::npos);
    EXPECT_NE(UsageText().find("-V, --version"), std::string::npos);
    EXPECT_NE(UsageText().find("man tintorama"), std::string::npos);
    EXPECT_EQ(VersionText().rfind("tintorama ", 0), 0u);
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"print"}, "unknown command \"print\""},
        {{"export"}, "export needs a DOCUMENT..."},
        {{"view"}, "view needs a FILE.eps"},
        {{"view", "a.eps", "b.eps"}, "unexpected argument \"b.eps\" for view"},
        {{"modules", "extra"}, "unexpected argument \"extra\" for modules"},
        {{"about", "--bogus"}, "unknown option --bogus"},
        {{"about", "-x"}, "unknown option -x"},
        {{"export", "a.json", "--output"}, "option --output needs a value"},
        {{"export", "a.json", "--output="}, "option --output needs a value that is not empty"},
        {{"export", "a.json", "-o", "x", "--output", "y"}, "option --output given twice"},
        {{"export", "a.json", "--yes=no"}, "option --yes takes no value"},
        {{"modules", "--yes"}, "option --yes does not apply to modules"},
        {{"about", "--output", "x.eps"}, "option --output does not apply to about"},
        {{"modules", "--batch"}, "option --batch does not apply to modules"},
        {{"view", "a.eps", "--yes"}, "option --yes does not apply to view"},
        {{"export", "a.json", "-j", "0"}, "option -j needs a whole number from 1 to 256, not \"0\""},
        {{"export", "a.json", "--jobs=4x"}, "option --jobs needs a whole number from 1 to 256, not \"4x\""},
        {{"view", "a.eps", "--size", "-3"}, "option --size needs a whole number from 1 to 20000, not \"-3\""},
        {{"export", "a.json", "-v", "-q"}, "options --verbose and --quiet exclude each other"},
        {{"export", "a.json", "b.json", "-o", "x.eps"}, "option --output takes one DOCUMENT; use --output-dir for several"},
        {{"export", "a.json", "-o", "x.eps", "--output-dir", "d"}, "options --output and --output-dir exclude each other"},
        {{"export", "a.json", "b.json", "--preview", "p.png"}, "option --preview takes one DOCUMENT"},
        {{"export", "-", "b.json"}, "standard input (-) can only be the one DOCUMENT"},
        {{"export", "a.json", "-o", "-", "--log"}, "option --log does not go with --output - (standard output)"},
        {{"export", ""}, "an empty argument is no file name"},
        {{"export", "a.json", "--out=x"}, "option --out is ambiguous (--output, --output-dir)"},
        {{"export", "a.json", "--ouptut", "x"}, "unknown option --ouptut; did you mean --output?"},
        {{"view", "a.eps", "--sizes", "9"}, "unknown option --sizes; did you mean --size?"},
        // Only the options of the command are near: view takes no --yes.
        {{"view", "a.eps", "--yess"}, "unknown option --yess"},
        {{"exprot", "a.json"}, "unknown command \"exprot\"; did you mean \"export\"?"},
        {{"x"}, "unknown command \"x\""},
        {{"view", "a.eps", "--strokes", "none"}, "option --strokes does not apply to view"},
        {{"import", "a.svg", "--size", "3"}, "option --size does not apply to import"},
        {{"export", "a.json", "--strokes", "dotted"}, "option --strokes takes centre, outline or none, not \"dotted\""},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.error, c.error) << (c.args.empty() ? "" : c.args[0]);
    }
}

// The option table's rows of one name are one option with several
// meanings: the same letter and the same need of a value, never two
// meanings for one command.
TEST(CommandLine, TheOptionTablesRowsOfOneNameAgree) {
    for (const OptionDefinition& row : Options()) {
        const OptionDefinition* first = FindOption(row.name, Command::None);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(row.letter, first->letter) << row.name;
        EXPECT_EQ(row.value == nullptr, first->value == nullptr) << row.name;
        EXPECT_NE(row.help[0], 0) << row.name;
        for (const CommandEntry& entry : Commands()) {
            if ((row.commands & ForCommand(entry.command)) != 0) {
                EXPECT_EQ(FindOption(row.name, entry.command), &row) << row.name << " for " << entry.name;
            }
        }
    }
    // Every command takes these.
    for (const CommandEntry& entry : Commands()) {
        for (const char* name : {"help", "quiet", "verbose"}) {
            EXPECT_NE(FindOption(name, entry.command), nullptr) << name << " for " << entry.name;
        }
    }
}

TEST(CommandLine, ANearNameIsAtMostTwoEditsAway) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    };
    const Case cases[] = {
        {"output", "output", 0}, {"ouptut", "output", 1}, {"outpt", "output", 1}, {"outputt", "output", 1},
        {"oitput", "output", 1}, {"", "yes", 3},          {"jbos", "jobs", 1},    {"strokes", "sizes", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
    EXPECT_EQ(NearestName("ouptut", {"yes", "output", "output-dir"}), "output");
    EXPECT_EQ(NearestName("x", {"yes", "v"}), "");  // one letter is no slip of a longer name
    EXPECT_EQ(NearestName("verbos", {"verbose", "version"}), "verbose");
    EXPECT_EQ(NearestName("frobnicate", {"export", "view"}), "");
}

TEST(OutputName, AUsableNameGetsItsDosForm) {
    OutputName name;
    std::string error;
    ASSERT_TRUE(CheckOutputName("/tmp/some dir/../X.EPS", &name, &error)) << error;
    EXPECT_EQ(name.posixPath, "/tmp/X.EPS");
    EXPECT_EQ(name.dosName, "Z:\\tmp\\X.EPS");
    ASSERT_TRUE(CheckOutputName("rel.eps", &name, &error)) << error;
    EXPECT_EQ(name.posixPath, (std::filesystem::current_path() / "rel.eps").string());
    // Blanks around the name go on both sides; those inside it stay.
    ASSERT_TRUE(CheckOutputName("  /tmp/a b.eps   ", &name, &error)) << error;
    EXPECT_EQ(name.given, "/tmp/a b.eps");
    EXPECT_EQ(name.posixPath, "/tmp/a b.eps");
    EXPECT_EQ(name.dosName, "Z:\\tmp\\a b.eps");
}

TEST(OutputName, NamesTheModuleCannotTakeAreRefused) {
    struct Case {
        std::string given;
        std::string error;
    };
    const std::string longName = "/tmp/" + std::string(250, 'n');
    const Case cases[] = {
        {"", "the output name is empty"},
        {"/tmp/a\\b.eps", "/tmp/a\\b.eps: a file name with a backslash cannot be saved by the module (it reads one "
                          "as a directory separator)"},
        {"/tmp/a\tb.eps", "/tmp/a\tb.eps: a file name with a control character cannot be saved by the module"},
        {"/tmp/", "/tmp/: names a directory, not a file"},
        {"   ", "the output name is empty"},
        {"/tmp/a\xC2\x85.eps", "the output name: holds the control character U+0085 at position 7; it would make "
                               "the name show as another"},
        {"/tmp/gpj\xE2\x80\xAE.eps", "the output name: holds the bidirectional control U+202E at position 9; it "
                                    "would make the name show as another"},
        {"/tmp/*.eps", "/tmp/*.eps: a file name with a wildcard (* or ?) cannot be saved by the module (its save "
                       "dialog lists the files matching it instead)"},
        {"/tmp", "/tmp: is a directory"},
        {longName, longName + ": the full name is 257 characters as the module sees it; the save dialog takes at "
                              "most 254"},
    };
    for (const Case& c : cases) {
        OutputName name;
        std::string error;
        EXPECT_FALSE(CheckOutputName(c.given, &name, &error)) << c.given;
        EXPECT_EQ(error, c.error) << c.given;
    }
    OutputName name;
    std::string error;
    EXPECT_TRUE(CheckOutputName("/tmp/" + std::string(247, 'n'), &name, &error)) << error;  // 254 as Z:\tmp\...
}

WatchedBox Box(const char* text, UINT style, int answer, bool insideDialog) {
    return WatchedBox{text, "Paths", style, answer, insideDialog};
}

TEST(ExportReport, EachEndingHasItsStatusAndLine) {
    struct Case {
        const char* what;
        ExportFacts facts;
        int status;
        const char* message;
        bool isResult;
    };
    auto facts = [](std::int16_t start, std::vector<WatchedBox> boxes = {}, bool batch = true) {
        ExportFacts f;
        f.startResult = start;
        if (start == RESULT_OK) f.finishResult = RESULT_OK;
        f.boxes = std::move(boxes);
        f.batch = batch;
        f.fileName = "/work/X.EPS";
        f.filePath = "/work/X.EPS";
        f.platformError = PlatformError{EFBIG, "write", "Z:\\work\\~PQ71A2B.TMP", "", true};
        return f;
    };
    ExportFacts prepareFailed = facts(RESULT_OK);
    prepareFailed.prepareResult = RESULT_NO_MEMORY;
    prepareFailed.startResult.reset();
    prepareFailed.platformError = PlatformError{};
    ExportFacts finishFailed = facts(RESULT_OK);
    finishFailed.finishResult = RESULT_BAD_SELECTOR;
    finishFailed.platformError = PlatformError{};
    ExportFacts inPlace = facts(RESULT_WRITE_ERROR);
    inPlace.platformError = PlatformError{ENOSPC, "write", "Z:\\work\\X.EPS", "", false};
    ExportFacts throughALink = facts(RESULT_WRITE_ERROR);
    throughALink.platformError = PlatformError{EACCES, "open", "Z:\\real\\Y.EPS", "", false};
    ExportFacts modeNotGiven = facts(RESULT_WRITE_ERROR);
    modeNotGiven.platformError =
        PlatformError{EPERM, "mode", "Z:\\work\\~PQ71A2B.TMP", "the old file is kept as it was", true};
    ExportFacts folderNotSynced = facts(RESULT_WRITE_ERROR);
    folderNotSynced.platformError = PlatformError{
        EIO, "sync", "Z:\\work", "the new file is in place, but the folder's record of it may not survive a crash",
        false, true};
    ExportFacts hostShort = facts(RESULT_OK);
    hostShort.hostFaults = {"no selector left to hand over path 7"};
    const Case cases[] = {
        {"exported", facts(RESULT_OK), STATUS_OK, "exported to /work/X.EPS", true},
        {"cancelled", facts(RESULT_STOPPED), STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written",
         false},
        {"refused",
         facts(RESULT_STOPPED, {Box("The document is too big for Vectorsmith's coordinate space", 0x30, IDOK, false)}),
         STATUS_REFUSED, "refused: The document is too big for Vectorsmith's coordinate space", false},
        {"replacement declined in batch",
         facts(RESULT_STOPPED, {Box("The File exists. Overwrite it?", 0x21, IDCANCEL, true)}), STATUS_CANCELLED,
         "cancelled: /work/X.EPS exists; use --yes to replace it", false},
        {"replacement declined at the terminal, then cancelled",
         facts(RESULT_STOPPED, {Box("The File exists. Overwrite it?", 0x21, IDCANCEL, true)}, false),
         STATUS_CANCELLED, "cancelled: the save dialog was closed; nothing written", false},
        {"the dialog's own refusal in batch",
         facts(RESULT_STOPPED, {Box("Z:\\NO\\X.EPS\nPath does not exist.\r\nCheck it.", 0x30, IDOK, true)}),
         STATUS_FAILED, "failed: the save dialog did not take /work/X.EPS: Z:\\NO\\X.EPS Path does not exist. Check it.",
         false},
        {"a write error on the work file", facts(RESULT_WRITE_ERROR), STATUS_FAILED,
         "failed: cannot write /work/X.EPS: File too large (writing the work file /work/~PQ71A2B.TMP)", false},
        {"a write error on the file itself", inPlace, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: No space left on device", false},
        {"a failure on the file a link leads to", throughALink, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Permission denied (opening /real/Y.EPS)", false},
        {"the mode could not be given", modeNotGiven, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Operation not permitted: the old file is kept as it was (setting the mode "
         "of the work file /work/~PQ71A2B.TMP)",
         false},
        {"the folder could not be synced after the move", folderNotSynced, STATUS_FAILED,
         "failed: cannot write /work/X.EPS: Input/output error: the new file is in place, but the folder's record of "
         "it may not survive a crash (syncing the folder /work)",
         false},
        {"an unnamed code", facts(-7), STATUS_FAILED,
         "failed: the module answered the start selector with -7: File too large (writing the work file "
         "/work/~PQ71A2B.TMP)",
         false},
        {"prepare failed", prepareFailed, STATUS_FAILED,
         "failed: the module answered the prepare selector with -108 (out of memory)", false},
        {"finish failed", finishFailed, STATUS_FAILED,
         "failed: the module answered the finish selector with -30200 (unknown selector)", false},
        {"the host could not hand over a path", hostShort, STATUS_FAILED,
         "failed: the host ran short (no selector left to hand over path 7); /work/X.EPS lacks what the host "
         "could not hand over",
         false},
    };
    for (const Case& c : cases) {
        ExportReport report = ReportExport(c.facts);
        EXPECT_EQ(report.status, c.status) << c.what;
        EXPECT_EQ(report.message, c.message) << c.what;
        EXPECT_EQ(report.isResult, c.isResult) << c.what;
    }
}

}  // namespace
