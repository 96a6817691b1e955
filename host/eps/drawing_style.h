// How the formats made from an exported file draw its paths: outlined,
// each subpath stroked as it ends (as the viewer procedure set draws them),
// with a line of the width the file sets unless one is given, or filled.
#pragma once

namespace host::eps {

// The file's own line width ("1 w" in its setup), in points.
constexpr double FILE_LINE_WIDTH = 1;

struct DrawingStyle {
    double lineWidth = FILE_LINE_WIDTH;  // points, more than 0
    // Each path (path_groups.h) filled by the nonzero rule instead of its
    // subpaths outlined.
    bool fill = false;
};

}  // namespace host::eps
