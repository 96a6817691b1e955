// Reads tintorama's command line with getopt_long: a command, its operands
// and its options, in any order; "--name value", "--name=value", unique
// abbreviations of long names and the short forms.
#include "host/cli/command_line.h"

#include <getopt.h>

#include <charconv>
#include <cstring>

#include "host/cli/command_table.h"
#include "host/cli/output_format.h"

#ifndef TINTORAMA_VERSION
#define TINTORAMA_VERSION "0"
#endif

namespace tintorama {

namespace {

// getopt_long's codes for the options without a short form.
enum LongOnly : int {
    LONG_PLUGINS = 256,
    LONG_MODULE,
    LONG_BATCH,
    LONG_LOG,
    LONG_PROGRESS,
    LONG_OUTPUT_DIR,
    LONG_PREVIEW,
    LONG_SIZE,
    LONG_NAME,
    LONG_RESOLUTION,
    LONG_FORMAT,
    LONG_LINE_WIDTH,
    LONG_FILL,
};

struct OptionDefinition {
    option getopt;  // name, has_arg, flag (null), code
    unsigned bit;   // OptionBit; 0 for --help and --version
};

constexpr OptionDefinition OPTIONS[] = {
    {{"help", no_argument, nullptr, 'h'}, 0},
    {{"version", no_argument, nullptr, 'V'}, 0},
    {{"plugins", required_argument, nullptr, LONG_PLUGINS}, OPTION_PLUGINS},
    {{"module", required_argument, nullptr, LONG_MODULE}, OPTION_MODULE},
    {{"batch", no_argument, nullptr, LONG_BATCH}, OPTION_BATCH},
    {{"log", no_argument, nullptr, LONG_LOG}, OPTION_LOG},
    {{"output", required_argument, nullptr, 'o'}, OPTION_OUTPUT},
    {{"yes", no_argument, nullptr, 'y'}, OPTION_YES},
    {{"verbose", no_argument, nullptr, 'v'}, OPTION_VERBOSE},
    {{"quiet", no_argument, nullptr, 'q'}, OPTION_QUIET},
    {{"progress", no_argument, nullptr, LONG_PROGRESS}, OPTION_PROGRESS},
    {{"output-dir", required_argument, nullptr, LONG_OUTPUT_DIR}, OPTION_OUTPUT_DIR},
    {{"jobs", required_argument, nullptr, 'j'}, OPTION_JOBS},
    {{"preview", required_argument, nullptr, LONG_PREVIEW}, OPTION_PREVIEW},
    {{"size", required_argument, nullptr, LONG_SIZE}, OPTION_SIZE},
    {{"name", required_argument, nullptr, LONG_NAME}, OPTION_NAME},
    {{"resolution", required_argument, nullptr, LONG_RESOLUTION}, OPTION_RESOLUTION},
    {{"format", required_argument, nullptr, LONG_FORMAT}, OPTION_FORMAT},
    {{"line-width", required_argument, nullptr, LONG_LINE_WIDTH}, OPTION_LINE_WIDTH},
    {{"fill", no_argument, nullptr, LONG_FILL}, OPTION_FILL},
};
// "-": operands come back in order as code 1, wherever they stand (whatever
// POSIXLY_CORRECT says); ":": a missing value is told from an unknown option.
constexpr char SHORT_OPTIONS[] = "-:hVo:yvqj:";
constexpr int MAXIMUM_JOBS = 256;
constexpr int MAXIMUM_SIZE = 20000;
constexpr double MAXIMUM_LINE_WIDTH = 100;  // points

const OptionDefinition* FindByCode(int code) {
    for (const OptionDefinition& definition : OPTIONS) {
        if (definition.getopt.val == code) return &definition;
    }
    return nullptr;
}

// How an option was named, for messages: "--output" or "-o".
std::string ShownAs(const OptionDefinition& definition, const char* typed) {
    const int code = definition.getopt.val;
    if (typed != nullptr && typed[0] == '-' && typed[1] != '-' && code < 256) return std::string("-") + static_cast<char>(code);
    return std::string("--") + definition.getopt.name;
}

// The option's name as typed, without its value: "--yes" for "--yes=no".
std::string TypedName(const char* typed) {
    std::string name = typed != nullptr ? typed : "";
    std::size_t equals = name.find('=');
    if (equals != std::string::npos) name.resize(equals);
    return name;
}

// "option --out is ambiguous (--output, --output-dir)" for a typed name
// that begins more than one long name; "" otherwise.
std::string AmbiguityOf(const std::string& typed) {
    const std::string stem = typed.substr(2);
    std::string names;
    int count = 0;
    for (const OptionDefinition& definition : OPTIONS) {
        if (stem.empty() || std::string(definition.getopt.name).rfind(stem, 0) != 0) continue;
        names += (count++ == 0 ? "--" : ", --") + std::string(definition.getopt.name);
    }
    return count > 1 ? "option " + typed + " is ambiguous (" + names + ")" : "";
}

struct SeenOption {
    const OptionDefinition* definition;
    std::string shownAs;
    std::string value;
};

bool SetValue(std::optional<std::string>* target, const SeenOption& seen, std::string* error) {
    if (target->has_value()) {
        *error = "option " + seen.shownAs + " given twice";
        return false;
    }
    if (seen.value.empty()) {
        *error = "option " + seen.shownAs + " needs a value that is not empty";
        return false;
    }
    *target = seen.value;
    return true;
}

bool SetNumber(int* target, int maximum, const SeenOption& seen, std::string* error) {
    const char* first = seen.value.data();
    const char* last = first + seen.value.size();
    int value = 0;
    auto [end, failure] = std::from_chars(first, last, value);
    if (failure != std::errc{} || end != last || value < 1 || value > maximum) {
        *error = "option " + seen.shownAs + " needs a whole number from 1 to " + std::to_string(maximum) + ", not \"" +
                 seen.value + "\"";
        return false;
    }
    *target = value;
    return true;
}

bool SetFormat(std::optional<std::string>* target, const SeenOption& seen, std::string* error) {
    if (!SetValue(target, seen, error)) return false;
    if (!ParseOutputFormat(**target)) {
        *error = "option " + seen.shownAs + " takes eps, pdf, svg or png, not \"" + seen.value + "\"";
        return false;
    }
    return true;
}

bool SetLineWidth(std::optional<double>* target, const SeenOption& seen, std::string* error) {
    if (target->has_value()) {
        *error = "option " + seen.shownAs + " given twice";
        return false;
    }
    double value = 0;
    const char* first = seen.value.data();
    const char* last = first + seen.value.size();
    auto [end, failure] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (failure != std::errc{} || end != last || !(value > 0) || value > MAXIMUM_LINE_WIDTH) {
        *error = "option " + seen.shownAs + " needs a width in points, more than 0 and at most 100, not \"" +
                 seen.value + "\"";
        return false;
    }
    *target = value;
    return true;
}

bool ApplyOption(const SeenOption& option, CommandLine* line) {
    std::optional<std::string> text;
    std::string* error = &line->error;
    switch (option.definition->bit) {
    case OPTION_PLUGINS:
    case OPTION_MODULE: {
        std::string& target = option.definition->bit == OPTION_PLUGINS ? line->plugins : line->module;
        if (!target.empty()) text = target;
        if (!SetValue(&text, option, error)) return false;
        target = *text;
        return true;
    }
    case OPTION_OUTPUT: return SetValue(&line->output, option, error);
    case OPTION_OUTPUT_DIR: return SetValue(&line->outputDir, option, error);
    case OPTION_PREVIEW: return SetValue(&line->preview, option, error);
    case OPTION_NAME: return SetValue(&line->name, option, error);
    case OPTION_RESOLUTION: return SetValue(&line->resolution, option, error);
    case OPTION_FORMAT: return SetFormat(&line->format, option, error);
    case OPTION_LINE_WIDTH: return SetLineWidth(&line->lineWidth, option, error);
    case OPTION_FILL: line->fill = true; return true;
    case OPTION_JOBS: return SetNumber(&line->jobs, MAXIMUM_JOBS, option, error);
    case OPTION_SIZE: return SetNumber(&line->size, MAXIMUM_SIZE, option, error);
    case OPTION_BATCH: line->batch = true; return true;
    case OPTION_LOG: line->log = true; return true;
    case OPTION_YES: line->yes = true; return true;
    case OPTION_VERBOSE: line->verbose = true; return true;
    case OPTION_QUIET: line->quiet = true; return true;
    case OPTION_PROGRESS: line->progress = true; return true;
    default: return true;
    }
}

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

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // getopt_long takes a writable argv; it permutes the pointers, not the
    // strings.
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("tintorama");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<option> longOptions;
    for (const OptionDefinition& definition : OPTIONS) longOptions.push_back(definition.getopt);
    longOptions.push_back(option{nullptr, 0, nullptr, 0});

    std::vector<SeenOption> seen;
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
    std::string error;
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;
    const int argc = static_cast<int>(argv.size()) - 1;
    for (;;) {
        optarg = nullptr;
        const int code = getopt_long(argc, argv.data(), SHORT_OPTIONS, longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            operands.emplace_back(optarg);
            continue;
        }
        // The argument that held the option (its value may be the next one).
        const int at = optind - 1 - (optarg != nullptr && optarg == argv[static_cast<std::size_t>(optind - 1)] ? 1 : 0);
        const std::string typed = TypedName(at >= 1 && at < argc ? argv[static_cast<std::size_t>(at)] : "");
        const OptionDefinition* definition = FindByCode(code == '?' || code == ':' ? optopt : code);
        if (code == '?' || code == ':') {
            if (!error.empty()) continue;
            const bool isLong = typed.rfind("--", 0) == 0;
            if (code == ':') {
                error = "option " + (definition != nullptr ? ShownAs(*definition, typed.c_str()) : typed) + " needs a value";
            } else if (definition != nullptr && isLong) {
                error = "option " + ShownAs(*definition, typed.c_str()) + " takes no value";
            } else if (!isLong) {
                error = std::string("unknown option -") + static_cast<char>(optopt);
            } else {
                error = AmbiguityOf(typed);
                if (error.empty()) error = "unknown option " + typed;
            }
            continue;
        }
        if (definition == nullptr) continue;
        if (code == 'h') help = true;
        if (code == 'V') version = true;
        seen.push_back(SeenOption{definition, ShownAs(*definition, typed.c_str()), optarg != nullptr ? optarg : ""});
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
        line.command = Command::Version;
        for (const SeenOption& option : seen) {
            if (option.definition->bit == OPTION_PLUGINS || option.definition->bit == OPTION_MODULE) {
                ApplyOption(option, &line);
            }
        }
        line.error.clear();
        return line;
    }
    if (!error.empty()) {
        line.error = error;
        return line;
    }
    if (operands.empty()) {
        line.error = "no command given";
        return line;
    }
    if (entry == nullptr) {
        line.error = "unknown command \"" + operands[0] + "\"";
        return line;
    }
    line.command = entry->command;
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
        if ((option.definition->bit & entry->options) == 0) {
            line.error = "option " + option.shownAs + " does not apply to " + entry->name;
            return line;
        }
        if (!ApplyOption(option, &line)) return line;
    }
    line.error = CheckCombinations(line);
    return line;
}

std::string UsageLines() {
    std::string text;
    const char* lead = "usage: ";
    for (const CommandEntry& entry : Commands()) {
        text += std::string(lead) + "tintorama " + entry.name + (entry.operands[0] != 0 ? " " : "") + entry.operands +
                " [OPTION...]\n";
        lead = "       ";
    }
    text += "       tintorama COMMAND --help\n"
            "       tintorama -h | --help | -V | --version\n";
    return text;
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
            "exit status: 0 done, 1 failed, 2 usage, 3 cancelled (nothing written),\n"
            "             4 refused by the module, 5 document or output name refused,\n"
            "             6 no usable module\n"
            "\n"
            "The manual: man tintorama. The document format: the manual's DOCUMENTS,\n"
            "or the README's \"Documents\".\n";
    return text;
}

std::string CommandHelpText(Command command) {
    const CommandEntry* entry = FindCommand(command);
    if (entry == nullptr) return UsageText();
    return std::string("usage: tintorama ") + entry->name + (entry->operands[0] != 0 ? " " : "") + entry->operands +
           " [OPTION...]\n\n" + entry->help + "\nSee man tintorama for the exit statuses and examples.\n";
}

std::string VersionText() { return std::string("tintorama ") + TINTORAMA_VERSION; }

}  // namespace tintorama
