// The size of a drawing, from its root svg element: width and height in
// absolute units, or from the view box, and the matrix that maps the view
// box onto that size as preserveAspectRatio says.
#pragma once

#include <string>
#include <vector>

#include "host/svg/geometry.h"
#include "host/svg/shapes.h"

namespace host::svg {

struct DrawingFrame {
    double width = 0;           // pixels
    double height = 0;
    Matrix matrix;              // the root's user space to pixels
    double viewportWidth = 0;   // the root's user units, for percentages
    double viewportHeight = 0;
    bool empty = false;         // a view box of no size: nothing is drawn
};

// False, with the reason in *error, when the root gives no usable size.
// Values that are ignored go to *problems. A drawing whose size comes from
// its view box alone (no width, no height) and exceeds maxPixels either way
// is scaled down to fit, with a note in *problems; one that gives its own
// size keeps it.
bool FrameOfDrawing(const AttributeLookup& root, double maxPixels, DrawingFrame* frame,
                    std::vector<std::string>* problems, std::string* error);

}  // namespace host::svg
