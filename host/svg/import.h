// Importing SVG drawings as host documents: the filled outline of every
// drawn element becomes a path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/document/document_description.h"
#include "host/svg/drawing_kind.h"
#include "host/svg/stroke_mode.h"

namespace host::svg {

// How far an arc's cubic pieces may lie from the arc, in pixels.
constexpr double IMPORT_ARC_TOLERANCE = 0.001;

// The CSS pixel: a drawing's sizes in mm, in or pt keep their length.
constexpr double IMPORT_RESOLUTION = 96;

struct ImportOptions {
    std::string name;                        // the document's name
    double resolution = IMPORT_RESOLUTION;   // pixels per inch of the document
    StrokeMode strokes = StrokeMode::Centre;
    double arcTolerance = IMPORT_ARC_TOLERANCE;
};

struct ImportResult {
    DocumentDescription document;
    // What was not carried over, values that were ignored, elements that
    // were split: one line each, no line end.
    std::vector<std::string> warnings;
};

// False, with the reason in *error, when the text is no well-formed XML,
// its root is no svg element, or the drawing does not fit a document.
bool ImportSvg(std::string_view text, const ImportOptions& options, ImportResult* result, std::string* error);
// The same, the XML read in the text's own memory (which it changes)
// rather than in a copy.
bool ImportSvgInPlace(std::string* text, const ImportOptions& options, ImportResult* result, std::string* error);

}  // namespace host::svg
