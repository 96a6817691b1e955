// tintorama's command line and its table of options, in-process.
// Not tested here: running the commands (cli_run_test does, end to end),
// the output name (output_name_test), the near name offered for a slip
// (near_name_test) and the closing reports (export_report_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"

namespace {

using namespace tintorama;

TEST(CommandLine, CommandsArgumentsAndOptionsAreRead) {
    // Options stand before and after the document, with their value after "=" or as the next
    // argument. "--output" is also the beginning of "--output-dir"; the full name has to win over
    // the abbreviation.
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

    // After "--" nothing is an option any more, so a name that starts with a dash can be given as
    // a document.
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
    // "--out-dir" begins no option's name, so it is not an abbreviation, and the exact text shows
    // that no near name is offered for it either.
    EXPECT_EQ(line.error, "unknown option --out-dir");
    // "-qj4" is -q and -j with the value 4 in one argument. "--output-d" is accepted because only
    // --output-dir begins with it; "--out" fits two names and is refused in MistakesAreNamed.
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
    // The file of view is kept in input, while those of export are kept in documents.
    EXPECT_EQ(line.input, "X.EPS");
    EXPECT_EQ(line.size, 800);
    EXPECT_EQ(line.output, "x.png");
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(ParseCommandLine({"--help"}).command, Command::Help);
    EXPECT_EQ(ParseCommandLine({"--help"}).helpFor, Command::None);
    // The mistake comes before -h, so the parser may not give up at the first unknown option: it
    // has to see the request for help and still remember which command it was for.
    EXPECT_EQ(ParseCommandLine({"export", "--bogus", "-h"}).command, Command::Help);
    EXPECT_EQ(ParseCommandLine({"export", "--bogus", "-h"}).helpFor, Command::Export);
    EXPECT_EQ(ParseCommandLine({"view", "--help"}).helpFor, Command::View);
    EXPECT_EQ(ParseCommandLine({"--version"}).command, Command::Version);
    EXPECT_EQ(ParseCommandLine({"-V"}).command, Command::Version);
    EXPECT_EQ(ParseCommandLine({"modules", "--version"}).command, Command::Version);
    // Each command's help names its own options; the general one lists -h
    // and -V and points to the manual.
    EXPECT_NE(CommandHelpText(Command::Export).find("--output-dir DIR"), std::string::npos);
    // The search for "--output" would also find "--output-dir", so this one check rules out both.
    EXPECT_EQ(CommandHelpText(Command::Modules).find("--output"), std::string::npos);
    EXPECT_NE(UsageText().find("-V, --version"), std::string::npos);
    EXPECT_NE(UsageText().find("man tintorama"), std::string::npos);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // version itself open.
    EXPECT_EQ(VersionText().rfind("tintorama ", 0), 0u);
}

TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each row gives one command line and the whole message expected, so a change of wording has
    // to be made here too. The short and the long form count as one option: "-o x --output y" is
    // given twice. A number must be digits throughout and within its range: 0 and "4x" fail for
    // the jobs, whose range is 1 to 256. The number messages name the option as it was typed, -j
    // or --jobs.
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
        // The first case has no arguments at all, so args[0] may be read only after the check for
        // empty.
        EXPECT_EQ(line.error, c.error) << (c.args.empty() ? "" : c.args[0]);
    }
}

// The option table's rows of one name are one option with several
// meanings: the same letter and the same need of a value, never two
// meanings for one command.
TEST(CommandLine, TheOptionTablesRowsOfOneNameAgree) {
    for (const OptionDefinition& row : Options()) {
        // Command::None looks the name up without regard to a command. The row found is the one
        // that the others of its name are measured against; for a name with a single row it is
        // that row itself.
        const OptionDefinition* first = FindOption(row.name, Command::None);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(row.letter, first->letter) << row.name;
        // Only whether a value is needed has to agree; the text that names the value may differ
        // from row to row.
        EXPECT_EQ(row.value == nullptr, first->value == nullptr) << row.name;
        EXPECT_NE(row.help[0], 0) << row.name;
        for (const CommandEntry& entry : Commands()) {
            if ((row.commands & ForCommand(entry.command)) != 0) {
                // Addresses are compared, not contents. If two rows of one name both claimed a
                // command, the lookup could return only one of them and the other would fail here.
                // This needs Options() to give the same stored rows at every call, not copies.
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

}  // namespace
