// Pictures of exported files: Ghostscript renders the file with the viewer
// procedure set in front (which defines the drawing program's operators the
// file uses) onto a white page of the file's bounding box.
#pragma once

#include <string>

namespace tintorama {

// The viewer procedure set: share/pathsq7/procset.ps beside the program's
// bin directory (installed, or in the build tree).
std::string ViewerProcedureSet();

// The width and height in points of the file's %%BoundingBox line. False,
// with the reason, when the file cannot be read or has no usable line.
bool ReadBoundingBox(const std::string& path, int* width, int* height, std::string* error);

// The resolution in pixels an inch that makes the longer side of a box of
// width x height points longestSide pixels; 144 (twice the file's own
// size) when longestSide is 0.
double PreviewResolution(int width, int height, int longestSide);

// Renders eps into the PNG file png (written beside it first and put in
// its place when whole, so a failed render leaves png as it was). False,
// with the reason, when Ghostscript is missing or fails.
bool RenderPreview(const std::string& eps, const std::string& png, int longestSide, std::string* error);

}  // namespace tintorama
