// An exported file as the EPS reader reads it: the title and bounding box
// of its header and its subpaths, each number kept as the decimal text the
// module wrote, so that nothing is rounded on the way in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::eps {

// A number as the module writes it: an optional "-", whole digits and at
// most four decimals, trailing zeros trimmed. The "-" stands for any value
// below 0, so "-0" (a value just below 0 whose four decimals are all zero)
// is kept apart from "0".
struct Number {
    bool negative = false;
    std::int64_t tenThousandths = 0;  // the magnitude's digits times 10^4
    bool operator==(const Number&) const = default;
};

// A point in points from the lower left corner of the bounding box.
struct Point {
    Number x;
    Number y;
    bool operator==(const Point&) const = default;
};

// Which control points a segment line writes (the rest lie on their
// anchors): the operator's letter, upper case when the segment ends on a
// corner.
enum class SegmentForm {
    Line,    // x3 y3 L / l: both controls on their anchors
    Leaving, // x1 y1 x3 y3 Y / y: only the first control off its anchor
    Arriving,// x2 y2 x3 y3 V / v: only the second
    Curve,   // x1 y1 x2 y2 x3 y3 C / c: both
};

struct Segment {
    SegmentForm form = SegmentForm::Line;
    bool corner = false;  // upper-case operator
    Point first;          // Leaving and Curve only: the leaving control
    Point second;         // Arriving and Curve only: the arriving control
    Point end;
    int line = 0;         // the line of the file (1 for the first)
};

struct Subpath {
    Point start;          // the move line's point
    int line = 0;         // the move line's line
    std::vector<Segment> segments;
    bool closed = false;  // ended with n; N ends an open one
};

struct File {
    std::string title;    // between "%%Title: (" and the line's last ")"
    int width = 0;        // the bounding box, whole points
    int height = 0;
    std::vector<Subpath> subpaths;
};

// The number's value in points (for drawing; the exact value is the text).
inline double ToDouble(const Number& number) {
    const double magnitude = static_cast<double>(number.tenThousandths) / 10000.0;
    return number.negative ? -magnitude : magnitude;
}

// The number as the module writes it ("-0" included).
std::string NumberText(const Number& number);

}  // namespace host::eps
