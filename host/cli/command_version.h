// tintorama --version: the program's version, then the module it finds. The
// status is one of exit_status.h's; results go to out, messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunVersionCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
