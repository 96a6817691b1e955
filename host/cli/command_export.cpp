// tintorama export: one document exported in this process
// (export_one_document.cpp), several by the export farm.
#include "host/cli/commands.h"
#include "host/cli/export_farm.h"
#include "host/cli/export_one_document.h"

namespace tintorama {

int RunExportCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.documents.size() > 1) return RunExportFarm(line, out, err);
    return ExportOneDocument(line, line.documents.front(), out, err);
}

}  // namespace tintorama
