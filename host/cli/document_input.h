// Reads the document an export is given: a file, or standard input for
// "-", with the bytes read told as they come; a JSON document of the host's
// format, or an SVG drawing imported on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "host/cli/drawing_input.h"
#include "host/document/document.h"

namespace tintorama {

// How a document is named in messages: its path, or "standard input".
std::string DocumentShownName(const std::string& path);

// Reads and builds the document; a drawing is imported as drawing says
// (a JSON document with drawing options given gets a warning that they do
// nothing to it). progress(done, total) is told after each
// piece read (total 0 when unknown, as for a pipe). A document is read and
// built as its pieces arrive; checking() is told once the text must be
// read again to name a problem (or, for a drawing, once it is read, before
// it is imported). A drawing's import warnings
// go to err. False, with "<name>: <reason>" in *error, when the input
// cannot be read, is larger than the host reads, or the document is
// refused.
bool ReadDocumentInput(const std::string& path, const DrawingChoices& drawing,
                       const std::function<void(std::int64_t, std::int64_t)>& progress,
                       const std::function<void()>& checking, host::Document* document, std::ostream& err,
                       std::string* error);

}  // namespace tintorama
