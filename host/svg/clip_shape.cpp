// CSS shapes read from a clip-path value and laid out in their box.
#include "host/svg/clip_shape.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/svg/arc.h"
#include "host/svg/clip_area.h"
#include "host/svg/path_data.h"
#include "host/svg/shapes.h"

namespace host::svg {

namespace {

// Segments one path() clip may hold.
constexpr std::size_t CLIP_SHAPE_MAX_SEGMENTS = 200000;

// ParseClipShape refuses a function that is not named here. ClipShapeArea tests for the first four
// by name and hands the rest to PathShape, so a name added here needs a branch of its own there,
// or its arguments would be read as path data.
constexpr std::string_view SHAPES[] = {"circle", "ellipse", "inset", "polygon", "path"};

std::optional<ClipBox> BoxKeyword(const CssToken& word) {
    if (word.kind != CssTokenKind::Ident) return std::nullopt;
    for (std::string_view box : {"fill-box", "content-box", "padding-box", "border-box", "margin-box"}) {
        if (word.text == box) return ClipBox::FillBox;
    }
    if (word.text == "stroke-box") return ClipBox::StrokeBox;
    if (word.text == "view-box") return ClipBox::ViewBox;
    return std::nullopt;
}

bool IsIdent(const CssToken& word, std::string_view text) { return word.kind == CssTokenKind::Ident && word.text == text; }

// The words before the first "at" (or "round"), and those after it.
void SplitAt(const std::vector<CssToken>& words, std::string_view keyword, std::vector<CssToken>* before,
             std::vector<CssToken>* after, bool* found) {
    // Only the first match splits the list; a second one stays among the words after it, for
    // whoever reads that part.
    auto at = std::find_if(words.begin(), words.end(), [&](const CssToken& w) { return IsIdent(w, keyword); });
    before->assign(words.begin(), at);
    *found = at != words.end();
    // With no match, at is already the end, and at + 1 would step past it. An empty after can also
    // mean that the keyword was the last word, and found tells the two cases apart.
    after->assign(*found ? at + 1 : words.end(), words.end());
}

// A circle's or an ellipse's radius along one reach: a length (a
// percentage of reference), or the nearest or farthest side of the box
// from the centre (near and far give the distances to the sides).
std::optional<double> Radius(const CssToken& word, double reference, double near, double far) {
    if (IsIdent(word, "closest-side")) return near;
    if (IsIdent(word, "farthest-side")) return far;
    std::optional<double> length = CssLength(word, reference);
    // A negative length gives the same empty result as a word that is no length, so Ellipse needs
    // one test and one message for both. Zero passes.
    if (length && *length < 0) return std::nullopt;
    return length;
}

// The centre of a circle or an ellipse: after "at", else the box's middle.
bool Centre(const std::vector<CssToken>& after, bool hasAt, const Box& box, Point* centre, std::string* reason) {
    // The test is on hasAt and not on an empty list, so an "at" with nothing behind it goes to
    // ParsePosition instead of quietly meaning the middle.
    if (!hasAt) {
        *centre = Point{box.x + box.width / 2, box.y + box.height / 2};
        return true;
    }
    return ParsePosition(after, box, centre, reason);
}

// The centre is settled before the radii are read, because closest-side and farthest-side are
// measured from it. On false, reason is set and outline is left as it was.
bool Ellipse(const ClipShape& shape, const Box& box, double tolerance, Outline* outline, std::string* reason) {
    std::vector<CssToken> radii, position;
    bool hasAt = false;
    SplitAt(shape.arguments, "at", &radii, &position, &hasAt);
    Point c;
    if (!Centre(position, hasAt, box, &c, reason)) return false;
    // The centre may lie outside the box, so distances are taken without sign. With a box from 0
    // to 100, a centre at 30 gives near 30 and far 70, and one at 120 gives near 20 and far 120.
    const double nearX = std::min(std::fabs(c.x - box.x), std::fabs(box.x + box.width - c.x));
    const double farX = std::max(std::fabs(c.x - box.x), std::fabs(box.x + box.width - c.x));
    const double nearY = std::min(std::fabs(c.y - box.y), std::fabs(box.y + box.height - c.y));
    const double farY = std::max(std::fabs(c.y - box.y), std::fabs(box.y + box.height - c.y));
    std::optional<double> rx, ry;
    if (shape.function == "circle") {
        if (radii.size() > 1) {
            *reason = "a circle has one radius";
            return false;
        }
        // A percentage is of the box's diagonal over the square root of 2.
        double diagonal = std::sqrt((box.width * box.width + box.height * box.height) / 2);
        const CssToken closest{CssTokenKind::Ident, "closest-side", 0};
        // One value fills both radii, which keeps the circle round in a box that is not square,
        // and the nearest side is sought on both axes. In a box of 200 by 100 with the centre in
        // the middle, closest-side gives 50 and farthest-side 100.
        rx = ry = Radius(radii.empty() ? closest : radii[0], diagonal, std::min(nearX, nearY), std::max(farX, farY));
    } else {
        // None or two pass, so radii[1] below exists whenever the list is not empty.
        if (radii.size() == 1 || radii.size() > 2) {
            *reason = "an ellipse has two radii or none";
            return false;
        }
        const CssToken closest{CssTokenKind::Ident, "closest-side", 0};
        // Unlike a circle's, each radius has its own axis for percentages and sides: 50% 50% in a
        // box of 200 by 100 gives 100 and 50.
        rx = Radius(radii.empty() ? closest : radii[0], box.width, nearX, farX);
        ry = Radius(radii.empty() ? closest : radii[1], box.height, nearY, farY);
    }
    if (!rx || !ry) {
        *reason = "a radius is not a length of 0 or more, closest-side or farthest-side";
        return false;
    }
    *outline = EllipseOutline(c.x, c.y, *rx, *ry, tolerance);
    return true;
}

// One to four values as CSS's box sides take them (top, right, bottom,
// left; corners from the top left likewise), the missing ones copied from
// their opposites, each resolved against the reference of its place.
bool Sides(const std::vector<CssToken>& words, std::size_t first, std::size_t count, const double references[4],
           double sides[4]) {
    // This guards the table below: a count of 0 would wrap round in count - 1, and one above 4
    // would run off its rows. A count of 0 does come, as when nothing follows "round" or "/".
    if (count < 1 || count > 4) return false;
    // The row is the count less one, the column the side, the entry the word to take. Three values
    // a b c use the row 0 1 2 1 and give a, b, c, b: the left side copies the right.
    static constexpr std::size_t FROM[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        // The reference belongs to the side and not to the word, so a copied word is resolved
        // anew. inset(10%) in a box of 200 by 100 gives 10 at the top and bottom, 20 at the right
        // and left.
        std::optional<double> value = CssLength(words[first + FROM[count - 1][i]], references[i]);
        if (!value || *value < 0) return false;
        sides[i] = *value;
    }
    return true;
}

// Leaves out a line of no length, which arises when two radii use up their whole side. The builder
// must have a current point already, so MoveTo comes first.
void LineToIfMoved(OutlineBuilder* builder, Point p) {
    if (!(builder->Current() == p)) builder->LineTo(p);
}

bool Inset(const ClipShape& shape, const Box& box, double tolerance, Outline* outline, std::string* reason) {
    std::vector<CssToken> offsets, corners;
    bool rounded = false;
    SplitAt(shape.arguments, "round", &offsets, &corners, &rounded);
    double inset[4];  // top, right, bottom, left
    const double sideReferences[4] = {box.height, box.width, box.height, box.width};
    if (!Sides(offsets, 0, offsets.size(), sideReferences, inset)) {
        *reason = "inset() takes one to four lengths of 0 or more";
        return false;
    }
    // Radii: corners top-left, top-right, bottom-right, bottom-left, across
    // (of the width) then, after "/", down (of the height); down is as
    // across when not given.
    double across[4] = {0, 0, 0, 0}, down[4] = {0, 0, 0, 0};
    if (rounded) {
        // The distance to the slash is the count of words before it, and the count of all the
        // words when there is none.
        auto slash = std::find_if(corners.begin(), corners.end(),
                                  [](const CssToken& w) { return w.kind == CssTokenKind::Delim && w.text == "/"; });
        const std::size_t first = static_cast<std::size_t>(slash - corners.begin());
        const double widths[4] = {box.width, box.width, box.width, box.width};
        const double heights[4] = {box.height, box.height, box.height, box.height};
        bool read = Sides(corners, 0, first, widths, across);
        if (slash == corners.end()) {
            // The same words are read a second time against the height, so one percentage can give
            // two different radii: 10% in a box of 200 by 100 is 20 across and 10 down.
            read = read && Sides(corners, 0, first, heights, down);
        } else {
            read = read && Sides(corners, first + 1, corners.size() - first - 1, heights, down);
        }
        if (!read) {
            *reason = "the radii after round are not one to four lengths of 0 or more (and after /, as many)";
            return false;
        }
    }
    // Insets that overlap leave nothing.
    double left = box.x + inset[3], top = box.y + inset[0];
    double width = box.width - inset[1] - inset[3], height = box.height - inset[0] - inset[2];
    outline->clear();
    // An empty outline is a valid result here, not an error. The radii were read before this
    // point, so a bad one is reported even when nothing is left to round. Written with a negation,
    // the test also catches a width or height that is not a number.
    if (!(width > 0) || !(height > 0)) return true;
    // Radii that do not fit their side are all scaled down by the same factor.
    double scale = 1;
    // The side is above 0 here, so the sum divided by is too. Each call can only lower the shared
    // scale, and the tightest side decides.
    auto fit = [&scale](double side, double a, double b) {
        if (a + b > side) scale = std::min(scale, side / (a + b));
    };
    // Each call pairs the two corners that share a side: the top, the bottom, the left, then the
    // right. A width of 100 with 80 and 40 across gives 100 / 120, about 0.83, and the radii
    // become about 66.7 and 33.3.
    fit(width, across[0], across[1]);
    fit(width, across[3], across[2]);
    fit(height, down[0], down[3]);
    fit(height, down[1], down[2]);
    for (int i = 0; i < 4; ++i) {
        across[i] *= scale;
        down[i] *= scale;
    }
    const double right = left + width, bottom = top + height;
    OutlineBuilder builder;
    // Draws the arc of corner i from the builder's current point to end, with that corner's own
    // two radii. The line before it must have stopped where the arc begins, so the calls below
    // depend on their order.
    auto corner = [&](int i, Point end) {
        AppendArc(&builder, ArcParameters{across[i], down[i], 0, false, true}, end, tolerance);
    };
    // The outline starts just after the top left corner and goes right along the top, then down,
    // left and up. The arc of corner 0 comes last and ends on this same point, where the outline
    // is closed.
    builder.MoveTo({left + across[0], top});
    LineToIfMoved(&builder, {right - across[1], top});
    corner(1, {right, top + down[1]});
    LineToIfMoved(&builder, {right, bottom - down[2]});
    corner(2, {right - across[2], bottom});
    LineToIfMoved(&builder, {left + across[3], bottom});
    corner(3, {left, bottom - down[3]});
    LineToIfMoved(&builder, {left, top + down[0]});
    corner(0, {left + across[0], top});
    builder.Close();
    *outline = builder.Take();
    return true;
}

bool Polygon(const ClipShape& shape, const Box& box, Outline* outline, bool* evenOdd, std::string* reason) {
    const std::vector<CssToken>& words = shape.arguments;
    std::size_t at = 0;
    // A fill rule is recognised by its shape, an identifier with a comma after it; anything else
    // is left to be read as a point. Without one, evenOdd keeps the caller's value.
    if (words.size() >= 2 && words[0].kind == CssTokenKind::Ident && words[1].kind == CssTokenKind::Comma) {
        if (words[0].text != "evenodd" && words[0].text != "nonzero") {
            *reason = "the fill rule is not nonzero or evenodd";
            return false;
        }
        *evenOdd = words[0].text == "evenodd";
        at = 2;
    }
    std::vector<Point> points;
    while (at < words.size()) {
        std::optional<double> x = at < words.size() ? CssLength(words[at], box.width) : std::nullopt;
        // The bounds test makes a last x without its y fail as a bad pair instead of reading past
        // the words.
        std::optional<double> y = at + 1 < words.size() ? CssLength(words[at + 1], box.height) : std::nullopt;
        if (!x || !y) {
            *reason = "the points are not pairs of lengths, separated by commas";
            return false;
        }
        points.push_back(Point{box.x + *x, box.y + *y});
        at += 2;
        if (at < words.size()) {
            if (words[at].kind != CssTokenKind::Comma) {
                *reason = "the points are not pairs of lengths, separated by commas";
                return false;
            }
            ++at;
        }
    }
    *outline = PolylineOutline(points, true);
    return true;
}

// The data is parsed in its own units and then only moved, so the box's size does not scale the
// path. On a parse error, reason carries the offset into the string.
bool PathShape(const ClipShape& shape, const Box& box, double tolerance, Outline* outline, bool* evenOdd,
               std::string* reason) {
    std::string data;
    if (!ParsePathFunction(shape.arguments, &data, evenOdd)) {
        *reason = "path() takes a string of path data, with a fill rule before it or not";
        return false;
    }
    PathDataError error;
    if (!ParsePathData(data, tolerance, CLIP_SHAPE_MAX_SEGMENTS, outline, &error)) {
        *reason = "path data, offset " + std::to_string(error.offset) + ": " + error.reason;
        return false;
    }
    // Its coordinates are from the box's corner.
    TransformOutline(Translation(box.x, box.y), outline);
    return true;
}

}  // namespace

// Goes through the words once and takes at most one box and one shape, in either order. Arguments
// are only cut out here; their lengths are read in ClipShapeArea, once the box they refer to is
// known. Of the failures, only a function that is not read sets unknownShape.
bool ParseClipShape(std::string_view value, ClipShape* shape, std::string* reason, std::string* unknownShape) {
    std::vector<CssToken> words = CssWords(value);
    *shape = ClipShape{};
    bool boxGiven = false;
    std::size_t i = 0;
    while (i < words.size()) {
        const CssToken& word = words[i];
        // A second box fails this test, is no function either, and so ends at the refusal at the
        // bottom of the loop. A second shape gets there too, since function is no longer empty.
        if (std::optional<ClipBox> box = BoxKeyword(word); box && !boxGiven) {
            shape->box = *box;
            boxGiven = true;
            ++i;
            continue;
        }
        if (word.kind == CssTokenKind::Function && shape->function.empty()) {
            if (std::find(std::begin(SHAPES), std::end(SHAPES), word.text) == std::end(SHAPES)) {
                *unknownShape = word.text.substr(0, 40);
                *reason = "the shape " + *unknownShape + "() is not read";
                return false;
            }
            // Its arguments, up to the parenthesis that closes it: no
            // function may stand inside.
            std::size_t end = i + 1;
            // As nested functions and parentheses are refused, the first closing parenthesis met
            // must be this function's own, and no depth needs counting.
            while (end < words.size() && words[end].kind != CssTokenKind::CloseParen) {
                if (words[end].kind == CssTokenKind::Function || words[end].kind == CssTokenKind::OpenParen) {
                    *unknownShape = words[end].text.substr(0, 40);
                    *reason = "a function inside " + word.text + "() is not read";
                    return false;
                }
                ++end;
            }
            if (end == words.size()) {
                *reason = word.text + "() is not closed";
                return false;
            }
            shape->function = word.text;
            // The copy leaves out both the function's token and its closing parenthesis, and the
            // scan goes on behind the latter.
            shape->arguments.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                    words.begin() + static_cast<std::ptrdiff_t>(end));
            i = end + 1;
            continue;
        }
        *reason = "is not a shape and a box";
        return false;
    }
    // An empty value arrives here without having entered the loop. A box alone passes, and its
    // empty function is what ClipShapeArea takes to mean the box itself.
    if (shape->function.empty() && !boxGiven) {
        *reason = "is not a shape and a box";
        return false;
    }
    return true;
}

// The shape is built in a local outline and area is written in the last step, so on false the
// caller's area is untouched, even if a shape stopped half way.
bool ClipShapeArea(const ClipShape& shape, const Box& box, double tolerance, Outline* area, std::string* reason) {
    Outline outline;
    // Only polygon() and path() can change this; the other shapes go to AreaOf with it false.
    bool evenOdd = false;
    bool made = true;
    if (shape.function.empty()) {
        outline = RectangleArea(Bounds{box.x, box.y, box.x + box.width, box.y + box.height});
    } else if (shape.function == "circle" || shape.function == "ellipse") {
        made = Ellipse(shape, box, tolerance, &outline, reason);
    } else if (shape.function == "inset") {
        made = Inset(shape, box, tolerance, &outline, reason);
    } else if (shape.function == "polygon") {
        made = Polygon(shape, box, &outline, &evenOdd, reason);
    } else {
        made = PathShape(shape, box, tolerance, &outline, &evenOdd, reason);
    }
    if (!made) return false;
    // Lengths so large that the shape leaves the numbers behind.
    for (const Subpath& subpath : outline) {
        // Control points are tested as well as ends, since one infinite or undefined coordinate is
        // enough to spoil a curve. This stands before AreaOf so that it is given finite numbers
        // only.
        bool finite = std::isfinite(subpath.start.x) && std::isfinite(subpath.start.y);
        for (const Segment& segment : subpath.segments) {
            finite = finite && std::isfinite(segment.control1.x) && std::isfinite(segment.control1.y) &&
                     std::isfinite(segment.control2.x) && std::isfinite(segment.control2.y) &&
                     std::isfinite(segment.end.x) && std::isfinite(segment.end.y);
        }
        if (!finite) {
            *reason = "its lengths are too large";
            return false;
        }
    }
    *area = AreaOf(outline, evenOdd);
    return true;
}

}  // namespace host::svg
