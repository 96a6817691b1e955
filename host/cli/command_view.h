// tintorama view: a picture, a PDF or an SVG file made from an exported
// file. The status is one of exit_status.h's; results go to out, messages to
// err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
