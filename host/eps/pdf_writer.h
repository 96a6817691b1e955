// A PDF file of an exported file: one page of the bounding box, each path
// drawn as the style says, with the file's own numbers (its operators have
// the same meaning in a PDF content stream: m, l, c, v, y, h).
#pragma once

#include <string>

#include "host/eps/drawing_style.h"
#include "host/eps/eps_file.h"

namespace host::eps {

std::string WritePdf(const File& file, const DrawingStyle& style);

}  // namespace host::eps
