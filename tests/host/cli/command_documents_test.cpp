// The README, the manual page and the bash completion name the options of
// the option table, each for the commands that take it, and the same exit
// statuses. (The help is made from the table itself.)
// Not tested here: what the options do (the conventions test and the
// other tests of this folder).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/command_table.h"

namespace {

using namespace tintorama;
using Pairs = std::set<std::pair<std::string, std::string>>;  // (long name, command)

// A file that cannot be opened gives an empty string and no error, so callers notice it only by
// what they then fail to find in the text.
std::string ReadSource(const std::string& path) {
    std::ifstream file(std::string(PQ7_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows of the Markdown table whose header line is header, cut into
// their cells.
std::vector<std::vector<std::string>> TableRows(const std::string& text, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Lines(text);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != header) ++at;
    // Skips the header and the rule line under it; the table ends at the first line that does not
    // start with "|". If the header is not found, at is already lines.size(), the loop does not
    // run and the result is empty.
    for (at += 2; at < lines.size() && lines[at].rfind("|", 0) == 0; ++at) {
        std::vector<std::string> cells;
        std::istringstream in(lines[at].substr(1));
        // Every further "|" ends a cell: " a | b |" gives "a" and "b", with no empty cell for the
        // end of the line. A "|" inside a cell's text would be taken for a border too.
        for (std::string cell; std::getline(in, cell, '|');) {
            const std::size_t first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') + 1 - first));
        }
        rows.push_back(cells);
    }
    return rows;
}

// Every command's name.
std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (const CommandEntry& entry : Commands()) names.emplace_back(entry.name);
    return names;
}

// What the option table says: each long name with each command that takes it.
Pairs TablePairs() {
    Pairs pairs;
    for (const OptionDefinition& option : Options()) {
        for (const CommandEntry& entry : Commands()) {
            // Several rows of one name merge here: the set keeps one pair for each name and
            // command, whichever row it came from.
            if ((option.commands & ForCommand(entry.command)) != 0) pairs.emplace(option.name, entry.name);
        }
    }
    return pairs;
}

TEST(CommandDocuments, TheReadmesOptionTableIsTheOptionTable) {
    const auto rows = TableRows(ReadSource("README.md"), "| Option | Commands | What it does |");
    ASSERT_FALSE(rows.empty());
    Pairs readme;
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 2u);
        // "`-o`, `--output FILE`": the long name is what follows "--".
        const std::size_t dashes = row[0].find("`--");
        ASSERT_NE(dashes, std::string::npos) << row[0];
        // For "`-o`, `--output FILE`" dashes is 6, the name starts at 9 and the blank is at 15, so
        // 15 - 6 - 3 = 6 characters, "output", are taken. An option without a value ends at its
        // closing backquote instead.
        const std::string name = row[0].substr(dashes + 3, row[0].find_first_of(" `", dashes + 3) - dashes - 3);
        std::vector<std::string> commands;
        if (row[1] == "every command") {
            commands = CommandNames();
        } else {
            std::istringstream in(row[1]);
            for (std::string command; std::getline(in, command, ',');) commands.push_back(command.substr(command.find_first_not_of(' ')));
        }
        for (const std::string& command : commands) readme.emplace(name, command);
    }
    // Whole sets are compared, so an option or a command too many in the README fails as much as
    // one left out.
    EXPECT_EQ(readme, TablePairs());
}

TEST(CommandDocuments, TheManualNamesEveryOptionAndEveryStatusOfTheReadme) {
    const std::string manual = ReadSource("host/cli/tintorama.1");
    const std::size_t options = manual.find(".SH OPTIONS");
    // The search for the next heading starts one character on, or it would find this one again. In
    // the last section find gives npos and substr stops at the end of the text. The heading itself
    // must exist, otherwise substr throws.
    const std::string section = manual.substr(options, manual.find(".SH ", options + 1) - options);
    // Each entry's first line: ".BR \\-o ", " \\-\\-output " \\fIFILE\\fP"".
    std::set<std::string> described;
    const std::vector<std::string> lines = Lines(section);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Only the line straight after .TP is an entry's tag; an option mentioned in a description
        // is not counted as described.
        if (lines[i - 1] != ".TP") continue;
        const std::size_t at = lines[i].find("\\-\\-");
        if (at == std::string::npos) continue;
        std::string name;
        // The marker is four characters long in the file, hence at + 4. An escaped hyphen inside
        // the name takes two characters and becomes one, so "output\-dir" is read as "output-dir";
        // the name ends at the first character that is neither that nor a lower-case letter.
        for (std::size_t k = at + 4; k < lines[i].size(); ++k) {
            if (lines[i].compare(k, 2, "\\-") == 0) {
                name += '-';
                ++k;
            } else if (std::islower(static_cast<unsigned char>(lines[i][k]))) {
                name += lines[i][k];
            } else {
                break;
            }
        }
        described.insert(name);
    }
    std::set<std::string> names;
    for (const OptionDefinition& option : Options()) names.insert(option.name);
    EXPECT_EQ(described, names);

    // The statuses: the README's table, the manual's list and the help.
    std::set<std::string> readme;
    for (const auto& row : TableRows(ReadSource("README.md"), "| Exit status | Meaning | Given by |")) {
        readme.insert(row[0]);
    }
    std::set<std::string> listed;
    const std::size_t statuses = manual.find(".SH EXIT STATUS");
    for (const std::string& line : Lines(manual.substr(statuses, manual.find(".SH ", statuses + 1) - statuses))) {
        if (line.rfind(".B ", 0) != 0) continue;
        std::string status = line.substr(3);
        // A status with blanks stands in quotes in the manual, as "128 + N", and loses them here
        // to equal the README's cell.
        if (status.size() > 1 && status.front() == '"') status = status.substr(1, status.size() - 2);
        listed.insert(status);
    }
    EXPECT_EQ(listed, readme);
    // The list is also fixed here, so the README and the manual cannot change together unnoticed.
    EXPECT_EQ(readme, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "128 + N"}));
    for (const char* status : {"0 done", "1 failed", "2 usage", "3 cancelled", "4 refused", "5 input", "6 no usable",
                               "128 + N"}) {
        EXPECT_NE(UsageText().find(status), std::string::npos) << status;
    }
}

// The completion, run by bash with the two helpers of bash-completion it
// uses put in place.
std::set<std::string> Completed(const std::string& command) {
    // The stubs must be defined before the source command, as the completion file may call
    // complete while it is read. COMP_CWORD 2 points at the "--" after the command, so cur is "--"
    // and prev the command. The command goes in unquoted and must be one plain word.
    const std::string script = std::string("_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; "
                                           "cur=${words[cword]}; prev=${words[cword-1]}; }; _filedir() { :; }; "
                                           "complete() { :; }; source '") +
                               PQ7_SOURCE_DIR + "/host/cli/tintorama-completion.bash'; COMP_WORDS=(tintorama " +
                               command + " --); COMP_CWORD=2; _tintorama; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::string quoted;
    // The script is passed to bash -c within single quotes, so each quote in it closes the string,
    // adds an escaped quote and opens the string again.
    for (char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* pipe = popen(("bash -c '" + quoted + "'").c_str(), "r");
    std::set<std::string> words;
    if (pipe == nullptr) return words;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string word = line;
        if (!word.empty() && word.back() == '\n') word.pop_back();
        // With nothing to offer, printf still prints one empty line, which must not count as a
        // word.
        if (!word.empty()) words.insert(word);
    }
    pclose(pipe);
    return words;
}

TEST(CommandDocuments, TheCompletionOffersEachCommandsOptions) {
    for (const CommandEntry& entry : Commands()) {
        std::set<std::string> expected;
        for (const OptionDefinition& option : Options()) {
            // The option with the letter V is left out of the expected set, and since the sets
            // must be equal, the completion may not offer it after a command.
            if ((option.commands & ForCommand(entry.command)) != 0 && option.letter != 'V') {
                expected.insert(std::string("--") + option.name);
            }
        }
        EXPECT_EQ(Completed(entry.name), expected) << entry.name;
    }
}

}  // namespace
