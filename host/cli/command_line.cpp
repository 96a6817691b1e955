// Reads tintorama's command line: a command, its argument and its options,
// in any order; "--name value", "--name=value" and the short forms.
#include "host/cli/command_line.h"


#ifndef TINTORAMA_VERSION
#define TINTORAMA_VERSION "0"
#endif

namespace tintorama {

namespace {

enum Option { OPT_HELP, OPT_VERSION, OPT_PLUGINS, OPT_MODULE, OPT_BATCH, OPT_LOG, OPT_OUTPUT, OPT_YES, OPT_NAME, OPT_RESOLUTION };

// Which commands take an option.
constexpr unsigned FOR_MODULES = 1u << 0;
constexpr unsigned FOR_ABOUT = 1u << 1;
constexpr unsigned FOR_EXPORT = 1u << 2;
constexpr unsigned FOR_IMPORT = 1u << 3;
constexpr unsigned FOR_ALL = FOR_MODULES | FOR_ABOUT | FOR_EXPORT;

struct OptionDefinition {
    Option option;
    const char* longName;
    char shortName;  // 0: none
    bool takesValue;
    unsigned commands;
};

constexpr OptionDefinition OPTIONS[] = {
    {OPT_HELP, "help", 'h', false, FOR_ALL},
    {OPT_VERSION, "version", 0, false, FOR_ALL},
    {OPT_PLUGINS, "plugins", 0, true, FOR_ALL},
    {OPT_MODULE, "module", 0, true, FOR_ABOUT | FOR_EXPORT},
    {OPT_BATCH, "batch", 0, false, FOR_ABOUT | FOR_EXPORT},
    {OPT_LOG, "log", 0, false, FOR_ABOUT | FOR_EXPORT},
    {OPT_OUTPUT, "output", 'o', true, FOR_EXPORT | FOR_IMPORT},
    {OPT_YES, "yes", 'y', false, FOR_EXPORT},
    {OPT_NAME, "name", 0, true, FOR_IMPORT},
    {OPT_RESOLUTION, "resolution", 0, true, FOR_IMPORT},
};

const OptionDefinition* FindLong(const std::string& name) {
    for (const OptionDefinition& definition : OPTIONS) {
        if (name == definition.longName) return &definition;
    }
    return nullptr;
}

const OptionDefinition* FindShort(char name) {
    for (const OptionDefinition& definition : OPTIONS) {
        if (definition.shortName != 0 && name == definition.shortName) return &definition;
    }
    return nullptr;
}

unsigned CommandBit(Command command) {
    switch (command) {
    case Command::Modules: return FOR_MODULES;
    case Command::About: return FOR_ABOUT;
    case Command::Export: return FOR_EXPORT;
    case Command::Import: return FOR_IMPORT;
    default: return 0;
    }
}

const char* CommandName(Command command) {
    switch (command) {
    case Command::Modules: return "modules";
    case Command::About: return "about";
    case Command::Export: return "export";
    case Command::Import: return "import";
    default: return "";
    }
}

struct SeenOption {
    const OptionDefinition* definition;
    std::string shownAs;  // as typed, for messages
    std::string value;
};

bool SetValue(std::string* target, bool* wasSet, const SeenOption& seen, std::string* error) {
    if (*wasSet) {
        *error = "option " + seen.shownAs + " given twice";
        return false;
    }
    if (seen.value.empty()) {
        *error = "option " + seen.shownAs + " needs a value that is not empty";
        return false;
    }
    *target = seen.value;
    *wasSet = true;
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<SeenOption> seen;
    std::vector<std::string> operands;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    std::string error;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionDefinition* definition = nullptr;
        std::string shownAs = arg;
        std::string value;
        bool hasInlineValue = false;
        if (arg[1] == '-') {
            std::string name = arg.substr(2);
            std::size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
                hasInlineValue = true;
            }
            shownAs = "--" + name;
            definition = FindLong(name);
        } else if (arg.size() == 2) {
            definition = FindShort(arg[1]);
        }
        if (definition == nullptr) {
            if (error.empty()) error = "unknown option " + shownAs;
            continue;
        }
        if (definition->takesValue && !hasInlineValue) {
            if (i + 1 >= args.size()) {
                if (error.empty()) error = "option " + shownAs + " needs a value";
                continue;
            }
            value = args[++i];
        } else if (!definition->takesValue && hasInlineValue) {
            if (error.empty()) error = "option " + shownAs + " takes no value";
            continue;
        }
        if (definition->option == OPT_HELP) help = true;
        if (definition->option == OPT_VERSION) version = true;
        seen.push_back(SeenOption{definition, shownAs, value});
    }

    if (help) {
        line.command = Command::Help;
        return line;
    }
    if (version) {
        line.command = Command::Version;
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
    const std::string& command = operands[0];
    if (command == "modules") {
        line.command = Command::Modules;
    } else if (command == "about") {
        line.command = Command::About;
    } else if (command == "export") {
        line.command = Command::Export;
    } else if (command == "import") {
        line.command = Command::Import;
    } else {
        line.error = "unknown command \"" + command + "\"";
        return line;
    }
    bool takesFile = line.command == Command::Export || line.command == Command::Import;
    std::size_t wanted = takesFile ? 2 : 1;
    if (operands.size() < wanted) {
        line.error = line.command == Command::Import ? "import needs a FILE.svg" : "export needs a DOCUMENT";
        return line;
    }
    if (operands.size() > wanted) {
        line.error = std::string("unexpected argument \"") + operands[wanted] + "\" for " + CommandName(line.command);
        return line;
    }
    if (takesFile) line.document = operands[1];

    bool pluginsSet = false, moduleSet = false, outputSet = false, nameSet = false, resolutionSet = false;
    std::string output, name, resolution;
    for (const SeenOption& option : seen) {
        if ((option.definition->commands & CommandBit(line.command)) == 0) {
            line.error = "option " + option.shownAs + " does not apply to " + CommandName(line.command);
            return line;
        }
        bool ok = true;
        switch (option.definition->option) {
        case OPT_PLUGINS: ok = SetValue(&line.plugins, &pluginsSet, option, &line.error); break;
        case OPT_MODULE: ok = SetValue(&line.module, &moduleSet, option, &line.error); break;
        case OPT_OUTPUT: ok = SetValue(&output, &outputSet, option, &line.error); break;
        case OPT_NAME: ok = SetValue(&name, &nameSet, option, &line.error); break;
        case OPT_RESOLUTION: ok = SetValue(&resolution, &resolutionSet, option, &line.error); break;
        case OPT_BATCH: line.batch = true; break;
        case OPT_LOG: line.log = true; break;
        case OPT_YES: line.yes = true; break;
        case OPT_HELP:
        case OPT_VERSION: break;
        }
        if (!ok) return line;
    }
    if (outputSet) line.output = output;
    if (nameSet) line.name = name;
    if (resolutionSet) line.resolution = resolution;
    return line;
}

std::string UsageText() {
    return "usage: tintorama modules [--plugins DIR]\n"
           "       tintorama about [--batch] [--log] [--plugins DIR] [--module FILE]\n"
           "       tintorama export DOCUMENT [--output FILE] [--yes] [--batch] [--log]\n"
           "                        [--plugins DIR] [--module FILE]\n"
           "       tintorama import FILE.svg [--output DOC.json] [--resolution R] [--name NAME]\n"
           "       tintorama --help | --version\n"
           "\n"
           "  modules        list the export modules in the plug-in directory\n"
           "  about          show the module's about box\n"
           "  export         export the paths of DOCUMENT (a JSON document file, or an SVG\n"
           "                 drawing, imported on the way)\n"
           "  import         turn an SVG drawing's filled outlines into a JSON document\n"
           "                 (on standard output without --output)\n"
           "\n"
           "  --plugins DIR  where to look for modules (default: where the build puts them)\n"
           "  --module FILE  the module to load (default: the first one found)\n"
           "  -o, --output FILE\n"
           "                 save to FILE without asking (default: the name the module proposes,\n"
           "                 in the current directory, when there is no terminal)\n"
           "  -y, --yes      replace an existing file\n"
           "  --resolution R import: the document's pixels per inch (default 72: a pixel is a point)\n"
           "  --name NAME    import: the document's name (default: the drawing's file name)\n"
           "  --batch        answer the module's dialogs and boxes without a terminal\n"
           "  --log          print the host's log of selector calls, services and callbacks\n"
           "\n"
           "exit status: 0 done, 1 failed, 2 usage, 3 cancelled (nothing written),\n"
           "             4 refused by the module, 5 document or output name refused,\n"
           "             6 no usable module\n";
}

std::string VersionText() { return std::string("tintorama ") + TINTORAMA_VERSION; }

}  // namespace tintorama
