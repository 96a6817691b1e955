// tintorama about: the module's about box, at the terminal or in batch. The
// status is one of exit_status.h's; results go to out, messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunAboutCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
