// Several documents in one export: each exported by a tintorama process of
// its own (the module serves one call at a time in a process), up to --jobs
// at once, each to its proposed name in the current directory or in
// --output-dir. The run goes on after a failure, prints each document's
// lines in the order of the documents and exits with the highest status of
// all.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"

namespace tintorama {

int RunExportFarm(const CommandLine& line, std::ostream& out, std::ostream& err);

// The exit status of a run of several documents: the highest of theirs.
int WorstStatus(const std::vector<int>& statuses);

// The arguments of the process that exports one document of line (after
// the program's name).
std::vector<std::string> ChildArguments(const CommandLine& line, const std::string& document);

}  // namespace tintorama
