// An SVG drawing of an exported file: a viewBox of the bounding box (the
// page at the file's size in points), one <path> per path (the plan's,
// when there is one, else path_groups.h) holding its subpaths, the closed
// ones ended with Z, drawn as the style says. y is turned to run
// downwards. Each path's id is its name in the plan, made an XML name
// (every character but ASCII letters, digits, "-", "_" and "." as "_",
// "_" before a first character that cannot begin one, "-2", "-3", ...
// after a repeated one); without a plan "path1", "path2", ...
#pragma once

#include <string>

#include "host/eps/drawing_style.h"
#include "host/eps/eps_file.h"
#include "host/eps/path_plan.h"

namespace host::eps {

std::string WriteSvg(const File& file, const DrawingStyle& style, const PathPlan* plan = nullptr);

}  // namespace host::eps
