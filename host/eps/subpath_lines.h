// The path lines of an exported file, between the header's "%%Note:" and
// "%%Trailer": for each subpath a move line, its segment lines and n
// (closed) or N (open).
#pragma once

#include "host/eps/eps_file.h"
#include "host/eps/file_lines.h"

namespace host::eps {

// Reads subpaths into file->subpaths up to and including the "%%Trailer"
// line. False, with *error, at the first line outside the dialect.
bool ReadSubpaths(FileLines* lines, File* file, ReadError* error);

}  // namespace host::eps
