// The quick reading of a document: one pass over its text, a window at a
// time, building the host's records as the knots arrive.
//
// The text is read in pieces; a light scan blanks the comments and finds
// each element of "paths", which is then parsed on its own (simdjson's
// on-demand parser) and turned straight into records. Memory: the records,
// the window (at least the text of the longest path) and the parser's index
// of one path. Nothing is kept per knot but its 26-byte record.
//
// This pass only accepts: it says yes for a document the checking pass
// (ParseDocumentJson, then BuildDocument) accepts, with the same Document,
// and no for every other one, without saying why. The checking pass then
// reads the document again to name the place of the problem.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "host/document.h"

namespace host {

// Fills up to room bytes at into the text; answers how many (0 at the end of
// the text), or -1 when the text cannot be read.
using DocumentSource = std::function<long(char* at, std::size_t room)>;

// True, with *document built, when the text from source is a good document
// that needs nothing but this pass. False says only "not here": the document
// may be bad, or good in a way this pass leaves to the checking pass (its
// "paths" before its "rows" or "columns", say).
bool StreamDocument(const DocumentSource& source, Document* document);

// The same for a text in memory.
bool StreamDocumentText(std::string_view text, Document* document);

}  // namespace host
