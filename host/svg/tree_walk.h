// Walking an SVG document's element tree: what is drawn, where, and under
// which name.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/svg/geometry.h"
#include "host/svg/left_out.h"
#include "host/svg/stroke_mode.h"

namespace host::svg {

// One drawn element: its outline in document pixels and its name, its id
// or its element and index in the file ("path 12").
struct DrawnElement {
    std::string name;
    Outline outline;
    bool line = false;  // a centre line: clipped as a line, not as an area
    // A stroke's outline or a marker's content: paint beyond the element's
    // geometry, which its bounding box leaves out. For the outline of a
    // stroke with no fill beside it, the path it strokes (document pixels).
    bool paintOnly = false;
    Outline geometry = {};
};

// Limits that keep a hostile file from taking all memory or time.
constexpr std::size_t WALK_MAX_DEPTH = 256;             // nested elements and uses
constexpr std::size_t WALK_MAX_ELEMENTS = 500000;       // elements visited, uses counted each time
constexpr std::size_t WALK_MAX_SEGMENTS = 2000000;      // segments of the whole drawing

struct WalkResult {
    std::vector<DrawnElement> drawn;
    LeftOut leftOut;                    // features not carried over
    std::vector<std::string> problems;  // bad values, each with its place
    std::string error;                  // not empty: the drawing is refused
};

struct WalkOptions {
    double arcTolerance = 0.001;  // how far an arc's pieces may stray, in document pixels
    StrokeMode strokes = StrokeMode::Centre;
    double width = 0;   // the drawing's size in pixels, which the root's
    double height = 0;  // clip-path sees as its viewport
};

// Walks the children of the root svg element, whose user space maps to
// document pixels by root, inside a viewport of the given size in user units
// (what percentages refer to).
WalkResult WalkDrawing(const pugi::xml_node& root, const Matrix& rootMatrix, double viewportWidth,
                       double viewportHeight, const WalkOptions& options);

}  // namespace host::svg
