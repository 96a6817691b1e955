// One document exported in this process: the export command's own work,
// for a run of one document and for each process of the export farm. The
// status is one of exit_status.h's; the result's line goes to out, every
// explanation to err.
#pragma once

#include <ostream>
#include <string>

#include "host/cli/command_line.h"

namespace tintorama {

int ExportOneDocument(const CommandLine& line, const std::string& documentPath, std::ostream& out,
                      std::ostream& err);

}  // namespace tintorama
