// tintorama import: an SVG drawing as a JSON document, on standard output or
// in a file. The status is one of exit_status.h's; results go to out,
// messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunImportCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
