// The tree walk: containers, use, viewports, inherited properties, and
// the elements that are drawn.
#include "host/svg/tree_walk.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "host/svg/even_odd.h"
#include "host/svg/path_data.h"
#include "host/svg/properties.h"
#include "host/svg/shapes.h"
#include "host/svg/transform.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// What an element passes on to its children.
struct WalkContext {
    Matrix ctm;                  // user space to document pixels
    double viewportWidth = 0;    // user units, for percentages
    double viewportHeight = 0;
    bool fillNone = false;       // fill: none
    bool fillUnseen = false;     // a fill that paints nothing one can see: transparent
    bool fillServer = false;     // fill: url(...), a gradient or pattern
    bool evenOdd = false;        // fill-rule: evenodd
    bool translucent = false;    // fill-opacity below 1 and above 0
    bool fillClear = false;      // fill-opacity 0
    bool stroked = false;        // a stroke other than none
    bool strokeUnseen = false;   // stroke transparent
    bool strokeClear = false;    // stroke-opacity 0
    bool strokeThin = false;     // stroke-width 0: nothing is painted
    bool hidden = false;         // visibility: hidden or collapse
    bool vanished = false;       // opacity 0 here or on a container
    std::size_t depth = 0;
};

// Elements that draw nothing where they stand; some are drawn through use.
// (Style sheets are reported by the walk's index, wherever they stand.)
constexpr std::string_view NOT_DRAWN_HERE[] = {
    "defs", "symbol", "style", "clipPath", "mask", "pattern", "marker", "linearGradient", "radialGradient", "filter",
    "title", "desc", "metadata", "script", "view", "cursor", "font", "font-face", "color-profile"};

// Elements whose content a filled outline cannot show.
constexpr std::string_view NOT_CARRIED[] = {"text", "image", "foreignObject", "video", "audio", "canvas"};

bool IsOneOf(std::string_view name, const std::string_view* begin, const std::string_view* end) {
    for (const std::string_view* known = begin; known != end; ++known) {
        if (*known == name) return true;
    }
    return false;
}

// The element's name in the SVG namespace, as written without a prefix or
// with the prefix "svg"; empty for elements of other vocabularies.
std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    if (name.substr(0, 4) == "svg:") return name.substr(4);
    if (name.find(':') != std::string_view::npos) return {};
    return name;
}

AttributeLookup Attributes(const pugi::xml_node& node) {
    return [node](std::string_view name) -> std::optional<std::string_view> {
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (name == attribute.name()) return std::string_view(attribute.value());
        }
        return std::nullopt;
    };
}

std::optional<double> PlainNumber(std::string_view text) {
    std::optional<Length> length = ParseLength(text);
    if (!length) return std::nullopt;
    return length->percent ? length->value / 100 : length->value;
}

// Whether a paint is a colour of no opacity: "transparent", an rgba() or
// hsla() whose alpha is 0, or a hex colour of four or eight digits whose
// alpha digits are 0.
bool IsClearColour(std::string_view paint) {
    if (paint == "transparent") return true;
    if (paint.size() == 5 || paint.size() == 9) {
        if (paint.front() == '#') return paint.substr(paint.size() == 5 ? 4 : 7) == (paint.size() == 5 ? "0" : "00");
    }
    if ((paint.rfind("rgba(", 0) == 0 || paint.rfind("hsla(", 0) == 0) && paint.back() == ')') {
        std::size_t comma = paint.find_last_of(",/");
        if (comma == std::string_view::npos) return false;
        std::optional<double> alpha = PlainNumber(paint.substr(comma + 1, paint.size() - comma - 2));
        return alpha && *alpha <= 0;
    }
    return false;
}

class Walker {
public:
    Walker(const pugi::xml_node& root, const WalkOptions& options)
        : arcTolerance_(options.arcTolerance), strokes_(options.strokes) {
        Index(root);
    }

    // The root's own properties, then its children.
    void Root(const pugi::xml_node& root, WalkContext context) {
        if (ApplyProperties(root, &context)) Children(root, context);
    }

    void Children(const pugi::xml_node& parent, const WalkContext& context) {
        for (pugi::xml_node child : parent.children()) {
            if (!result.error.empty()) return;
            if (child.type() == pugi::node_element) Element(child, context);
        }
    }

    WalkResult result;

private:
    // Ids for use, each element's index among those of its name, and the
    // style sheets, which apply wherever they stand.
    void Index(const pugi::xml_node& root) {
        std::unordered_map<std::string, std::size_t> counts;
        // Pre-order, without recursion: the document order of the file.
        for (pugi::xml_node node = root; node;) {
            if (node.type() == pugi::node_element) {
                indexes_[node.internal_object()] = ++counts[node.name()];
                if (const char* id = node.attribute("id").value(); *id != '\0') ids_.try_emplace(id, node);
                if (LocalName(node) == "style") result.leftOut.Add("style sheets (style elements)", Place(node));
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && node != root && !node.next_sibling()) node = node.parent();
            if (!node || node == root) break;
            node = node.next_sibling();
        }
    }

    // An element as messages and path names show it: its id in quotes, or
    // its name and index ("path 12").
    std::string Place(const pugi::xml_node& node) const {
        if (const char* id = node.attribute("id").value(); *id != '\0') {
            return std::string(LocalName(node)) + " \"" + id + "\"";
        }
        return Name(node);
    }
    std::string Name(const pugi::xml_node& node) const {
        if (const char* id = node.attribute("id").value(); *id != '\0') return id;
        auto found = indexes_.find(node.internal_object());
        return std::string(LocalName(node)) + " " + std::to_string(found == indexes_.end() ? 0 : found->second);
    }

    void Problem(const pugi::xml_node& node, const std::string& what) { result.problems.push_back(Place(node) + ": " + what); }

    // The element's own properties and transform on top of its parent's.
    // False when it is not displayed at all.
    bool ApplyProperties(const pugi::xml_node& node, WalkContext* context) {
        AttributeLookup attribute = Attributes(node);
        auto value = [&](std::string_view name) { return PropertyValue(attribute, name); };
        if (value("display") == "none") return false;
        if (std::optional<std::string> fill = value("fill"); fill && *fill != "inherit") {
            context->fillNone = *fill == "none";
            context->fillUnseen = IsClearColour(*fill);
            context->fillServer = fill->rfind("url(", 0) == 0;
        }
        if (std::optional<std::string> rule = value("fill-rule"); rule && *rule != "inherit") {
            context->evenOdd = *rule == "evenodd";
        }
        if (std::optional<std::string> visibility = value("visibility"); visibility && *visibility != "inherit") {
            context->hidden = *visibility == "hidden" || *visibility == "collapse";
        }
        if (std::optional<std::string> stroke = value("stroke"); stroke && *stroke != "inherit") {
            context->stroked = *stroke != "none";
            context->strokeUnseen = IsClearColour(*stroke);
        }
        if (std::optional<std::string> opacity = value("fill-opacity"); opacity && *opacity != "inherit") {
            std::optional<double> number = PlainNumber(*opacity);
            context->translucent = number && *number < 1 && *number > 0;
            context->fillClear = number && *number <= 0;
        }
        if (std::optional<std::string> opacity = value("stroke-opacity"); opacity && *opacity != "inherit") {
            std::optional<double> number = PlainNumber(*opacity);
            context->strokeClear = number && *number <= 0;
        }
        if (std::optional<std::string> width = value("stroke-width"); width && *width != "inherit") {
            std::optional<Length> length = ParseLength(*width);
            context->strokeThin = length && length->value == 0;
        }
        if (std::optional<std::string> opacity = value("opacity")) {
            if (std::optional<double> number = PlainNumber(*opacity); number && *number <= 0) {
                context->vanished = true;
            } else if (number && *number < 1) {
                result.leftOut.Add("opacity", Place(node));
            }
        }
        for (const char* reference : {"clip-path", "mask", "filter"}) {
            std::optional<std::string> used = value(reference);
            if (used && *used != "none" && *used != "inherit") result.leftOut.Add(reference, Place(node));
        }
        if (std::optional<std::string_view> transform = attribute("transform")) {
            Matrix matrix;
            std::size_t offset = 0;
            std::string reason;
            if (ParseTransformList(*transform, &matrix, &offset, &reason)) {
                context->ctm = Multiply(context->ctm, matrix);
            } else {
                Problem(node, "attribute transform, offset " + std::to_string(offset) + ": " + reason +
                                  "; the element is drawn without it");
            }
        }
        return true;
    }

    void Element(const pugi::xml_node& node, const WalkContext& parent) {
        if (++visited_ > WALK_MAX_ELEMENTS) {
            result.error = "more than " + std::to_string(WALK_MAX_ELEMENTS) +
                           " elements to draw (uses counted each time they are drawn)";
            return;
        }
        if (parent.depth >= WALK_MAX_DEPTH) {
            result.error = Place(node) + ": elements and uses nested more than " + std::to_string(WALK_MAX_DEPTH) +
                           " deep";
            return;
        }
        std::string_view name = LocalName(node);
        if (name.empty() || IsOneOf(name, std::begin(NOT_DRAWN_HERE), std::end(NOT_DRAWN_HERE))) return;
        WalkContext context = parent;
        context.depth = parent.depth + 1;
        if (!ApplyProperties(node, &context)) return;
        if (IsOneOf(name, std::begin(NOT_CARRIED), std::end(NOT_CARRIED))) {
            if (!context.hidden) result.leftOut.Add(std::string(name) + " elements", Place(node));
        } else if (name == "g" || name == "a") {
            Children(node, context);
        } else if (name == "switch") {
            // The first child that is a known element is the one shown.
            for (pugi::xml_node child : node.children()) {
                std::string_view childName = LocalName(child);
                if (child.type() == pugi::node_element && !childName.empty() &&
                    !IsOneOf(childName, std::begin(NOT_DRAWN_HERE), std::end(NOT_DRAWN_HERE))) {
                    Element(child, context);
                    break;
                }
            }
        } else if (name == "svg") {
            Viewport(node, node, &context);
        } else if (name == "use") {
            Use(node, context);
        } else if (name == "path" || IsShape(name)) {
            Draw(node, name, context);
        }
    }

    // A nested svg (or a symbol or svg drawn by a use): its viewport, with
    // the size given by sizeFrom (the use, when it gives one), and its
    // view box, then its children.
    void Viewport(const pugi::xml_node& node, const pugi::xml_node& sizeFrom, WalkContext* context) {
        AttributeLookup own = Attributes(node);
        AttributeLookup sized = Attributes(sizeFrom);
        // The size from the use when it gives one; the place always the
        // element's own (a use has moved to its x and y already).
        auto length = [&](std::string_view attribute, bool fromUse, double reference, double fallback) {
            std::optional<std::string_view> text = fromUse ? sized(attribute) : std::nullopt;
            if (!text) text = own(attribute);
            std::optional<Length> parsed = text ? ParseLength(*text) : std::nullopt;
            return parsed ? Resolve(*parsed, reference) : fallback;
        };
        bool symbol = LocalName(node) == "symbol";
        double x = symbol ? 0 : length("x", false, context->viewportWidth, 0);
        double y = symbol ? 0 : length("y", false, context->viewportHeight, 0);
        double width = length("width", true, context->viewportWidth, context->viewportWidth);
        double height = length("height", true, context->viewportHeight, context->viewportHeight);
        if (!(width > 0) || !(height > 0)) return;
        Matrix placement = Translation(x, y);
        double innerWidth = width, innerHeight = height;
        if (std::optional<std::string_view> boxText = own("viewBox")) {
            std::optional<ViewBox> box = ParseViewBox(*boxText);
            if (!box) {
                Problem(node, "attribute viewBox is not four numbers with a size of 0 or more; ignored");
            } else if (box->width == 0 || box->height == 0) {
                return;  // a view box of no size draws nothing
            } else {
                AspectRatio ratio;
                if (std::optional<std::string_view> text = own("preserveAspectRatio")) {
                    std::optional<AspectRatio> parsed = ParseAspectRatio(*text);
                    if (parsed) ratio = *parsed;
                    else Problem(node, "attribute preserveAspectRatio is not understood; xMidYMid meet is used");
                }
                placement = ViewBoxMatrix(*box, ratio, x, y, width, height);
                innerWidth = box->width;
                innerHeight = box->height;
            }
        }
        result.leftOut.Add("clipping to nested viewports", Place(node));
        context->ctm = Multiply(context->ctm, placement);
        context->viewportWidth = innerWidth;
        context->viewportHeight = innerHeight;
        Children(node, *context);
    }

    void Use(const pugi::xml_node& node, const WalkContext& parent) {
        AttributeLookup attribute = Attributes(node);
        std::optional<std::string_view> href = attribute("href");
        if (!href) href = attribute("xlink:href");
        if (!href) return;
        if (href->empty() || href->front() != '#') {
            result.leftOut.Add("use of other files", Place(node));
            return;
        }
        auto found = ids_.find(std::string(href->substr(1)));
        if (found == ids_.end()) {
            Problem(node, "no element has the id \"" + std::string(href->substr(1)) + "\"; nothing drawn");
            return;
        }
        pugi::xml_node target = found->second;
        for (pugi::xml_node up = node; up; up = up.parent()) {
            if (up == target) {
                Problem(node, "uses an element that contains it; nothing drawn");
                return;
            }
        }
        for (const void* active : using_) {
            if (active == target.internal_object()) {
                Problem(node, "uses " + Place(target) + ", which leads back to this use; nothing drawn");
                return;
            }
        }
        WalkContext context = parent;
        std::optional<Length> x = ParseLength(attribute("x").value_or("0"));
        std::optional<Length> y = ParseLength(attribute("y").value_or("0"));
        context.ctm = Multiply(context.ctm, Translation(x ? Resolve(*x, parent.viewportWidth) : 0,
                                                        y ? Resolve(*y, parent.viewportHeight) : 0));
        using_.push_back(target.internal_object());
        std::string_view name = LocalName(target);
        if (name == "symbol" || name == "svg") {
            context.depth = parent.depth + 1;
            if (ApplyProperties(target, &context)) Viewport(target, node, &context);
        } else {
            Element(target, context);
        }
        using_.pop_back();
    }

    void Draw(const pugi::xml_node& node, std::string_view name, const WalkContext& context) {
        if (context.hidden) return;
        std::string place = Place(node);
        // What the element paints: its fill, its stroke, each only where
        // it can be seen.
        bool fillPainted = !context.fillNone;
        bool filled = fillPainted && !context.fillUnseen && !context.fillClear && !context.vanished;
        bool strokePainted = context.stroked;
        bool stroked = strokePainted && !context.strokeThin && !context.strokeUnseen && !context.strokeClear &&
                       !context.vanished;
        if (!filled && !stroked) {
            if (fillPainted || strokePainted) {
                result.leftOut.Add("paint that cannot be seen (transparent or of opacity 0; nothing drawn)", place);
            }
            return;
        }
        if (!filled && strokes_ == StrokeMode::None) {
            result.leftOut.Add("strokes (of elements with fill=\"none\", left out)", place);
            return;
        }
        if (filled) {
            if (context.fillServer) result.leftOut.Add("gradient and pattern fills (drawn as plain outlines)", place);
            if (context.translucent) result.leftOut.Add("fill-opacity", place);
        }
        if (stroked && strokes_ == StrokeMode::None) result.leftOut.Add("strokes", place);
        if (stroked && strokes_ == StrokeMode::Centre) {
            result.leftOut.Add("stroke widths, caps, joins and dashes (a stroke is carried as its pen path, the "
                               "line it is drawn along)",
                               place);
        }
        AttributeLookup attribute = Attributes(node);
        for (const char* marker : {"marker-start", "marker-mid", "marker-end", "marker"}) {
            std::optional<std::string> used = PropertyValue(attribute, marker);
            if (used && *used != "none") result.leftOut.Add("markers", place);
        }
        // The tolerance in user units that is arcTolerance in pixels.
        double stretch = StretchOf(context.ctm);
        double tolerance = stretch > 0 && std::isfinite(stretch) ? arcTolerance_ / stretch : arcTolerance_;
        Outline outline;
        if (name == "path") {
            PathDataError error;
            if (!ParsePathData(attribute("d").value_or(""), tolerance, WALK_MAX_SEGMENTS - segments_, &outline,
                               &error)) {
                Problem(node, "attribute d, offset " + std::to_string(error.offset) + ": " + error.reason +
                                  "; drawn up to there");
            }
        } else {
            std::vector<std::string> problems;
            outline = ShapeOutline(name, attribute, ShapeContext{context.viewportWidth, context.viewportHeight, tolerance},
                                   &problems);
            for (const std::string& problem : problems) Problem(node, "attribute " + problem);
        }
        segments_ += SegmentCount(outline);
        if (segments_ > WALK_MAX_SEGMENTS) {
            result.error = "the drawing has more than " + std::to_string(WALK_MAX_SEGMENTS) +
                           " segments (at " + place + ")";
            return;
        }
        if (outline.empty()) return;
        if (filled && context.evenOdd) EvenOdd(&outline, place);
        TransformOutline(context.ctm, &outline);
        result.drawn.push_back(DrawnElement{Name(node), std::move(outline)});
    }

    // An even-odd fill drawn with nonzero: its subpaths turned by how deep
    // each lies among the others; where they cross, turning cannot give
    // the same area, and the crossings are named.
    void EvenOdd(Outline* outline, const std::string& place) {
        constexpr std::size_t NAMED = 3;
        std::vector<SubpathCrossing> crossings = OrientForNonzero(outline, NAMED + 1);
        if (crossings.empty()) return;
        std::string which;
        for (std::size_t i = 0; i < crossings.size() && i < NAMED; ++i) {
            const SubpathCrossing& c = crossings[i];
            which += i > 0 ? ", " : "";
            which += c.first == c.second ? std::to_string(c.first + 1) + " with itself"
                                         : std::to_string(c.first + 1) + " and " + std::to_string(c.second + 1);
        }
        if (crossings.size() > NAMED) which += " and more";
        result.leftOut.Add("fill-rule evenodd where subpaths cross (drawn as nonzero)",
                           place + " (subpaths " + which + ")");
    }

    double arcTolerance_;
    StrokeMode strokes_;
    std::unordered_map<std::string, pugi::xml_node> ids_;
    std::unordered_map<const void*, std::size_t> indexes_;
    std::vector<const void*> using_;  // the targets of the uses being drawn
    std::size_t visited_ = 0;
    std::size_t segments_ = 0;
};

}  // namespace

WalkResult WalkDrawing(const pugi::xml_node& root, const Matrix& rootMatrix, double viewportWidth,
                       double viewportHeight, const WalkOptions& options) {
    Walker walker(root, options);
    WalkContext context;
    context.ctm = rootMatrix;
    context.viewportWidth = viewportWidth;
    context.viewportHeight = viewportHeight;
    walker.Root(root, context);
    return std::move(walker.result);
}

}  // namespace host::svg
