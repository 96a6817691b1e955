// The command line of the formats: --format, --line-width and --fill, what
// each takes and what goes with what; and that the manual page and the
// shell completion name every option each command takes. Not tested here:
// what the formats hold (eps_formats_test).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"

namespace {

using tintorama::Command;
using tintorama::CommandLine;
using tintorama::ParseCommandLine;

TEST(FormatOptions, WhatTheyTakeAndWhatGoesWithWhat) {
    const struct {
        std::vector<std::string> args;
        std::string error;  // a piece of the error; "" : accepted
    } cases[] = {
        {{"export", "d.json", "-o", "x.pdf", "--fill", "--line-width", "2.5"}, ""},
        {{"export", "d.json", "-o", "-", "--format", "SVG"}, ""},
        {{"export", "d.json", "--format", "pdf"}, "needs --output FILE"},
        {{"export", "d.json", "-o", "x.eps", "--fill"}, "the EPS file is the module's own"},
        {{"export", "d.json", "-o", "x.bin", "--line-width", "2"}, "the EPS file is the module's own"},
        {{"export", "d.json", "-o", "x.pdf", "--format", "tiff"}, "takes eps, pdf, svg or png"},
        {{"export", "d.json", "-o", "x.pdf", "--line-width", "0"}, "more than 0 and at most 100"},
        {{"export", "d.json", "-o", "x.pdf", "--line-width", "101"}, "more than 0 and at most 100"},
        {{"export", "d.json", "-o", "x.pdf", "--line-width", "1e1"}, "more than 0 and at most 100"},
        {{"export", "d.json", "-o", "x.pdf", "--line-width", "1", "--line-width", "2"}, "given twice"},
        {{"view", "f.eps", "--format", "eps"}, "--format eps is the file itself"},
        // The choices named are exactly those view takes.
        {{"view", "f.eps", "--format", "jpg"}, "option --format takes pdf, svg or png, not \"jpg\""},
        {{"view", "f.eps", "-o", "-", "--format", "pdf", "--fill"}, ""},
        {{"import", "f.eps", "--fill"}, "--fill"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        const std::string what = c.args[0] + " ... " + c.args.back();
        if (c.error.empty()) {
            EXPECT_EQ(line.error, "") << what;
        } else {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << what << ": " << line.error;
        }
    }
    const CommandLine line = ParseCommandLine({"view", "f.eps", "--line-width", "0.25", "--fill"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.lineWidth, 0.25);
    EXPECT_TRUE(line.fill);
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each option of a command's rows is in the completion's list for that
// command and in the manual page.
TEST(FormatOptions, TheManualAndTheCompletionNameEveryOptionOfEachCommand) {
    const std::string completion = ReadText(std::string(PQ7_CLI_DIR) + "/tintorama-completion.bash");
    const std::string manual = ReadText(std::string(PQ7_CLI_DIR) + "/tintorama.1");
    ASSERT_FALSE(completion.empty());
    for (const tintorama::CommandEntry& command : tintorama::Commands()) {
        // The command's line of options: from "NAME) options=" to the next ";;".
        const std::size_t start = completion.find(std::string(command.name) + ") options=\"");
        ASSERT_NE(start, std::string::npos) << command.name;
        const std::string listed = completion.substr(start, completion.find(";;", start) - start) + " ";
        for (const tintorama::OptionDefinition& option : tintorama::Options()) {
            if ((option.commands & tintorama::ForCommand(command.command)) == 0 || option.store == nullptr) continue;
            const std::string name = std::string("--") + option.name;
            bool completed = false;
            for (const char* after : {" ", "\n", "\""}) completed = completed || listed.find(name + after) != std::string::npos;
            EXPECT_TRUE(completed) << name << " of " << command.name << " is not completed";
            std::string escaped;
            for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(manual.find(escaped), std::string::npos) << name << " is not in the manual";
        }
    }
}

}  // namespace
