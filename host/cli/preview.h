// Pictures of exported files: Ghostscript renders the file with the viewer
// procedure set in front (which defines the drawing program's operators the
// file uses) onto a white page of the file's bounding box.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tintorama {

// The viewer procedure set: share/pathsq7/procset.ps beside the program's
// bin directory (installed, or in the build tree).
std::string ViewerProcedureSet();

// The width and height in points of the file's %%BoundingBox line. False,
// with the reason, when the file cannot be read or has no usable line.
bool ReadBoundingBox(const std::string& path, int* width, int* height, std::string* error);

// The longest side a picture is given when no size is asked for: a box
// that 144 pixels an inch would make larger is drawn this many pixels on
// its longer side instead.
constexpr int PICTURE_DEFAULT_MAX_SIDE = 4096;

// The resolution in pixels an inch that makes the longer side of a box of
// width x height points longestSide pixels. When longestSide is 0: 144
// (twice the file's own size), or less where that would make the longer
// side more than PICTURE_DEFAULT_MAX_SIDE pixels.
double PreviewResolution(int width, int height, int longestSide);

// The least resolution Ghostscript draws at (below it, it stops on its
// halftone screen), and the least longer side a picture of a box of width
// x height points can be given at it.
constexpr double PICTURE_MIN_RESOLUTION = 2;
int PictureMinSide(int width, int height);

// Whether a picture of the box with no size asked for is drawn smaller
// than 144 pixels an inch would draw it.
bool DefaultPictureIsCapped(int width, int height);

// How the picture draws the paths: the file's own line (1 point) or
// another width, or filled, each path of fillGroups' subpath counts filled
// by the nonzero rule when its last subpath ends.
struct PictureStyle {
    std::optional<double> lineWidth;
    std::optional<std::vector<std::size_t>> fillGroups;
};

// Renders eps into the PNG file png ("-": standard output), saved as the
// platform saves (made in a scratch directory, then put in place whole, so
// a failed render leaves png as it was). False, with the reason, when
// Ghostscript is missing or fails or the picture cannot be saved.
// replace: whether an existing png is replaced (else the render fails,
// *exists set). scratch: a scratch folder for Ghostscript's files; "": the
// render makes one of its own.
bool RenderPreview(const std::string& eps, const std::string& png, int longestSide, std::string* error,
                   const PictureStyle& style = {}, bool replace = true, bool* exists = nullptr,
                   const std::string& scratch = "");

}  // namespace tintorama
