// A document rebuilt from an exported file: whose export is the same file
// (the title aside, which is the name it is saved under).
//
// The size in pixels comes from the bounding box at the chosen resolution
// (72 by default: a pixel is a point); every point of the file becomes the
// path coordinate in the middle of those the module writes with that text,
// so it lies within the file's precision (1/10000 point, truncated) of the
// one exported. Each knot takes its anchor, its controls (a control the
// line's operator leaves out lies on its anchor) and its smooth flag (the
// operator's case) from the segments on either side. What the file does
// not hold comes back as the host's default: the controls of an open
// subpath's ends that no segment uses, the smooth flag of its first knot,
// the paths' names ("Path 1", ...) and their boundaries (path_groups.h).
#pragma once

#include <string>

#include "host/document/document_description.h"
#include "host/eps/eps_file.h"
#include "host/eps/file_lines.h"

namespace host::eps {

struct RebuildOptions {
    std::string name;       // the document's name
    double resolution = 72; // pixels per inch, both axes
};

// False, with the line and the reason in *error, when the file's numbers
// cannot have come from the module at this resolution (no pixel count has
// the bounding box's side, no coordinate gives a number's text, a curve's
// control point cannot differ from its anchor as its operator says).
bool RebuildDocument(const File& file, const RebuildOptions& options, DocumentDescription* document,
                     ReadError* error);

}  // namespace host::eps
