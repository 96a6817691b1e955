// Basic shapes: their attributes read, and each turned into the path SVG
// defines for it.
#include "host/svg/shapes.h"

#include <algorithm>
#include <cmath>

#include "host/document/document_build.h"
#include "host/svg/arc.h"
#include "host/svg/number_scan.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// Turns a basic shape element into an outline. ShapeOutline sets a ShapeReader over the caller's
// attribute lookup, reads the lengths the element uses as user units, and hands plain numbers to
// RectOutline, EllipseOutline or PolylineOutline, which know nothing of attributes. A list of
// points goes through ParsePoints instead. A length that cannot be parsed becomes a message in the
// caller's list and then counts as absent, so reading goes on. Axis picks the viewport measure
// that a length is resolved against.
enum class Axis { X, Y, Diagonal };

// Keeps references to the lookup and the context, not copies, so a reader must not outlive either.
// Messages are appended to the caller's list, which is never cleared here.
class ShapeReader {
public:
    ShapeReader(const AttributeLookup& attribute, const ShapeContext& context, std::vector<std::string>* problems)
        : attribute_(attribute), context_(context), problems_(problems) {}

    // The attribute as a length in user units; fallback when it is absent
    // (or bad, with a problem noted).
    std::optional<double> Read(std::string_view name, Axis axis) {
        std::optional<std::string_view> text = attribute_(name);
        if (!text) return std::nullopt;
        std::optional<Length> length = ParseLength(*text);
        if (!length) {
            // At most 40 bytes of the value are quoted, which keeps the message short for a long
            // attribute.
            Note(std::string(name) + ": \"" + std::string(text->substr(0, 40)) + "\" is not a length");
            return std::nullopt;
        }
        return Resolve(*length, Reference(axis));
    }
    double Read(std::string_view name, Axis axis, double fallback) { return Read(name, axis).value_or(fallback); }

    // A size that must not be negative; 0 (not drawn) when it is.
    double ReadSize(std::string_view name, Axis axis) {
        double size = Read(name, axis, 0);
        if (size < 0) {
            Note(std::string(name) + ": " + FormatNumber(size) + " is negative; the element is not drawn");
            return 0;
        }
        return size;
    }

    // An ellipse's radius: absent or auto (SVG 2's initial value) when
    // nullopt; negative is noted and 0.
    std::optional<double> ReadRadius(std::string_view name, Axis axis) {
        std::optional<std::string_view> text = attribute_(name);
        // Tested before Read, which would parse the word as a length and note a problem if that
        // failed.
        if (text && *text == "auto") return std::nullopt;
        std::optional<double> radius = Read(name, axis);
        if (radius && *radius < 0) {
            Note(std::string(name) + ": " + FormatNumber(*radius) + " is negative; the element is not drawn");
            // A value of 0, not nullopt: an empty result would let the other radius stand in, so
            // rx -5 with ry 10 would draw a circle instead of nothing.
            return 0;
        }
        return radius;
    }

    void Note(std::string problem) { problems_->push_back(std::move(problem)); }

private:
    double Reference(Axis axis) const {
        switch (axis) {
        case Axis::X: return context_.viewportWidth;
        case Axis::Y: return context_.viewportHeight;
        case Axis::Diagonal: break;
        }
        // The root mean square of the two sides: a viewport of 300 by 400 gives sqrt((90000 +
        // 160000) / 2), about 353.6, so a circle's r of 10% is about 35.4.
        double w = context_.viewportWidth, h = context_.viewportHeight;
        return std::sqrt((w * w + h * h) / 2);
    }

    const AttributeLookup& attribute_;
    const ShapeContext& context_;
    std::vector<std::string>* problems_;
};

// The corner radii of a rect: one given stands for both; each at most half
// the side along its axis.
void CornerRadii(ShapeReader& reader, double width, double height, double* rx, double* ry) {
    std::optional<double> x = reader.Read("rx", Axis::X);
    std::optional<double> y = reader.Read("ry", Axis::Y);
    // A negative radius counts as not given, without a message. The copying below comes before the
    // clamping, so the side that was left out gets the full value: rx 20 alone on a rect of 30 by
    // 10 gives 20 and 20, then 15 and 5.
    if (x && *x < 0) x.reset();
    if (y && *y < 0) y.reset();
    *rx = x ? *x : y.value_or(0);
    *ry = y ? *y : x.value_or(0);
    *rx = std::min(*rx, width / 2);
    *ry = std::min(*ry, height / 2);
}

// Leaves out the straight edge where two corners use up the whole side: with x 0, width 10 and rx
// 5, the top edge would run from 5 to 5. The comparison is exact.
void LineToIfMoved(OutlineBuilder* builder, Point p) {
    if (!(builder->Current() == p)) builder->LineTo(p);
}

}  // namespace

bool IsShape(std::string_view element) {
    return element == "rect" || element == "circle" || element == "ellipse" || element == "line" ||
           element == "polyline" || element == "polygon";
}

Outline RectOutline(double x, double y, double width, double height, double rx, double ry, double arcTolerance) {
    OutlineBuilder builder;
    // Written as a negated test so that a width or height that is not a number also gives an empty
    // outline.
    if (!(width > 0) || !(height > 0)) return {};
    // Rounding needs both radii; with either at 0 the corners are square and the outline is four
    // plain sides.
    if (rx > 0 && ry > 0) {
        ArcParameters corner{rx, ry, 0, false, true};
        builder.MoveTo({x + rx, y});
        LineToIfMoved(&builder, {x + width - rx, y});
        AppendArc(&builder, corner, {x + width, y + ry}, arcTolerance);
        LineToIfMoved(&builder, {x + width, y + height - ry});
        AppendArc(&builder, corner, {x + width - rx, y + height}, arcTolerance);
        LineToIfMoved(&builder, {x + rx, y + height});
        AppendArc(&builder, corner, {x, y + height - ry}, arcTolerance);
        LineToIfMoved(&builder, {x, y + ry});
        // This arc ends at the point given to MoveTo, so closing has no gap to bridge.
        AppendArc(&builder, corner, {x + rx, y}, arcTolerance);
    } else {
        builder.MoveTo({x, y});
        builder.LineTo({x + width, y});
        builder.LineTo({x + width, y + height});
        builder.LineTo({x, y + height});
    }
    builder.Close();
    return builder.Take();
}

Outline EllipseOutline(double cx, double cy, double rx, double ry, double arcTolerance) {
    OutlineBuilder builder;
    if (!(rx > 0) || !(ry > 0)) return {};
    // From the rightmost point, a quarter at a time in the direction of
    // growing angle (clockwise as drawn, y pointing down).
    ArcParameters quarter{rx, ry, 0, false, true};
    builder.MoveTo({cx + rx, cy});
    AppendArc(&builder, quarter, {cx, cy + ry}, arcTolerance);
    AppendArc(&builder, quarter, {cx - rx, cy}, arcTolerance);
    AppendArc(&builder, quarter, {cx, cy - ry}, arcTolerance);
    AppendArc(&builder, quarter, {cx + rx, cy}, arcTolerance);
    builder.Close();
    return builder.Take();
}

Outline PolylineOutline(const std::vector<Point>& points, bool closed) {
    OutlineBuilder builder;
    if (points.size() < 2) return {};
    builder.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    if (closed) builder.Close();
    return builder.Take();
}

bool ParsePoints(std::string_view text, std::vector<Point>* points, std::size_t* errorOffset, std::string* reason) {
    NumberScanner scan(text);
    points->clear();
    scan.SkipSpace();
    while (!scan.AtEnd()) {
        if (!points->empty()) scan.SkipCommaSpace();
        Point p;
        // Kept for the error below: in "10,20 30" the text ends while a y is expected, and the
        // offset reported is 6, where the lone 30 starts, not the end of the text.
        std::size_t pairStart = scan.Offset();
        if (!scan.ReadNumber(&p.x)) {
            *errorOffset = scan.Offset();
            *reason = scan.Describe("a number");
            return false;
        }
        scan.SkipCommaSpace();
        if (!scan.ReadNumber(&p.y)) {
            *errorOffset = scan.AtEnd() ? pairStart : scan.Offset();
            *reason = scan.AtEnd() ? "an odd number of coordinates: the last x has no y" : scan.Describe("a number");
            return false;
        }
        // Added only once both numbers are read, so a failure never leaves half a pair in the
        // list.
        points->push_back(p);
        scan.SkipSpace();
    }
    return true;
}

// IsShape must hold for element: a name that matches none of the tests below is read as a
// polyline.
Outline ShapeOutline(std::string_view element, const AttributeLookup& attribute, const ShapeContext& context,
                     std::vector<std::string>* problems) {
    ShapeReader reader(attribute, context, problems);
    if (element == "rect") {
        double width = reader.ReadSize("width", Axis::X);
        double height = reader.ReadSize("height", Axis::Y);
        double rx = 0, ry = 0;
        CornerRadii(reader, width, height, &rx, &ry);
        return RectOutline(reader.Read("x", Axis::X, 0), reader.Read("y", Axis::Y, 0), width, height, rx, ry,
                           context.arcTolerance);
    }
    if (element == "circle") {
        double r = reader.ReadSize("r", Axis::Diagonal);
        return EllipseOutline(reader.Read("cx", Axis::X, 0), reader.Read("cy", Axis::Y, 0), r, r,
                              context.arcTolerance);
    }
    if (element == "ellipse") {
        // A radius that is absent or auto is the other one; with neither
        // given, both are 0 and nothing is drawn.
        std::optional<double> rx = reader.ReadRadius("rx", Axis::X);
        // Each radius falls back on the other as it was read, so ry 5 alone gives 5 and 5. A
        // negative one arrives as 0, which is a value and is not replaced.
        std::optional<double> ry = reader.ReadRadius("ry", Axis::Y);
        return EllipseOutline(reader.Read("cx", Axis::X, 0), reader.Read("cy", Axis::Y, 0),
                              rx.value_or(ry.value_or(0)), ry.value_or(rx.value_or(0)), context.arcTolerance);
    }
    if (element == "line") {
        return PolylineOutline({{reader.Read("x1", Axis::X, 0), reader.Read("y1", Axis::Y, 0)},
                                {reader.Read("x2", Axis::X, 0), reader.Read("y2", Axis::Y, 0)}},
                               false);
    }
    // polyline and polygon.
    std::vector<Point> points;
    std::optional<std::string_view> text = attribute("points");
    std::size_t offset = 0;
    std::string reason;
    // A failure does not empty points: "0,0 10,0 10,10 5" is noted, and the three whole pairs are
    // still drawn. An absent attribute gives no points and no message.
    if (text && !ParsePoints(*text, &points, &offset, &reason)) {
        reader.Note("points, offset " + std::to_string(offset) + ": " + reason + "; drawn up to there");
    }
    return PolylineOutline(points, element == "polygon");
}

}  // namespace host::svg
