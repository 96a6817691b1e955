// tintorama's commands and options, in two tables: each command's name,
// operands, help and the function that runs it; each option's names, value,
// the commands that take it, its help and how it is stored. A new command is
// one more row of the first (and its Run function); a new option is one more
// row of the second (and its field in CommandLine).
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "host/cli/command_line.h"

namespace tintorama {

// The commands an option applies to, one bit each.
constexpr unsigned ForCommand(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr unsigned FOR_MODULES = ForCommand(Command::Modules);
constexpr unsigned FOR_ABOUT = ForCommand(Command::About);
constexpr unsigned FOR_EXPORT = ForCommand(Command::Export);
constexpr unsigned FOR_VIEW = ForCommand(Command::View);
constexpr unsigned FOR_IMPORT = ForCommand(Command::Import);
constexpr unsigned FOR_EVERY_COMMAND = FOR_MODULES | FOR_ABOUT | FOR_EXPORT | FOR_VIEW | FOR_IMPORT;

// An option as it was met on the command line.
struct OptionValue {
    std::string shownAs;  // as messages name it: "-o" or "--output", as typed
    std::string text;     // its value; "" for an option without one
};

// Stores the option in line; false, with the reason in *error, when its
// value is unusable or it was given before.
using StoreOption = bool (*)(CommandLine* line, const OptionValue& option, std::string* error);

struct OptionDefinition {
    const char* name;    // the long name, without "--"
    char letter;         // the short form; 0 for none
    const char* value;   // the value's name in the help ("FILE"); null: the option takes none
    unsigned commands;   // FOR_... bits: the commands that take the option in this meaning
    StoreOption store;   // null for --help and --version, which the parser handles itself
    const char* help;    // what it does, as the command's help says it (lines joined by "\n")
};

// An option whose meaning differs between commands (--output is the EPS
// file of export and the picture of view) has one row per meaning, under
// the same names; no command is in two rows of one name.
std::span<const OptionDefinition> Options();
// The row of the option named name (long) that command takes; null when
// the command does not take it. Command::None: the first row of the name.
const OptionDefinition* FindOption(const std::string& name, Command command);
const OptionDefinition* FindOption(char letter, Command command);

using RunCommand = int (*)(const CommandLine& line, std::ostream& out, std::ostream& err);

struct CommandEntry {
    Command command;
    const char* name;
    const char* operands;  // as the usage shows them, e.g. "DOCUMENT..."
    int minimumOperands;
    int maximumOperands;   // -1: any number
    const char* summary;   // one line for the general help
    const char* help;      // the command's own help, before the list of its options
    const char* after;     // its help after the options ("" for none)
    RunCommand run;
};

std::span<const CommandEntry> Commands();
// Null for a name or a command without an entry.
const CommandEntry* FindCommand(const std::string& name);
const CommandEntry* FindCommand(Command command);

}  // namespace tintorama
