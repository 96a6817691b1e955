// The tree walk: containers, use, viewports, inherited properties, and
// the elements that are drawn.
#include "host/svg/tree_walk.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "host/svg/clip_area.h"
#include "host/svg/clip_path.h"
#include "host/svg/clip_shape.h"
#include "host/svg/css_cascade.h"
#include "host/svg/css_geometry.h"
#include "host/svg/css_transform.h"
#include "host/svg/even_odd.h"
#include "host/svg/marker_places.h"
#include "host/svg/number_scan.h"
#include "host/svg/path_data.h"
#include "host/svg/properties.h"
#include "host/svg/shapes.h"
#include "host/svg/stroke_dash.h"
#include "host/svg/stroke_outline.h"
#include "host/svg/transform.h"
#include "host/svg/switch_conditions.h"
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
    StrokeStyle stroke;          // width, joins, caps and dashes (read for --strokes outline)
    bool hidden = false;         // visibility: hidden or collapse
    bool vanished = false;       // opacity 0 here or on a container
    double strokeWidth = 1;      // user units, for markers sized by it
    std::string markerStart;     // marker-start: the id its url names; empty: none
    std::string markerMid;
    std::string markerEnd;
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

    // The root's own properties, then its children, then its clip-path,
    // which is in the space of the drawing's pixels, outside its view box.
    void Root(const pugi::xml_node& root, WalkContext context, const WalkContext& outside) {
        root_ = root;
        rootContext_ = context;
        if (!ApplyProperties(root, &context)) return;
        Children(root, context);
        if (result.error.empty()) ClipDrawn(root, outside, 0);
    }

    void Children(const pugi::xml_node& parent, const WalkContext& context) {
        for (pugi::xml_node child : parent.children()) {
            if (!result.error.empty()) return;
            if (child.type() == pugi::node_element) Element(child, context);
        }
    }

    // The properties of style attributes that were not taken, each named
    // once with the elements that gave it.
    void NoteStyleAttributes() {
        for (const StyleCascade::AttributeNote& note : styles_.TakeAttributeNotes()) {
            result.leftOut.Add("style property " + note.property.substr(0, 40), Place(note.element));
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
                if (LocalName(node) == "style") StyleSheet(node);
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

    // A style element's rules join the cascade; what of them is not used
    // is reported with the element as its place.
    void StyleSheet(const pugi::xml_node& node) {
        std::string_view type = node.attribute("type").value();
        if (node.attribute("type") && type != "text/css" && !type.empty()) {
            result.leftOut.Add("style sheets of type " + std::string(type.substr(0, 40)), Place(node));
            return;
        }
        // A sheet for other media than a screen's does not apply here.
        if (pugi::xml_attribute media = node.attribute("media"); media && !ForScreens(media.value())) {
            result.leftOut.Add("style sheets for media " + std::string(std::string_view(media.value()).substr(0, 40)),
                               Place(node));
            return;
        }
        std::string text;
        for (pugi::xml_node part : node.children()) {
            if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
        }
        StyleCascade::SheetNotes notes;
        styles_.AddSheet(text, &notes);
        std::string place = Place(node);
        for (const std::string& rule : notes.atRules) result.leftOut.Add("style sheet rules " + rule, place);
        for (const std::string& selector : notes.unsupportedSelectors) {
            result.leftOut.Add("style sheet selector " + selector.substr(0, 60), place);
        }
        for (const std::string& property : notes.notCarriedProperties) {
            result.leftOut.Add("style property " + property.substr(0, 40), place);
        }
        if (notes.selectorsLimited) {
            result.leftOut.Add("style sheet rules past " + std::to_string(CSS_MAX_SELECTORS) + " selectors", place);
        }
    }

    // Whether a media list includes screens: empty, or one of its media
    // "all" or "screen" (any case). A media query is not evaluated.
    static bool ForScreens(std::string_view list) {
        bool empty = true;
        while (true) {
            std::size_t comma = list.find(',');
            std::string_view medium = list.substr(0, comma);
            while (!medium.empty() && IsSvgSpace(medium.front())) medium.remove_prefix(1);
            while (!medium.empty() && IsSvgSpace(medium.back())) medium.remove_suffix(1);
            std::string lower;
            for (char c : medium) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (lower == "all" || lower == "screen") return true;
            empty = empty && lower.empty();
            if (comma == std::string_view::npos) return empty;
            list.remove_prefix(comma + 1);
        }
    }

    // The element's value of a property after the cascade (style sheets,
    // style attribute, presentation attribute), trimmed.
    std::optional<std::string> Property(const pugi::xml_node& node, std::string_view name) {
        std::optional<CascadedValue> cascaded = styles_.Value(node, name);
        if (!cascaded) return std::nullopt;
        return std::move(cascaded->value);
    }

    // The element's properties after the cascade, looked up as attributes
    // are (with no style attribute left to read); the values live as long
    // as the lookup.
    AttributeLookup CascadedLookup(const pugi::xml_node& node) {
        auto held = std::make_shared<std::vector<std::unique_ptr<std::string>>>();
        return [this, node, held](std::string_view name) -> std::optional<std::string_view> {
            if (name == "style") return std::nullopt;
            std::optional<std::string> value = Property(node, name);
            if (!value) return std::nullopt;
            held->push_back(std::make_unique<std::string>(std::move(*value)));
            return std::string_view(*held->back());
        };
    }

    // The transform property in CSS's syntax when a declaration gives it
    // (SVG's list syntax is taken there too), else the attribute's list;
    // then moved to its transform-origin. The origin's box is the viewport
    // (of the given size) unless transform-box names the element's own box.
    bool Transform(const pugi::xml_node& node, Matrix* matrix, double viewportWidth, double viewportHeight,
                   const WalkContext* context = nullptr) {
        std::optional<CascadedValue> transform = styles_.Value(node, "transform");
        if (!transform) return false;
        std::size_t offset = 0;
        std::string reason;
        bool read = false;
        if (transform->declared) {
            read = ParseCssTransform(transform->value, matrix, &reason);
            std::string ignored;
            if (!read) read = ParseTransformList(transform->value, matrix, &offset, &ignored);
            if (!read) Problem(node, "style property transform: " + reason + "; the element is drawn without it");
        } else {
            read = ParseTransformList(transform->value, matrix, &offset, &reason);
            if (!read) {
                Problem(node, "attribute transform, offset " + std::to_string(offset) + ": " + reason +
                                  "; the element is drawn without it");
            }
        }
        if (!read) return false;
        std::optional<std::string> origin = Property(node, "transform-origin");
        if (!origin || *origin == "inherit") return true;
        Box box{0, 0, viewportWidth, viewportHeight};
        if (std::optional<std::string> boxName = Property(node, "transform-box"); boxName && *boxName != "inherit") {
            std::optional<TransformBox> kind = ParseTransformBox(*boxName);
            if (!kind) {
                Problem(node, "transform-box " + boxName->substr(0, 40) + " is not view-box, fill-box or stroke-box; "
                              "view-box is used");
            } else if (*kind != TransformBox::ViewBox) {
                std::optional<Bounds> own = context != nullptr ? OwnBounds(node, *context) : std::nullopt;
                if (!own) {
                    result.leftOut.Add("transform-box " + *boxName + " on other than shapes and paths (view-box used)",
                                       Place(node));
                } else {
                    double grow = *kind == TransformBox::StrokeBox && context->stroked ? context->strokeWidth / 2 : 0;
                    box = Box{own->left - grow, own->top - grow, own->right - own->left + 2 * grow,
                              own->bottom - own->top + 2 * grow};
                }
            }
        }
        Point at;
        if (!ParseTransformOrigin(*origin, box, &at, &reason)) {
            Problem(node, "transform-origin " + origin->substr(0, 40) + ": " + reason + "; 0 0 is used");
            return true;
        }
        *matrix = Multiply(Translation(at.x, at.y), Multiply(*matrix, Translation(-at.x, -at.y)));
        return true;
    }

    // The bounding box of a shape or a path in its own user space; none
    // for other elements and for what has no extent.
    std::optional<Bounds> OwnBounds(const pugi::xml_node& node, const WalkContext& context) {
        std::string_view name = LocalName(node);
        if (name != "path" && !IsShape(name)) return std::nullopt;
        std::vector<std::string> ignored;
        return BoundsOf(Geometry(node, name, context, arcTolerance_, &ignored));
    }

    // The outline of a path or shape in its user space, its geometry
    // properties after the cascade; problems with the values noted.
    Outline Geometry(const pugi::xml_node& node, std::string_view name, const WalkContext& context, double tolerance,
                     std::vector<std::string>* problems) {
        AttributeLookup attribute = GeometryAttributes(node);
        Outline outline;
        if (name == "path") {
            PathDataError error;
            if (!ParsePathData(attribute("d").value_or(""), tolerance, WALK_MAX_SEGMENTS - segments_, &outline,
                               &error)) {
                problems->push_back("attribute d, offset " + std::to_string(error.offset) + ": " + error.reason +
                                    "; drawn up to there");
            }
        } else {
            std::vector<std::string> found;
            outline = ShapeOutline(name, attribute, ShapeContext{context.viewportWidth, context.viewportHeight, tolerance},
                                   &found);
            for (const std::string& problem : found) problems->push_back("attribute " + problem);
        }
        return outline;
    }

    // The element's attributes, with its geometry properties (x, width,
    // r, d, ...) after the cascade: a declaration in a style sheet or a
    // style attribute wins over the attribute of the name.
    AttributeLookup GeometryAttributes(const pugi::xml_node& node) {
        auto held = std::make_shared<std::vector<std::unique_ptr<std::string>>>();
        std::string_view element = LocalName(node);
        AttributeLookup plain = Attributes(node);
        return [this, node, element, held, plain](std::string_view name) -> std::optional<std::string_view> {
            if (IsGeometryProperty(element, name)) {
                std::optional<CascadedValue> value = styles_.Value(node, name);
                std::optional<std::string> attribute;
                std::string reason;
                if (value && value->declared) {
                    if (GeometryFromCss(name, value->value, &attribute, &reason)) {
                        if (!attribute) return std::nullopt;
                        held->push_back(std::make_unique<std::string>(std::move(*attribute)));
                        return std::string_view(*held->back());
                    }
                    Problem(node, "style property " + std::string(name) + ": " + reason + "; the attribute is used");
                }
            }
            return plain(name);
        };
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
        auto value = [&](std::string_view name) { return Property(node, name); };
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
            if (length && length->value >= 0) {
                double diagonal = std::sqrt((context->viewportWidth * context->viewportWidth +
                                             context->viewportHeight * context->viewportHeight) / 2);
                context->strokeWidth = Resolve(*length, diagonal);
            }
        }
        // The shorthand first, the longhands over it. The shorthand is a
        // property of style sheets and style attributes only: an attribute
        // marker="..." is none of SVG's presentation attributes, and
        // renderers pass it over.
        if (std::optional<CascadedValue> all = styles_.Value(node, "marker");
            all && all->declared && all->value != "inherit") {
            context->markerStart = context->markerMid = context->markerEnd = MarkerId(all->value);
        }
        for (auto [name, slot] : {std::pair{"marker-start", &WalkContext::markerStart},
                                  std::pair{"marker-mid", &WalkContext::markerMid},
                                  std::pair{"marker-end", &WalkContext::markerEnd}}) {
            if (std::optional<std::string> used = value(name); used && *used != "inherit") {
                context->*slot = MarkerId(*used);
            }
        }
        if (strokes_ == StrokeMode::Outlined) {
            std::vector<std::string> problems;
            double diagonal = std::sqrt((context->viewportWidth * context->viewportWidth +
                                         context->viewportHeight * context->viewportHeight) / 2);
            ApplyStrokeProperties(CascadedLookup(node), diagonal, &context->stroke, &problems);
            for (const std::string& problem : problems) Problem(node, problem);
        }
        if (std::optional<std::string> opacity = value("opacity")) {
            if (std::optional<double> number = PlainNumber(*opacity); number && *number <= 0) {
                context->vanished = true;
            } else if (number && *number < 1) {
                result.leftOut.Add("opacity", Place(node));
            }
        }
        for (const char* reference : {"filter"}) {
            std::optional<std::string> used = value(reference);
            if (used && *used != "none" && *used != "inherit") result.leftOut.Add(reference, Place(node));
        }
        // vector-effect other than on the stroke's width changes where the
        // whole element is drawn.
        if (std::optional<std::string> effect = value("vector-effect");
            effect && *effect != "none" && *effect != "non-scaling-stroke" && *effect != "inherit") {
            result.leftOut.Add("vector-effect " + effect->substr(0, 40) + " (drawn as none)", Place(node));
        }
        // The old rect() clip of a viewport; a declaration in CSS is named
        // with the properties the cascade does not take.
        if (std::optional<CascadedValue> clip = styles_.Value(node, "clip");
            clip && !clip->declared && clip->value != "auto" && clip->value != "inherit") {
            result.leftOut.Add("clip (the rect() clip of a viewport; drawn unclipped)", Place(node));
        }
        if (Matrix matrix; Transform(node, &matrix, context->viewportWidth, context->viewportHeight, context)) {
            context->ctm = Multiply(context->ctm, matrix);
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
        // The conditions a switch tests keep any element from being drawn
        // where they fail, in a switch or not.
        if (!ConditionsPass(Attributes(node), languages_)) return;
        WalkContext context = parent;
        context.depth = parent.depth + 1;
        if (!ApplyProperties(node, &context)) return;
        std::size_t first = result.drawn.size();
        if (IsOneOf(name, std::begin(NOT_CARRIED), std::end(NOT_CARRIED))) {
            if (!context.hidden) result.leftOut.Add(std::string(name) + " elements", Place(node));
        } else if (name == "g" || name == "a") {
            Children(node, context);
        } else if (name == "switch") {
            // The first child that is a known element and passes its
            // conditions is the one shown.
            for (pugi::xml_node child : node.children()) {
                std::string_view childName = LocalName(child);
                if (child.type() == pugi::node_element && !childName.empty() &&
                    !IsOneOf(childName, std::begin(NOT_DRAWN_HERE), std::end(NOT_DRAWN_HERE)) &&
                    ConditionsPass(Attributes(child), languages_)) {
                    Element(child, context);
                    break;
                }
            }
        } else if (name == "svg") {
            // Its clip-path is in the space its x and y are in, outside its view box.
            WalkContext inner = context;
            Viewport(node, node, &inner);
        } else if (name == "use") {
            // Its clip-path is in the space its x and y move it to.
            Use(node, &context);
        } else if (name == "path" || IsShape(name)) {
            Draw(node, name, context);
        }
        ClipDrawn(node, context, first);
    }

    // The clip-path and the mask of an element applied to what it drew
    // (the paths from first on), in its user space.
    void ClipDrawn(const pugi::xml_node& node, const WalkContext& context, std::size_t first) {
        for (const char* property : {"clip-path", "mask"}) {
            std::optional<std::string> value = Property(node, property);
            if (!value || *value == "none" || *value == "inherit") continue;
            bool mask = std::string_view(property) == "mask";
            std::optional<std::string> id = ReferencedId(*value);
            auto found = id ? ids_.find(*id) : ids_.end();
            std::string_view wanted = mask ? "mask" : "clipPath";
            if (found == ids_.end() || LocalName(found->second) != wanted) {
                if (id || mask) {
                    Problem(node, std::string(property) + " " + value->substr(0, 60) + " refers to no " +
                                      std::string(wanted) + "; ignored");
                } else {
                    ClipByShape(node, context, first, *value);
                }
                continue;
            }
            if (result.drawn.size() == first) continue;
            ClipUse use{context.ctm, context.viewportWidth, context.viewportHeight,
                        [&]() { return DrawnBounds(first, context.ctm, true); }};
            Outline area;
            ClipOutcome outcome = mask ? clips_.MaskArea(found->second, use, &area)
                                       : clips_.ClipPathArea(found->second, use, &area);
            if (outcome == ClipOutcome::NotAClip) {
                result.leftOut.Add("mask", Place(node));
            } else if (outcome == ClipOutcome::Failed) {
                result.leftOut.Add(std::string(property) + " (could not be worked out; drawn unclipped)", Place(node));
            } else {
                ClipRange(first, area, node);
            }
        }
    }

    // A clip-path written as a CSS shape or box, laid out in its box in
    // the element's user space.
    void ClipByShape(const pugi::xml_node& node, const WalkContext& context, std::size_t first,
                     const std::string& value) {
        ClipShape shape;
        std::string reason, unknown;
        if (!ParseClipShape(value, &shape, &reason, &unknown)) {
            if (!unknown.empty()) {
                result.leftOut.Add("clip-path shapes (" + unknown + "())", Place(node));
            } else {
                Problem(node, "clip-path " + value.substr(0, 60) + ": " + reason + "; ignored");
            }
            return;
        }
        if (result.drawn.size() == first) return;
        Box box{0, 0, context.viewportWidth, context.viewportHeight};
        if (shape.box != ClipBox::ViewBox) {
            // The stroke's box: its outline's, or (as a pen path) the
            // geometry's grown by half the stroke's width.
            const bool outlined = strokes_ == StrokeMode::Outlined;
            std::optional<Bounds> bounds = DrawnBounds(first, context.ctm, shape.box == ClipBox::FillBox || !outlined);
            // What has no box is clipped away, as by a clip of no area.
            if (!bounds) {
                result.drawn.resize(first);
                return;
            }
            double grow = shape.box == ClipBox::StrokeBox && !outlined && context.stroked ? context.strokeWidth / 2 : 0;
            box = Box{bounds->left - grow, bounds->top - grow, bounds->right - bounds->left + 2 * grow,
                      bounds->bottom - bounds->top + 2 * grow};
        }
        double stretch = StretchOf(context.ctm);
        double tolerance = stretch > 0 && std::isfinite(stretch) ? arcTolerance_ / stretch : arcTolerance_;
        Outline area;
        if (!ClipShapeArea(shape, box, tolerance, &area, &reason)) {
            Problem(node, "clip-path " + value.substr(0, 60) + ": " + reason + "; ignored");
            return;
        }
        TransformOutline(context.ctm, &area);
        ClipRange(first, area, node);
    }

    // The bounds of the paths from first on in the user space of ctm; of
    // their geometry alone (a bounding box, without strokes' outlines and
    // markers) when geometryOnly.
    std::optional<Bounds> DrawnBounds(std::size_t first, const Matrix& ctm, bool geometryOnly) const {
        double det = ctm.a * ctm.d - ctm.b * ctm.c;
        if (det == 0 || !std::isfinite(det)) return std::nullopt;
        Matrix inverse{ctm.d / det, -ctm.b / det, -ctm.c / det, ctm.a / det, (ctm.c * ctm.f - ctm.d * ctm.e) / det,
                       (ctm.b * ctm.e - ctm.a * ctm.f) / det};
        Outline all;
        for (std::size_t i = first; i < result.drawn.size(); ++i) {
            const DrawnElement& drawn = result.drawn[i];
            const Outline& part = geometryOnly && drawn.paintOnly ? drawn.geometry : drawn.outline;
            all.insert(all.end(), part.begin(), part.end());
        }
        TransformOutline(inverse, &all);
        return BoundsOf(all);
    }

    // A viewport's rectangle in its own space, and the matrix from there
    // to document pixels: what lies inside it in that space (turned or
    // not) needs no cutting.
    struct Frame {
        Bounds rectangle;
        Matrix matrix;
    };

    // Whether the outline lies inside the frame's rectangle, up to a
    // millionth of its size (what rounding moves in the mapping back).
    static bool InsideFrame(const Outline& outline, const Frame& frame) {
        std::optional<Matrix> back = Inverse(frame.matrix);
        if (!back) return false;
        Outline mapped = outline;
        TransformOutline(*back, &mapped);
        std::optional<Bounds> bounds = BoundsOf(mapped);
        const Bounds& r = frame.rectangle;
        const double slack = 1e-6 * ((r.right - r.left) + (r.bottom - r.top));
        return bounds && Inside(*bounds, Bounds{r.left - slack, r.top - slack, r.right + slack, r.bottom + slack});
    }

    // The matrix that undoes m; none when m flattens the plane.
    static std::optional<Matrix> Inverse(const Matrix& m) {
        const double determinant = m.a * m.d - m.b * m.c;
        if (!(std::fabs(determinant) > 0) || !std::isfinite(determinant)) return std::nullopt;
        const double a = m.d / determinant, b = -m.b / determinant, c = -m.c / determinant, d = m.a / determinant;
        return Matrix{a, b, c, d, -(a * m.e + c * m.f), -(b * m.e + d * m.f)};
    }

    // The viewport's rectangle, cut out of what it holds (the paths from
    // first on).
    void ClipToFrame(std::size_t first, const Frame& frame, const pugi::xml_node& node) {
        Outline area = RectangleArea(frame.rectangle);
        TransformOutline(frame.matrix, &area);
        ClipRange(first, AreaOf(area, false), node, &frame);
    }

    // The paths from first on cut to the area: areas intersected with it,
    // centre lines cut where they leave it. What is clipped away entirely
    // is no path. The area may be a frame's rectangle, given too.
    void ClipRange(std::size_t first, const Outline& area, const pugi::xml_node& node, const Frame* frame = nullptr) {
        std::optional<Bounds> clipBounds = BoundsOf(area);
        std::optional<Bounds> rectangle = RectangleOf(area);
        std::size_t kept = first;
        for (std::size_t i = first; i < result.drawn.size(); ++i) {
            DrawnElement& drawn = result.drawn[i];
            std::optional<Bounds> bounds = BoundsOf(drawn.outline);
            bool whole = bounds && ((rectangle && Inside(*bounds, *rectangle)) ||
                                    (frame != nullptr && InsideFrame(drawn.outline, *frame)));
            bool none = !bounds || !clipBounds || Disjoint(*bounds, *clipBounds);
            if (!whole && !none) {
                Outline clipped;
                bool done = drawn.line ? CutLines(drawn.outline, area, &clipped)
                                       : IntersectAreas(AreaOf(drawn.outline, false), area, &clipped);
                if (done) {
                    drawn.outline = std::move(clipped);
                    none = drawn.outline.empty();
                } else {
                    result.leftOut.Add("clipping (could not be worked out; drawn unclipped)", Place(node));
                }
            }
            if (none) continue;
            if (kept != i) result.drawn[kept] = std::move(drawn);
            ++kept;
        }
        result.drawn.resize(kept);
    }

    ClipSources Sources() {
        ClipSources sources;
        sources.property = [this](const pugi::xml_node& node, std::string_view name) { return Property(node, name); };
        sources.transform = [this](const pugi::xml_node& node, Matrix* matrix, double width, double height) {
            return Transform(node, matrix, width, height);
        };
        sources.geometry = [this](const pugi::xml_node& node) { return GeometryAttributes(node); };
        sources.element = [this](std::string_view id) {
            auto found = ids_.find(std::string(id));
            return found == ids_.end() ? pugi::xml_node{} : found->second;
        };
        sources.conditionsPass = [this](const pugi::xml_node& node) {
            return ConditionsPass(Attributes(node), languages_);
        };
        sources.place = [this](const pugi::xml_node& node) { return Place(node); };
        sources.leftOut = &result.leftOut;
        sources.problems = &result.problems;
        sources.arcTolerance = arcTolerance_;
        return sources;
    }

    // A nested svg (or a symbol or svg drawn by a use): its viewport, with
    // the size given by sizeFrom (the use, when it gives one), and its
    // view box, then its children.
    void Viewport(const pugi::xml_node& node, const pugi::xml_node& sizeFrom, WalkContext* context) {
        AttributeLookup own = GeometryAttributes(node);
        AttributeLookup sized = GeometryAttributes(sizeFrom);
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
        // Its content is clipped to the viewport unless overflow shows it.
        const Frame viewport{Bounds{x, y, x + width, y + height}, context->ctm};
        std::optional<std::string> overflow = Property(node, "overflow");
        bool clipped = overflow != "visible" && overflow != "auto";
        std::size_t first = result.drawn.size();
        context->ctm = Multiply(context->ctm, placement);
        context->viewportWidth = innerWidth;
        context->viewportHeight = innerHeight;
        Children(node, *context);
        if (clipped) ClipToFrame(first, viewport, node);
    }

    // Draws the element a use refers to; *clipSpace becomes the use's own
    // user space, moved by its x and y, where its clip-path applies.
    void Use(const pugi::xml_node& node, WalkContext* clipSpace) {
        const WalkContext& parent = *clipSpace;
        AttributeLookup attribute = GeometryAttributes(node);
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
        const Matrix moved = context.ctm;
        using_.push_back(target.internal_object());
        std::string_view name = LocalName(target);
        if (name == "symbol" || name == "svg") {
            context.depth = parent.depth + 1;
            // A symbol (or svg) drawn here clips by its own clip-path too,
            // in the use's space: outside its viewport and view box.
            const std::size_t first = result.drawn.size();
            if (ApplyProperties(target, &context)) {
                WalkContext inner = context;
                Viewport(target, node, &inner);
                ClipDrawn(target, context, first);
            }
        } else {
            Element(target, context);
        }
        using_.pop_back();
        clipSpace->ctm = moved;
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
        // Markers stand on the vertices of paths, lines, polylines and
        // polygons, whatever the element itself paints.
        const bool markable = name == "path" || name == "line" || name == "polyline" || name == "polygon";
        const bool marked = markable && (!context.markerStart.empty() || !context.markerMid.empty() ||
                                         !context.markerEnd.empty());
        bool drawn = true;
        if (!filled && !stroked) {
            if (fillPainted || strokePainted) {
                result.leftOut.Add("paint that cannot be seen (transparent or of opacity 0; nothing drawn)", place);
            }
            drawn = false;
        } else if (!filled && strokes_ == StrokeMode::None) {
            result.leftOut.Add("strokes (of elements with fill=\"none\", left out)", place);
            drawn = false;
        }
        if (!drawn && !marked) return;
        if (drawn && filled) {
            if (context.fillServer) result.leftOut.Add("gradient and pattern fills (drawn as plain outlines)", place);
            if (context.translucent) result.leftOut.Add("fill-opacity", place);
        }
        if (drawn && stroked && strokes_ == StrokeMode::None) result.leftOut.Add("strokes", place);
        if (drawn && stroked && strokes_ == StrokeMode::Centre) {
            result.leftOut.Add("stroke widths, caps, joins and dashes (a stroke is carried as its pen path, the "
                               "line it is drawn along)",
                               place);
        }
        // The tolerance in user units that is arcTolerance in pixels.
        double stretch = StretchOf(context.ctm);
        double tolerance = stretch > 0 && std::isfinite(stretch) ? arcTolerance_ / stretch : arcTolerance_;
        std::vector<std::string> problems;
        Outline outline = Geometry(node, name, context, tolerance, &problems);
        for (const std::string& problem : problems) Problem(node, problem);
        segments_ += SegmentCount(outline);
        if (segments_ > WALK_MAX_SEGMENTS) {
            result.error = "the drawing has more than " + std::to_string(WALK_MAX_SEGMENTS) +
                           " segments (at " + place + ")";
            return;
        }
        if (outline.empty()) return;
        if (marked) Markers(node, outline, context);
        if (!drawn) return;
        if (stroked && strokes_ == StrokeMode::Outlined) {
            // The fill, then the area of the stroke over it (made from the
            // subpaths as drawn: turning them changes where dashes fall).
            StrokedOutline stroke = StrokeOutline(outline, DashesAlong(node, outline, context.stroke), context.ctm,
                                                  STROKE_TOLERANCE);
            if (!stroke.note.empty()) Problem(node, stroke.note);
            Outline geometry;
            if (!filled) {
                geometry = outline;
                TransformOutline(context.ctm, &geometry);
            }
            if (filled) outline = WithoutPoints(std::move(outline));
            if (filled && !outline.empty()) {
                if (context.evenOdd) EvenOdd(&outline, place, false);
                TransformOutline(context.ctm, &outline);
                result.drawn.push_back(DrawnElement{DrawnName(node), std::move(outline)});
            }
            if (!stroke.outline.empty()) {
                result.drawn.push_back(DrawnElement{filled ? DrawnName(node) + " stroke" : DrawnName(node),
                                                    std::move(stroke.outline), false, true, std::move(geometry)});
            }
            return;
        }
        // Unfilled in centre mode, the path stands for its stroke's centre
        // line, points included; a fill has no use for them.
        const bool line = !filled && strokes_ == StrokeMode::Centre;
        if (!line) outline = WithoutPoints(std::move(outline));
        if (outline.empty()) return;
        if (filled && context.evenOdd) EvenOdd(&outline, place, stroked && strokes_ == StrokeMode::Centre);
        TransformOutline(context.ctm, &outline);
        result.drawn.push_back(DrawnElement{DrawnName(node), std::move(outline), line});
    }

    // The stroke with its dashes and their offset measured in the author's
    // length of the path (pathLength), where it gives one: scaled by the
    // path's true length over it.
    StrokeStyle DashesAlong(const pugi::xml_node& node, const Outline& outline, const StrokeStyle& stroke) {
        const pugi::xml_attribute given = node.attribute("pathLength");
        if (!given || stroke.dashes.empty()) return stroke;
        NumberScanner scanner(given.value());
        scanner.SkipSpace();
        double length = 0;
        bool read = scanner.ReadNumber(&length);
        scanner.SkipSpace();
        if (!read || !scanner.AtEnd() || !(length > 0) || !std::isfinite(length)) {
            Problem(node, "attribute pathLength is not a number above 0; the dashes are laid by the path's own length");
            return stroke;
        }
        const double scale = OutlineLength(outline) / length;
        StrokeStyle scaled = stroke;
        for (double& dash : scaled.dashes) dash *= scale;
        scaled.dashOffset *= scale;
        return scaled;
    }

    // An even-odd fill drawn with nonzero: its subpaths turned by how deep
    // each lies among the others. Where they cross, turning cannot give
    // the same area: the fill becomes the boundary of its even-odd area,
    // unless the path is also a stroke's pen path (whose line that would
    // change) or the area cannot be worked out; then the crossings are
    // named.
    void EvenOdd(Outline* outline, const std::string& place, bool penPath) {
        constexpr std::size_t NAMED = 3;
        std::vector<SubpathCrossing> crossings = OrientForNonzero(outline, NAMED + 1);
        if (crossings.empty()) return;
        if (!penPath) {
            Outline area = AreaOf(*outline, true);
            if (!area.empty() && PaintsAsEvenOdd(*outline, area)) {
                *outline = std::move(area);
                return;
            }
        }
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

    // The id a marker property's url names ("url(#star)", quotes allowed);
    // empty for none and for what names no element of this file.
    static std::string MarkerId(std::string_view value) {
        if (value.rfind("url(", 0) != 0 || value.back() != ')') return {};
        std::string_view inside = value.substr(4, value.size() - 5);
        while (!inside.empty() && IsSvgSpace(inside.front())) inside.remove_prefix(1);
        while (!inside.empty() && IsSvgSpace(inside.back())) inside.remove_suffix(1);
        if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') && inside.back() == inside.front()) {
            inside = inside.substr(1, inside.size() - 2);
        }
        if (inside.empty() || inside.front() != '#') return {};
        return std::string(inside.substr(1));
    }

    // A drawn element's path name; inside a marker, after the marked
    // element and the marker.
    std::string DrawnName(const pugi::xml_node& node) const {
        return markerName_.empty() ? Name(node) : markerName_ + " " + Name(node);
    }

    // The markers of one element, at its vertices (outline in its user
    // space), each instance's content drawn as any other content.
    void Markers(const pugi::xml_node& node, const Outline& outline, const WalkContext& context) {
        std::vector<MarkerPlace> places = MarkerPlaces(outline);
        std::size_t instance = 0;
        for (const MarkerPlace& place : places) {
            const std::string& id = place.slot == MarkerSlot::Start ? context.markerStart
                                    : place.slot == MarkerSlot::End ? context.markerEnd
                                                                    : context.markerMid;
            if (id.empty()) continue;
            auto found = ids_.find(id);
            if (found == ids_.end() || LocalName(found->second) != "marker") {
                Problem(node, "marker \"" + id + "\" names no marker element; not drawn");
                continue;
            }
            ++instance;
            Marker(node, found->second, place, context, instance);
            if (!result.error.empty()) return;
        }
    }

    void Marker(const pugi::xml_node& node, const pugi::xml_node& marker, const MarkerPlace& place,
                const WalkContext& context, std::size_t instance) {
        for (const void* active : using_) {
            if (active == marker.internal_object()) {
                Problem(node, "its marker " + Place(marker) + " leads back to itself; not drawn");
                return;
            }
        }
        AttributeLookup attribute = Attributes(marker);
        auto number = [&](const char* name, double fallback) {
            std::optional<std::string_view> text = attribute(name);
            std::optional<Length> length = text ? ParseLength(*text) : std::nullopt;
            return length && !length->percent ? length->value : fallback;
        };
        double width = number("markerWidth", 3), height = number("markerHeight", 3);
        if (!(width > 0) || !(height > 0)) return;
        std::optional<double> fixed = 0.0;
        bool reverse = false;
        if (std::optional<std::string_view> orient = attribute("orient")) {
            if (!ParseMarkerOrient(*orient, &fixed, &reverse)) {
                Problem(marker, "attribute orient is not auto, auto-start-reverse or an angle; 0 is used");
                fixed = 0.0;
            }
        }
        double angle = fixed ? *fixed : place.angle + (reverse && place.slot == MarkerSlot::Start ? 180 : 0);
        bool userSpace = attribute("markerUnits").value_or("") == "userSpaceOnUse";
        double scale = userSpace ? 1 : context.strokeWidth;
        // The view box onto the marker's viewport; the reference point, in
        // view box units, onto the vertex.
        Matrix box;
        double innerWidth = width, innerHeight = height;
        if (std::optional<std::string_view> text = attribute("viewBox")) {
            std::optional<ViewBox> parsed = ParseViewBox(*text);
            if (!parsed) {
                Problem(marker, "attribute viewBox is not four numbers with a size of 0 or more; ignored");
            } else if (parsed->width == 0 || parsed->height == 0) {
                return;
            } else {
                AspectRatio ratio;
                if (std::optional<std::string_view> aspect = attribute("preserveAspectRatio")) {
                    if (std::optional<AspectRatio> read = ParseAspectRatio(*aspect)) ratio = *read;
                }
                box = ViewBoxMatrix(*parsed, ratio, 0, 0, width, height);
                innerWidth = parsed->width;
                innerHeight = parsed->height;
            }
        }
        Point reference = Apply(box, Point{number("refX", 0), number("refY", 0)});
        double radians = angle * std::numbers::pi / 180;
        Matrix rotation{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
        // The marker's viewport (0, 0, markerWidth, markerHeight) stands
        // with the reference point on the vertex; its view box is put into it.
        Matrix viewport = Multiply(Translation(place.at.x, place.at.y),
                                   Multiply(rotation, Multiply(Scaling(scale, scale),
                                                               Translation(-reference.x, -reference.y))));
        Matrix placement = Multiply(viewport, box);
        // The content inherits from the marker's own ancestors, not from
        // the element it marks.
        WalkContext inner = rootContext_;
        std::vector<pugi::xml_node> chain;
        for (pugi::xml_node up = marker; up && up != root_; up = up.parent()) chain.push_back(up);
        // (display does not keep a marker from being drawn where it is used.)
        ApplyProperties(root_, &inner);
        for (std::size_t i = chain.size(); i-- > 0;) ApplyProperties(chain[i], &inner);
        inner.ctm = Multiply(context.ctm, placement);
        inner.viewportWidth = innerWidth;
        inner.viewportHeight = innerHeight;
        inner.depth = context.depth + 1;
        inner.markerStart.clear();
        inner.markerMid.clear();
        inner.markerEnd.clear();
        std::string saved = markerName_;
        markerName_ = DrawnName(node) + " marker " + Name(marker) + " " + std::to_string(instance);
        using_.push_back(marker.internal_object());
        const std::size_t first = result.drawn.size();
        Children(marker, inner);
        // The marker's own clip-path and mask, in its content's user space.
        ClipDrawn(marker, inner, first);
        using_.pop_back();
        markerName_ = saved;
        for (std::size_t i = first; i < result.drawn.size(); ++i) {
            result.drawn[i].paintOnly = true;
            result.drawn[i].geometry.clear();
        }
        // A marker clips its content to its viewport unless its overflow
        // shows it.
        std::optional<std::string> overflow = Property(marker, "overflow");
        if (overflow && (*overflow == "visible" || *overflow == "auto")) return;
        ClipToFrame(first, Frame{Bounds{0, 0, width, height}, Multiply(context.ctm, viewport)}, marker);
    }

    double arcTolerance_;
    StrokeMode strokes_;
    pugi::xml_node root_;
    WalkContext rootContext_;
    std::string markerName_;  // inside a marker: the names its paths begin with
    StyleCascade styles_;
    std::vector<std::string> languages_ = UserLanguages(std::getenv("LANG"));
    ClipBuilder clips_{Sources()};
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
    WalkContext outside;
    outside.viewportWidth = options.width;
    outside.viewportHeight = options.height;
    walker.Root(root, context, outside);
    walker.NoteStyleAttributes();
    return std::move(walker.result);
}

}  // namespace host::svg
