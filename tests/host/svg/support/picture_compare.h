// A drawing and its export as pictures: rsvg-convert renders the SVG file,
// Ghostscript renders what tintorama exported from it with the filling
// procedure set, both at 256 x 256, and the filled pixels are compared.
#pragma once

#include <string>
#include <vector>

namespace pq7test {

constexpr int PICTURE_SIZE = 256;

struct FilledPixels {
    int width = 0;
    int height = 0;
    std::vector<bool> filled;  // row by row
};

// The pixels of a PNG file that are filled: alpha of at least one half
// (byAlpha, for a rendering on a transparent ground) or grey below one half
// (for black on white). False, with the reason, when it cannot be read.
bool ReadFilledPixels(const std::string& png, bool byAlpha, FilledPixels* pixels, std::string* error);

// Filled in both over filled in either; 1 when neither has any.
double IntersectionOverUnion(const FilledPixels& a, const FilledPixels& b);

struct Comparison {
    std::string error;     // not empty: a step failed (the command and what it said)
    std::string warnings;  // what tintorama import said on standard error
    double iou = 0;
    int paths = 0;         // paths of the imported document
    int knots = 0;         // their knots, all subpaths
};

// Imports and exports the drawing with tintorama (in scratch, a directory
// of the caller's), with the given options on both commands, renders both
// and compares them.
Comparison CompareDrawingWithExport(const std::string& svg, const std::string& scratch,
                                    const std::vector<std::string>& options = {});

// How the two pictures are made.
struct PictureOptions {
    int size = PICTURE_SIZE;  // pixels each way
    // Ghostscript fills by the centres of samples finer than a pixel (a
    // pixel is filled where half of it is covered, as rsvg-convert
    // fills), rather than every pixel an edge touches.
    bool centreFill = false;
    // The drawing rsvg-convert renders, where it is not the one imported:
    // for what rsvg-convert does not draw itself, the same picture drawn
    // another way.
    std::string reference;
    // Not empty: a style sheet rsvg-convert applies to the drawing as the
    // user's own (its --stylesheet), above the drawing's own rules where it
    // says !important.
    std::string rendererStylesheet;
    // rsvg-convert draws the drawing at the scale the export is shown at,
    // on a page the picture's size, rather than stretched onto the picture:
    // where the document's size was rounded up to whole pixels (or the
    // export's to whole points), the stretched drawing would be the larger.
    bool onDocumentPage = false;
    // More than 0: each path is stroked by Ghostscript, this many picture
    // pixels wide with round caps and joins, rather than filled (a pen
    // path drawn as the drawing's stroke draws it).
    double strokePixels = 0;
};

Comparison CompareDrawingWithExport(const std::string& svg, const std::string& scratch,
                                    const std::vector<std::string>& options, const PictureOptions& picture);

// The name of a drawing's case among parameterised tests: its file's name
// without the ending.
std::string DrawingCaseName(const std::string& file);

}  // namespace pq7test
