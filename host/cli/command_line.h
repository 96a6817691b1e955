// The command line of tintorama.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tintorama {

enum class Command { None, Help, Version, Modules, About, Export, Import };

struct CommandLine {
    Command command = Command::None;
    std::string document;               // export: the document file; import: the drawing
    std::optional<std::string> output;  // export, import --output FILE
    std::optional<std::string> name;        // import --name NAME: the document's name
    std::optional<std::string> resolution;  // import --resolution R, as given
    bool yes = false;                   // export --yes: replace an existing file
    bool batch = false;                 // --batch: no terminal even when there is one
    bool log = false;                   // --log: the host's event log on standard error
    std::string plugins;                // --plugins DIR; empty: the default directory
    std::string module;                 // --module FILE; empty: the first module found
    std::string error;                  // not empty: what is wrong with the command line
};

// args: the arguments after the program's name. --help and --version win
// over everything else; otherwise the first problem found is in error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, several lines, each ending in a line feed.
std::string UsageText();

// The version line, "tintorama <version>".
std::string VersionText();

}  // namespace tintorama
