// A PDF file of an exported file: one page of the bounding box, each path
// drawn as the style says, with the file's own numbers (its operators have
// the same meaning in a PDF content stream: m, l, c, v, y, h).
#pragma once

#include <string>

#include "host/eps/drawing_style.h"
#include "host/eps/eps_file.h"
#include "host/eps/path_plan.h"

namespace host::eps {

// Filled, each path of the plan (path_plan.h GroupsOf) is filled alone.
std::string WritePdf(const File& file, const DrawingStyle& style, const PathPlan* plan = nullptr);

}  // namespace host::eps
