// The SVG importer's library, loaded the first time a drawing is read and
// kept for the rest of the run. It is looked for in one place only, found
// from the program's own file as the modules are: the platform library's
// folder, PREFIX/lib/pathsq7 installed or lib beside bin in the build tree;
// never through the library search path or the current directory.
#pragma once

#include <string>

#include "host/svg/import_entry.h"

namespace tintorama {

// The file the importer is loaded from.
std::string DrawingImporterPath();

// The importer's table; nullptr, with the reason in *error ("the SVG
// importer FILE cannot be loaded: ..."), when it is missing, is no library
// of ours or comes from another build. Loaded once; safe from any thread.
const host::svg::ImportEntry* DrawingImporter(std::string* error);

}  // namespace tintorama
