// What the about and export commands share: loading the chosen module into
// the host, and printing the host's log.
#pragma once

#include <ostream>

#include "host/cli/command_line.h"
#include "host/host.h"

namespace tintorama {

// Loads the module the command line chooses. 0 when loaded; otherwise the
// exit status, with the reason written to err.
int LoadChosenModule(const CommandLine& line, host::Host* host, std::ostream& err);

// The platform's event log, one "log: " line each.
void PrintEventLog(std::ostream& err);

}  // namespace tintorama
