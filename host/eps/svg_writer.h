// An SVG drawing of an exported file: a viewBox of the bounding box (the
// page at the file's size in points), one <path> per path (path_groups.h)
// holding its subpaths, the closed ones ended with Z, drawn as the style
// says. y is turned to run downwards.
#pragma once

#include <string>

#include "host/eps/drawing_style.h"
#include "host/eps/eps_file.h"

namespace host::eps {

std::string WriteSvg(const File& file, const DrawingStyle& style);

}  // namespace host::eps
