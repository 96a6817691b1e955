// tintorama modules: the export modules of the plug-in directory, as the
// host lists them. The status is one of exit_status.h's; results go to out,
// messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunModulesCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
