// Reads tintorama's command line with getopt_long: a command, its operands
// and its options, in any order; "--name value", "--name=value", unique
// abbreviations of long names and the short forms. The options getopt_long
// is told of come from the option table; which meaning an option has is
// settled once the command is known.
#include "host/cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "host/cli/argument_vector.h"
#include "host/cli/command_table.h"
#include "host/cli/output_format.h"
#include "host/cli/near_name.h"

#ifndef TINTORAMA_VERSION
#define TINTORAMA_VERSION "0"
#endif

namespace tintorama {

namespace {

// getopt_long's code of the option table's row i: past every character.
constexpr int FIRST_ROW_CODE = 256;

// The long options and the short ones for getopt_long, one entry per name
// (the rows of one name that differ in meaning share it).
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions;
};

GetoptTables MakeGetoptTables() {
    GetoptTables tables;
    // "-": operands come back in order as code 1, wherever they stand
    // (whatever POSIXLY_CORRECT says); ":": a missing value is told from an
    // unknown option.
    tables.shortOptions = "-:";
    const std::span<const OptionDefinition> rows = Options();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionDefinition& row = rows[i];
        if (FindOption(row.name, Command::None) != &row) continue;  // a name's later meanings
        const int hasArgument = row.value != nullptr ? required_argument : no_argument;
        tables.longOptions.push_back(option{row.name, hasArgument, nullptr, FIRST_ROW_CODE + static_cast<int>(i)});
        if (row.letter != 0 && tables.shortOptions.find(row.letter) == std::string::npos) {
            tables.shortOptions += row.letter;
            if (row.value != nullptr) tables.shortOptions += ':';
        }
    }
    tables.longOptions.push_back(option{nullptr, 0, nullptr, 0});
    return tables;
}

// The table's first row for a getopt_long code (a letter or a row's code).
const OptionDefinition* RowOfCode(int code) {
    const std::span<const OptionDefinition> rows = Options();
    if (code >= FIRST_ROW_CODE && static_cast<std::size_t>(code - FIRST_ROW_CODE) < rows.size()) {
        return &rows[static_cast<std::size_t>(code - FIRST_ROW_CODE)];
    }
    if (code > 0 && code < 128) return FindOption(static_cast<char>(code), Command::None);
    return nullptr;
}

// How an option was named, for messages: "--output" or "-o".
std::string ShownAs(const OptionDefinition& row, const std::string& typed) {
    if (typed.size() >= 2 && typed[0] == '-' && typed[1] != '-' && row.letter != 0) {
        return std::string("-") + row.letter;
    }
    return std::string("--") + row.name;
}

// The option's name as typed, without its value: "--yes" for "--yes=no".
std::string TypedName(const char* typed) {
    std::string name = typed != nullptr ? typed : "";
    std::size_t equals = name.find('=');
    if (equals != std::string::npos) name.resize(equals);
    return name;
}

// The long names command takes (every name for Command::None).
std::vector<std::string> LongNamesFor(Command command) {
    std::vector<std::string> names;
    for (const OptionDefinition& row : Options()) {
        if (command != Command::None && (row.commands & ForCommand(command)) == 0) continue;
        if (std::find(names.begin(), names.end(), row.name) == names.end()) names.emplace_back(row.name);
    }
    return names;
}

// "option --out is ambiguous (--output, --output-dir)" for a typed name
// that begins more than one long name; "" otherwise.
std::string AmbiguityOf(const std::string& typed) {
    const std::string stem = typed.substr(2);
    std::string names;
    int count = 0;
    for (const std::string& name : LongNamesFor(Command::None)) {
        if (stem.empty() || name.rfind(stem, 0) != 0) continue;
        names += (count++ == 0 ? "--" : ", --") + name;
    }
    return count > 1 ? "option " + typed + " is ambiguous (" + names + ")" : "";
}

// What getopt_long found wrong, kept until the command is known.
struct Mistake {
    int code = 0;        // ':' a value is missing, '?' an unknown option or an unwanted value
    int letter = 0;      // getopt_long's optopt
    std::string typed;   // the option as typed, without its value
};

std::string DescribeMistake(const Mistake& mistake, Command command) {
    const OptionDefinition* row = RowOfCode(mistake.letter);
    const bool isLong = mistake.typed.rfind("--", 0) == 0;
    if (mistake.code == ':') {
        return "option " + (row != nullptr ? ShownAs(*row, mistake.typed) : mistake.typed) + " needs a value";
    }
    if (row != nullptr && isLong) return "option " + ShownAs(*row, mistake.typed) + " takes no value";
    if (!isLong) return std::string("unknown option -") + static_cast<char>(mistake.letter);
    std::string error = AmbiguityOf(mistake.typed);
    if (!error.empty()) return error;
    error = "unknown option " + mistake.typed;
    const std::string near = NearestName(mistake.typed.substr(2), LongNamesFor(command));
    if (!near.empty()) error += "; did you mean --" + near + "?";
    return error;
}

struct SeenOption {
    const OptionDefinition* row;  // the first row of its name
    OptionValue value;
};

// What only makes sense together, or apart.
std::string CheckCombinations(const CommandLine& line) {
    if (line.verbose && line.quiet) return "options --verbose and --quiet exclude each other";
    if (line.command == Command::View && line.format && ParseOutputFormat(*line.format) == OutputFormat::Eps) {
        return "view makes a pdf, svg or png file of an EPS file; --format eps is the file itself";
    }
    if (line.command != Command::Export) return "";
    // The format by --format, or by the --output name's extension.
    const OutputFormat format = line.format  ? *ParseOutputFormat(*line.format)
                                : line.output ? FormatOfName(*line.output, OutputFormat::Eps)
                                              : OutputFormat::Eps;
    if (format != OutputFormat::Eps && !line.output) {
        return std::string("option --format ") + (FormatExtension(format) + 1) +
               " needs --output FILE (- for standard output)";
    }
    if (format == OutputFormat::Eps && (line.fill || line.lineWidth)) {
        return "options --fill and --line-width draw the pdf, svg and png formats; the EPS file is the module's own";
    }
    if (line.output && line.outputDir) return "options --output and --output-dir exclude each other";
    const std::size_t documents = line.documents.size();
    if (line.output && documents > 1) return "option --output takes one DOCUMENT; use --output-dir for several";
    if (line.preview && documents > 1) return "option --preview takes one DOCUMENT";
    std::size_t fromInput = 0;
    for (const std::string& document : line.documents) fromInput += document == "-" ? 1 : 0;
    if (fromInput > 0 && documents > 1) return "standard input (-) can only be the one DOCUMENT";
    if (line.output == "-" && line.log) return "option --log does not go with --output - (standard output)";
    return "";
}

std::string UsageLineOf(const CommandEntry& entry, const char* lead) {
    return std::string(lead) + "tintorama " + entry.name + (entry.operands[0] != 0 ? " " : "") + entry.operands +
           " [OPTION...]\n";
}

// "usage: tintorama view FILE.eps [-o FILE.png] [--size PIXELS] [-q] [-v]":
// the command with each of its options, in the table's order, in lines of
// at most 79 characters.
std::string SynopsisOf(const CommandEntry& entry) {
    std::string lead = std::string("usage: tintorama ") + entry.name + " ";
    std::string text = lead + entry.operands;
    std::size_t lineStart = 0;
    const std::string indent(lead.size(), ' ');
    for (const OptionDefinition& row : Options()) {
        if ((row.commands & ForCommand(entry.command)) == 0 || row.store == nullptr) continue;
        std::string part = row.letter != 0 ? std::string("-") + row.letter : std::string("--") + row.name;
        if (row.value != nullptr) part += std::string(" ") + row.value;
        part = "[" + part + "]";
        if (text.size() - lineStart + 1 + part.size() > 79) {
            text += "\n" + indent;
            lineStart = text.size() - indent.size();
            text += part;
        } else {
            text += (text.size() == lineStart + lead.size() ? "" : " ") + part;
        }
    }
    return text + "\n";
}

// The column where the options' texts begin in a command's help.
constexpr std::size_t HELP_TEXT_COLUMN = 25;

// "  -o, --output FILE      save to FILE ..." and its further lines.
std::string OptionHelpLines(const OptionDefinition& row) {
    std::string left = row.letter != 0 ? std::string("  -") + row.letter + ", " : std::string("      ");
    left += std::string("--") + row.name + (row.value != nullptr ? std::string(" ") + row.value : "");
    const std::string indent(HELP_TEXT_COLUMN, ' ');
    std::string text = left.size() + 2 <= HELP_TEXT_COLUMN ? left + std::string(HELP_TEXT_COLUMN - left.size(), ' ')
                                                           : left + "\n" + indent;
    for (const char* c = row.help; *c != 0; ++c) {
        text += *c;
        if (*c == '\n') text += indent;
    }
    return text + "\n";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // getopt_long takes a writable argv; it permutes the pointers, not the
    // strings.
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("tintorama");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(storage);
    const GetoptTables tables = MakeGetoptTables();

    std::vector<SeenOption> seen;
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
    std::optional<Mistake> mistake;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;
    const int argc = static_cast<int>(argv.size()) - 1;
    for (;;) {
        optarg = nullptr;
        const int code = getopt_long(argc, argv.data(), tables.shortOptions.c_str(), tables.longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            operands.emplace_back(optarg);
            continue;
        }
        // The argument that held the option (its value may be the next one).
        const int at = optind - 1 - (optarg != nullptr && optarg == argv[static_cast<std::size_t>(optind - 1)] ? 1 : 0);
        const std::string typed = TypedName(at >= 1 && at < argc ? argv[static_cast<std::size_t>(at)] : "");
        if (code == '?' || code == ':') {
            if (!mistake) mistake = Mistake{code, optopt, typed};
            continue;
        }
        const OptionDefinition* row = RowOfCode(code);
        if (row == nullptr) continue;
        if (row->letter == 'h') help = true;
        if (row->letter == 'V') version = true;
        seen.push_back(SeenOption{row, OptionValue{ShownAs(*row, typed), optarg != nullptr ? optarg : ""}});
    }
    // What follows "--" is operands.
    for (int i = optind; i < argc; ++i) operands.emplace_back(argv[static_cast<std::size_t>(i)]);

    const CommandEntry* entry = operands.empty() ? nullptr : FindCommand(operands[0]);
    if (help) {
        line.command = Command::Help;
        if (entry != nullptr) line.helpFor = entry->command;
        return line;
    }
    if (version) {
        // --plugins and --module still say where the module is looked for.
        line.command = Command::Version;
        for (const SeenOption& option : seen) {
            std::string ignored;
            if (option.row->store == nullptr) continue;
            if (option.row->name == std::string("plugins") || option.row->name == std::string("module")) {
                option.row->store(&line, option.value, &ignored);
            }
        }
        return line;
    }
    if (entry != nullptr) line.command = entry->command;
    if (mistake) {
        line.error = DescribeMistake(*mistake, line.command);
        return line;
    }
    if (operands.empty()) {
        line.error = "no command given";
        return line;
    }
    if (entry == nullptr) {
        line.error = "unknown command \"" + operands[0] + "\"";
        std::vector<std::string> names;
        for (const CommandEntry& command : Commands()) names.emplace_back(command.name);
        const std::string near = NearestName(operands[0], names);
        if (!near.empty()) line.error += "; did you mean \"" + near + "\"?";
        return line;
    }
    const int given = static_cast<int>(operands.size()) - 1;
    if (given < entry->minimumOperands) {
        line.error = std::string(entry->name) + " needs a " + entry->operands;
        return line;
    }
    if (entry->maximumOperands >= 0 && given > entry->maximumOperands) {
        line.error = "unexpected argument \"" + operands[static_cast<std::size_t>(entry->maximumOperands) + 1] +
                     "\" for " + entry->name;
        return line;
    }
    for (std::size_t i = 1; i < operands.size(); ++i) {
        if (operands[i].empty()) {
            line.error = "an empty argument is no file name";
            return line;
        }
    }
    if (line.command == Command::Export) line.documents.assign(operands.begin() + 1, operands.end());
    if (line.command == Command::View || line.command == Command::Import) line.input = operands[1];

    for (const SeenOption& option : seen) {
        const OptionDefinition* meaning = FindOption(option.row->name, line.command);
        if (meaning == nullptr) {
            line.error = "option " + option.value.shownAs + " does not apply to " + entry->name;
            return line;
        }
        if (meaning->store != nullptr && !meaning->store(&line, option.value, &line.error)) return line;
    }
    line.error = CheckCombinations(line);
    return line;
}

std::string UsageLines() {
    std::string text;
    const char* lead = "usage: ";
    for (const CommandEntry& entry : Commands()) {
        text += UsageLineOf(entry, lead);
        lead = "       ";
    }
    text += "       tintorama COMMAND --help\n"
            "       tintorama -h | --help | -V | --version\n";
    return text;
}

std::string UsageAfterMistake(Command command) {
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr) return UsageLines() + "Try \"tintorama --help\" or \"tintorama COMMAND --help\".\n";
    return SynopsisOf(*entry) + "Try \"tintorama " + entry->name + " --help\" for what each does.\n";
}

std::string UsageText() {
    std::string text = UsageLines() + "\n";
    for (const CommandEntry& entry : Commands()) {
        std::string name = entry.name;
        name.resize(10, ' ');
        text += "  " + name + entry.summary + "\n";
    }
    text += "\n"
            "  -h, --help     this help; COMMAND --help: the options of COMMAND\n"
            "  -V, --version  the program's version and the module it finds\n"
            "\n"
            "Every command takes -q (quiet) and -v (verbose); - names standard input\n"
            "or standard output wherever a file is named.\n"
            "\n"
            "exit status: 0 done, 1 failed, 2 usage, 3 cancelled (nothing written),\n"
            "             4 refused by the module, 5 input or output name refused,\n"
            "             6 no usable module, 128 + N interrupted by signal N\n"
            "\n"
            "The manual: man tintorama. The document format: the manual's DOCUMENTS,\n"
            "or the README's \"Documents\".\n";
    return text;
}

std::string CommandHelpText(Command command) {
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr) return UsageText();
    std::string text = UsageLineOf(*entry, "usage: ") + "\n" + entry->help + "\n";
    for (const OptionDefinition& row : Options()) {
        if ((row.commands & ForCommand(command)) == 0 || row.letter == 'V') continue;
        text += OptionHelpLines(row);
    }
    if (entry->after[0] != 0) text += std::string("\n") + entry->after;
    return text + "\nSee man tintorama for the exit statuses and examples.\n";
}

std::string VersionText() { return std::string("tintorama ") + TINTORAMA_VERSION; }

}  // namespace tintorama
