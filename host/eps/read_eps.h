// The reader of the EPS files the path export module writes: a small
// grammar over the file's lines, for exactly the lines the module writes
// (its header comments and setup, one move, segment and closing line per
// subpath, its trailer). It runs no PostScript, and anything else (another
// program's EPS, a PostScript program, a line changed by hand) is refused
// with the line and what was expected there.
#pragma once

#include <string_view>

#include "host/eps/eps_file.h"
#include "host/eps/file_lines.h"

namespace host::eps {

// The most knots of one subpath the module writes: a path holds at most
// 2520 records, one of them the subpath's length record.
constexpr std::size_t SUBPATH_MAX_KNOTS = 2519;

// Whether text begins as PostScript files begin ("%!"): what tells an EPS
// file, the module's or another's (which the reader refuses at its first
// line), from a drawing or a document.
bool LooksLikePostScript(std::string_view text);

// Reads text into *file. False, with *error, at the first line outside the
// dialect.
bool ReadExportedFile(std::string_view text, File* file, ReadError* error);

}  // namespace host::eps
