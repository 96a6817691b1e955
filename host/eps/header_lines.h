// The lines around the paths of an exported file: the header comments, the
// setup and the trailer, as the module writes them.
#pragma once

#include "host/eps/eps_file.h"
#include "host/eps/file_lines.h"

namespace host::eps {

// The first line of every exported file.
inline constexpr std::string_view FIRST_LINE = "%!PS-Zorvi-2.0 EPSF-1.2";

// Reads the header up to and including "%%Note:", setting the file's title
// and bounding box. False, with *error, at the first line that differs.
bool ReadHeader(FileLines* lines, File* file, ReadError* error);

// The trailer's lines after "%%Trailer" (which the path lines take):
// "%%EOF" and the end of the text.
bool ReadTrailerEnd(FileLines* lines, ReadError* error);

}  // namespace host::eps
