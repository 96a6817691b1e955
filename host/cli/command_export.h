// tintorama export: one document exported in this process, several by the
// export farm. The status is one of exit_status.h's; results go to out,
// messages to err.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"

namespace tintorama {

int RunExportCommand(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace tintorama
