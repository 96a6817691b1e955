// tintorama's commands, in one table: each command's name, operands,
// options, help and the function that runs it. A new command is one more
// row here (and its Run function).
#pragma once

#include <ostream>
#include <span>

#include "host/cli/command_line.h"

namespace tintorama {

// The options, one bit each, so that a command lists those it takes.
enum OptionBit : unsigned {
    OPTION_PLUGINS = 1u << 0,
    OPTION_MODULE = 1u << 1,
    OPTION_BATCH = 1u << 2,
    OPTION_LOG = 1u << 3,
    OPTION_OUTPUT = 1u << 4,
    OPTION_YES = 1u << 5,
    OPTION_VERBOSE = 1u << 6,
    OPTION_QUIET = 1u << 7,
    OPTION_PROGRESS = 1u << 8,
    OPTION_OUTPUT_DIR = 1u << 9,
    OPTION_JOBS = 1u << 10,
    OPTION_PREVIEW = 1u << 11,
    OPTION_SIZE = 1u << 12,
    OPTION_NAME = 1u << 13,
    OPTION_RESOLUTION = 1u << 14,
    OPTION_FORMAT = 1u << 15,
    OPTION_LINE_WIDTH = 1u << 16,
    OPTION_FILL = 1u << 17,
};

using RunCommand = int (*)(const CommandLine& line, std::ostream& out, std::ostream& err);

struct CommandEntry {
    Command command;
    const char* name;
    const char* operands;  // as the usage shows them, e.g. "DOCUMENT..."
    int minimumOperands;
    int maximumOperands;   // -1: any number
    unsigned options;      // OptionBit values
    const char* summary;   // one line for the general help
    const char* help;      // the command's own help, after its usage line
    RunCommand run;
};

std::span<const CommandEntry> Commands();
// Null for a name or a command without an entry.
const CommandEntry* FindCommand(const std::string& name);
const CommandEntry* FindCommand(Command command);

}  // namespace tintorama
