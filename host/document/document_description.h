// A document as its file describes it: sizes in pixels, resolutions in
// pixels per inch and paths as knots with points in pixels. The host turns a
// description into the Document it serves (BuildDocument); the JSON reader
// and writer work on descriptions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// A point in pixels from the top-left corner of the image: x to the right,
// y downwards. Fractions of a pixel are allowed.
struct PixelPoint {
    double x = 0;
    double y = 0;
};

struct KnotDescription {
    PixelPoint anchor;
    std::optional<PixelPoint> in;   // control point before the anchor; none: the anchor
    std::optional<PixelPoint> out;  // control point after the anchor; none: the anchor
    bool smooth = false;
};

struct SubpathDescription {
    bool closed = false;
    std::vector<KnotDescription> knots;
};

enum class PathForm {
    Knots,    // subpaths of knots, turned into records by the host
    Records,  // the host's own record bytes, handed over as they stand
    Null,     // the host answers this path with a null handle
};

struct PathDescription {
    std::string name;
    PathForm form = PathForm::Knots;
    std::vector<SubpathDescription> subpaths;  // PathForm::Knots
    std::vector<std::uint8_t> records;         // PathForm::Records
};

struct DocumentDescription {
    std::string name;
    std::int64_t rows = 0;     // pixels, 1 to 32767
    std::int64_t columns = 0;  // pixels, 1 to 32767
    double hResolution = 0;    // pixels per inch, positive
    double vResolution = 0;
    std::vector<PathDescription> paths;
    // Which path services the host offers; both by default.
    bool offersPathCount = true;
    bool offersPathData = true;
};

}  // namespace host
