// The command line of tintorama.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tintorama {

enum class Command { None, Help, Version, Modules, About, Export, View, Import };

struct CommandLine {
    Command command = Command::None;
    // Help: the command whose help is asked for (None: the general help).
    Command helpFor = Command::None;
    std::vector<std::string> documents;     // export: the document files ("-": standard input)
    std::string input;                      // view: the exported file; import: the drawing ("-": standard input)
    std::optional<std::string> output;      // export, view, import --output FILE ("-": standard output)
    std::optional<std::string> outputDir;   // export --output-dir DIR
    std::optional<std::string> preview;     // export --preview FILE.png
    std::optional<std::string> name;        // import --name NAME: the document's name
    std::optional<std::string> resolution;  // import, export --resolution R of a drawing, as given
    std::optional<std::string> strokes;     // import, export --strokes MODE of a drawing: centre, outline, none
    std::optional<std::string> format;      // export, view --format eps|pdf|svg|png (checked, as given)
    std::optional<double> lineWidth;        // export, view --line-width POINTS (more than 0, at most 100)
    bool fill = false;                      // export, view --fill: the paths filled, not outlined
    int jobs = 1;                           // export --jobs N: exports run at once
    int size = 0;                           // view --size PIXELS; 0: the file's own size at 144 dpi
    bool yes = false;                       // export --yes: replace an existing file
    bool batch = false;                     // --batch: no terminal even when there is one
    bool log = false;                       // --log: the host's event log on standard error
    bool verbose = false;                   // --verbose: more on standard error (each command says what)
    bool quiet = false;                     // --quiet: no result line and no progress when all goes well
    bool progress = false;                  // --progress: progress as plain lines where no terminal is
    std::string plugins;                    // --plugins DIR; empty: the default directory
    std::string module;                     // --module FILE; empty: the first module found
    std::string error;                      // not empty: what is wrong with the command line
};

// args: the arguments after the program's name. --help and --version win
// over everything else (COMMAND --help asks for that command's help);
// otherwise the first problem found is in error, with command set when the
// command was named, so that its own usage can be shown.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The general help, several lines, each ending in a line feed.
std::string UsageText();
// Its first lines: the usage of each command.
std::string UsageLines();
// What follows a mistake on the command line: the usage of the command
// (of every command for Command::None) and where to read more.
std::string UsageAfterMistake(Command command);
// The help of one command; the general help for Command::None.
std::string CommandHelpText(Command command);

// The version line, "tintorama <version>".
std::string VersionText();

}  // namespace tintorama
