// The host document of a drawing: one path per drawn element, split where
// an element needs more records than a path holds, every point checked
// against what the document and the export can hold.
#pragma once

#include <string>
#include <vector>

#include "host/document/document_description.h"
#include "host/svg/tree_walk.h"

namespace host::svg {

// The export writes points as FIX numbers of points: beyond this they
// would not fit.
constexpr double EXPORT_MAX_POINTS = 32767;

// The largest size, in pixels either way, of a drawing at the resolution:
// what the document holds and the export can place.
double DrawingMaxPixels(double resolution);

struct DrawingDocumentOptions {
    std::string name;         // the document's name
    double resolution = 72;   // pixels per inch
};

// A path's name as the host takes it: control characters and bytes that
// are not UTF-8 text as "?", at most 255 bytes (cut before a UTF-8 sequence
// that would not fit).
std::string HostPathName(const std::string& name);

// A subpath of more knots than maxKnots (at least 2) as open subpaths of
// at most that many, each starting at the knot where the one before ends,
// so that together they run the same course; a closed one first opened
// at its first knot (its closing segment ending at a copy of it). The
// knots at the cuts keep only their controls inside their piece.
std::vector<SubpathDescription> SplitSubpath(SubpathDescription subpath, std::size_t maxKnots);

// Builds the description: rows and columns are the size rounded up to
// whole pixels. False, with the reason in *error, when the drawing does
// not fit the document or the export. Notes on split elements go to
// *notes.
// The outlines are given up subpath by subpath as they become knots, so
// that the memory of one holds the next's.
bool BuildDrawingDocument(std::vector<DrawnElement> drawn, double width, double height,
                          const DrawingDocumentOptions& options, DocumentDescription* document,
                          std::vector<std::string>* notes, std::string* error);

}  // namespace host::svg
