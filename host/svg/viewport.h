// Lengths with units, view boxes and preserveAspectRatio: the size of the
// drawing and the matrix that puts a view box onto a viewport.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/svg/geometry.h"

namespace host::svg {

// CSS pixels per unit: 96 to the inch.
constexpr double PX_PER_IN = 96;
constexpr double PX_PER_PT = 96.0 / 72.0;
constexpr double PX_PER_PC = 16;
constexpr double PX_PER_CM = 96 / 2.54;
constexpr double PX_PER_MM = 96 / 25.4;
// em and ex of the default font size, 16 pixels.
constexpr double PX_PER_EM = 16;
constexpr double PX_PER_EX = 8;

struct Length {
    double value = 0;
    bool percent = false;  // value is a percentage of a reference length
};

// A length: a number with an optional unit (px, pt, pc, mm, cm, in, em, ex
// or %), white space around it allowed. Absolute units are turned into
// pixels. No value when the text is no length.
std::optional<Length> ParseLength(std::string_view text);

// Pixels of a length, a percentage taken of reference.
double Resolve(const Length& length, double reference);

struct ViewBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// Four numbers; no value when there are not exactly four or a size is
// negative. A zero size is valid here (it disables drawing).
std::optional<ViewBox> ParseViewBox(std::string_view text);

enum class Align { None, Min, Mid, Max };

struct AspectRatio {
    Align x = Align::Mid;
    Align y = Align::Mid;
    bool slice = false;  // false: meet
};

// "[defer] <align> [meet|slice]"; no value when it is none of these.
std::optional<AspectRatio> ParseAspectRatio(std::string_view text);

// The matrix that maps the view box onto the viewport (x, y, width,
// height) as the aspect ratio says.
Matrix ViewBoxMatrix(const ViewBox& box, const AspectRatio& ratio, double x, double y, double width, double height);

}  // namespace host::svg
