// tintorama's commands. Each returns the exit status; results go to out,
// messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunModulesCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunAboutCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunExportCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
// --version: the program's version, then the module it finds.
int RunVersionCommand(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunImportCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
