// Building clip areas from clipPath and mask elements.
#include "host/svg/clip_path.h"

#include <algorithm>
#include <cmath>

#include "host/svg/clip_shape.h"
#include "host/svg/css_selector.h"
#include "host/svg/path_data.h"
#include "host/svg/shapes.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// Segments one clip may hold; a clip past it is refused.
constexpr std::size_t CLIP_MAX_SEGMENTS = 200000;
// clipPaths within clipPaths (through clip-path properties).
constexpr std::size_t CLIP_MAX_NESTING = 16;

// Strips only spaces, tabs and newlines. The result is a view of the caller's characters, so it
// must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// The lookup holds its own copy of the node handle, while the values it returns are views into the
// document, so they are good only as long as the document is. An attribute that is present but
// empty gives an empty view, not nullopt.
AttributeLookup Attributes(const pugi::xml_node& node) {
    return [node](std::string_view name) -> std::optional<std::string_view> {
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (name == attribute.name()) return std::string_view(attribute.value());
        }
        return std::nullopt;
    };
}

// The matrix that puts the unit square onto the bounding box.
Matrix BoxMatrix(const Bounds& box) {
    return {box.right - box.left, 0, 0, box.bottom - box.top, box.left, box.top};
}

// Compares the text exactly as written. A spelling not listed, such as "White", counts as not
// white, which makes a luminance mask come out as NotAClip.
bool IsOpaqueWhite(std::string_view colour) {
    static constexpr std::string_view WHITES[] = {"white", "#fff", "#ffffff", "#FFF", "#FFFFFF", "rgb(255,255,255)",
                                                  "rgb(255, 255, 255)", "rgb(100%,100%,100%)",
                                                  "rgb(100%, 100%, 100%)"};
    return std::find(std::begin(WHITES), std::end(WHITES), colour) != std::end(WHITES);
}

// Whether a colour is fully opaque, as far as its text tells: a colour
// name, a hex colour without alpha (or with alpha f or ff), rgb() or hsl()
// without an alpha. Anything else (transparent, currentColor, an alpha
// below 1, a paint server) is not known to be.
bool IsOpaqueColour(std::string_view colour) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string text;
    for (char c : colour) text += lower(c);
    if (!text.empty() && text.front() == '#') {
        std::string_view digits = std::string_view(text).substr(1);
        if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
        if (digits.size() == 3 || digits.size() == 6) return true;
        if (digits.size() == 4) return digits.back() == 'f';
        if (digits.size() == 8) return digits.substr(6) == "ff";
        return false;
    }
    if ((text.starts_with("rgb(") || text.starts_with("hsl(")) && text.back() == ')') {
        // Three commas mean a fourth value, the alpha, and so does a slash: "rgb(1,2,3)" and
        // "rgb(1 2 3)" pass, "rgb(1,2,3,1)" and "rgb(1 2 3 / 1)" do not, though their alpha is 1.
        std::size_t commas = std::count(text.begin(), text.end(), ',');
        return text.find('/') == std::string::npos && commas != 3;
    }
    if (text.empty() || text == "transparent" || text == "none" || text == "currentcolor") return false;
    // Letters alone are taken for a colour name without looking it up. The bracket in "url(#a)" or
    // "rgba(...)" fails here.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Reads an opacity: "50%" gives 0.5 and "0.5" gives 0.5. Callers treat nullopt as 0, so unreadable
// text counts as not opaque.
std::optional<double> Number(std::string_view text) {
    std::optional<Length> length = ParseLength(text);
    if (!length) return std::nullopt;
    return length->percent ? length->value / 100 : length->value;
}

// The bounds, in the space that matrix maps to document pixels, of an
// outline in document pixels; none when the matrix flattens the plane.
std::optional<Bounds> BoundsIn(const Outline& outline, const Matrix& matrix) {
    double det = matrix.a * matrix.d - matrix.b * matrix.c;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    // The inverse maps document pixels back to user space. For a scale of 2 moved by 10 along x,
    // det is 4, a becomes 0.5 and e becomes -5, so x = 30 goes back to 10.
    Matrix inverse{matrix.d / det, -matrix.b / det, -matrix.c / det, matrix.a / det,
                   (matrix.c * matrix.f - matrix.d * matrix.e) / det, (matrix.b * matrix.e - matrix.a * matrix.f) / det};
    // The curves are mapped back before they are measured. Mapping back their bounds in document
    // pixels would give too large a box under a rotation.
    Outline back = outline;
    TransformOutline(inverse, &back);
    return BoundsOf(back);
}

}  // namespace

std::optional<std::string> ReferencedId(std::string_view value) {
    value = Trim(value);
    if (value.substr(0, 4) != "url(" || value.back() != ')') return std::nullopt;
    value = Trim(value.substr(4, value.size() - 5));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = Trim(value.substr(1, value.size() - 2));
    }
    // A lone "#" has no id, and a value like "other.svg#a" does not start with "#"; neither is a
    // reference here.
    if (value.size() < 2 || value.front() != '#') return std::nullopt;
    return std::string(value.substr(1));
}

// Walks up from the element until one sets the property to something other than "inherit", and
// ends at the document node, where the fallback applies. From useTarget_ the step up goes to
// useElement_ rather than to the parent.
std::string ClipBuilder::Inherited(pugi::xml_node element, std::string_view property, const char* fallback) {
    // What a use draws inherits from the use, not from where it stands.
    for (; element && element.type() == pugi::node_element;
         element = element == useTarget_ ? useElement_ : element.parent()) {
        std::optional<std::string> value = sources_.property(element, property);
        if (value && *value != "inherit") return *value;
    }
    return fallback;
}

// Narrows *area in place. True with *area untouched means there was nothing usable to clip with;
// false means the clip could not be built, and callers pass that on as a failure.
bool ClipBuilder::ClipByProperty(const pugi::xml_node& element, const ClipUse& use, Outline* area) {
    std::optional<std::string> value = sources_.property(element, "clip-path");
    if (!value || *value == "none") return true;
    std::optional<std::string> id = ReferencedId(*value);
    Outline clip;
    if (!id) {
        bool known = true;
        if (!ShapeArea(element, *value, use, &clip, &known)) return false;
        if (!known) return true;
    } else {
        pugi::xml_node clipPath = sources_.element(*id);
        if (!clipPath || SvgElementName(clipPath) != "clipPath") {
            sources_.problems->push_back(sources_.place(element) + ": clip-path " + value->substr(0, 60) +
                                         " refers to no clipPath; ignored");
            return true;
        }
        // A nested clip that fails, a loop included, makes this one fail too, so the failure
        // travels up to the outermost ClipPathArea.
        if (ClipPathArea(clipPath, use, &clip) != ClipOutcome::Area) return false;
    }
    Outline cut;
    if (!IntersectAreas(*area, clip, &cut)) return false;
    *area = std::move(cut);
    return true;
}

// Only ever sets *known to false, so the caller sets it to true first. An empty area with *known
// still true is a real result: it clips everything away.
bool ClipBuilder::ShapeArea(const pugi::xml_node& element, const std::string& value, const ClipUse& use,
                            Outline* area, bool* known) {
    area->clear();
    ClipShape shape;
    std::string reason, unknown;
    if (!ParseClipShape(value, &shape, &reason, &unknown)) {
        if (!unknown.empty()) {
            sources_.leftOut->Add("clip-path shapes (" + unknown + "())", sources_.place(element));
        } else {
            sources_.problems->push_back(sources_.place(element) + ": clip-path " + value.substr(0, 60) + ": " +
                                         reason + "; ignored");
        }
        *known = false;
        return true;
    }
    Box box{0, 0, use.viewportWidth, use.viewportHeight};
    if (shape.box != ClipBox::ViewBox) {
        // Within a clip nothing is stroked: every box but the viewport is
        // the bounding box. What has none is clipped away.
        std::optional<Bounds> bounds = use.bounds ? use.bounds() : std::nullopt;
        if (!bounds) return true;
        box = Box{bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top};
    }
    double stretch = StretchOf(use.ctm);
    // The shape is flattened in user units but judged in document pixels, so the tolerance is
    // divided by the stretch: 0.001 at a stretch of 4 becomes 0.00025. A stretch of zero or one
    // that is not finite leaves it undivided.
    double tolerance = stretch > 0 && std::isfinite(stretch) ? sources_.arcTolerance / stretch : sources_.arcTolerance;
    if (!ClipShapeArea(shape, box, tolerance, area, &reason)) {
        sources_.problems->push_back(sources_.place(element) + ": clip-path " + value.substr(0, 60) + ": " + reason +
                                     "; ignored");
        area->clear();
        *known = false;
        return true;
    }
    TransformOutline(use.ctm, area);
    return true;
}

// True with an empty *area means that the child adds nothing, as when it is not displayed or is of
// a kind that does not clip. False ends the whole build.
bool ClipBuilder::ChildArea(const pugi::xml_node& child, const Matrix& matrix,
                            const ClipUse& use, bool maskOnly, Outline* area, bool* notAClip) {
    area->clear();
    std::string_view name = SvgElementName(child);
    auto property = [&](std::string_view what) { return sources_.property(child, what); };
    if (property("display") == "none") return true;
    if (sources_.conditionsPass && !sources_.conditionsPass(child)) return true;
    std::string visibility = Inherited(child, "visibility", "visible");
    if (visibility == "hidden" || visibility == "collapse") return true;
    Matrix own = matrix;
    // The child's transform is multiplied on the right, so it acts first, in the child's own
    // coordinates, and the container's matrix after it.
    if (Matrix transform; sources_.transform(child, &transform, use.viewportWidth, use.viewportHeight)) {
        own = Multiply(own, transform);
    }
    if (name == "use") {
        AttributeLookup attribute = sources_.geometry(child);
        std::optional<std::string_view> href = attribute("href");
        if (!href) href = attribute("xlink:href");
        pugi::xml_node target = href && href->size() > 1 && href->front() == '#' ? sources_.element(href->substr(1))
                                                                              : pugi::xml_node{};
        std::string_view targetName = target ? SvgElementName(target) : std::string_view{};
        // A use is not an accepted target, so a use of a use ends here and uses cannot recurse
        // into one another. Text is let through, so that the call below reports it.
        if (!target || (targetName != "path" && !IsShape(targetName) && targetName != "text")) {
            // Only a use of a shape or a path belongs in a clip.
            if (target) sources_.leftOut->Add("uses of other than shapes in clip paths", sources_.place(child));
            return true;
        }
        std::optional<Length> x = ParseLength(attribute("x").value_or("0"));
        std::optional<Length> y = ParseLength(attribute("y").value_or("0"));
        // The x and y offset comes inside the use's transform, so a use scaled by 2 with x = 10
        // moves its target by 20. An unreadable length counts as 0.
        own = Multiply(own, Translation(x ? Resolve(*x, use.viewportWidth) : 0, y ? Resolve(*y, use.viewportHeight) : 0));
        // The target's own clip-path can lead to a clipPath holding another use before this one is
        // done, so the outer pair is kept and put back, on failure as well.
        const pugi::xml_node outerTarget = useTarget_, outerElement = useElement_;
        useTarget_ = target;
        useElement_ = child;
        const bool built = ChildArea(target, own, use, maskOnly, area, notAClip);
        useTarget_ = outerTarget;
        useElement_ = outerElement;
        if (!built) return false;
        // The use's own clip-path, in its space (without the target's
        // transform), its box that of what it drew.
        ClipUse inner = use;
        inner.ctm = own;
        const Outline& drawn = *area;
        // Reads *area through a reference. That works because ClipByProperty replaces *area only
        // after the clip, and with it this box, has been worked out.
        inner.bounds = [&drawn, own]() { return BoundsIn(drawn, own); };
        return ClipByProperty(child, inner, area);
    }
    if (name == "text") {
        sources_.leftOut->Add("text in clip paths and masks", sources_.place(child));
        return true;
    }
    if (name != "path" && !IsShape(name)) {
        // In a clipPath other elements are passed over, but in a mask they might paint, so a g,
        // for example, makes the mask NotAClip. Only the descriptive elements are harmless there.
        if (maskOnly && !name.empty() && name != "title" && name != "desc" && name != "metadata") *notAClip = true;
        return true;
    }
    if (maskOnly) {
        // An opaque white fill (by its alpha alone: any opaque fill), and
        // nothing else painted, clips as the mask would.
        std::string fill = Inherited(child, "fill", "black");
        std::string stroke = Inherited(child, "stroke", "none");
        std::string opacity = Inherited(child, "fill-opacity", "1");
        std::optional<std::string> alpha = property("opacity");
        bool opaque = alphaMask_ ? IsOpaqueColour(fill) : IsOpaqueWhite(fill);
        // The fill's opacity is inherited, while opacity itself is read from the child alone.
        // Anything below 1, or unreadable, rules the mask out.
        if (!opaque || stroke != "none" || Number(opacity).value_or(0) < 1 ||
            (alpha && Number(*alpha).value_or(0) < 1)) {
            *notAClip = true;
            return true;
        }
    }
    double stretch = StretchOf(own);
    double tolerance = stretch > 0 && std::isfinite(stretch) ? sources_.arcTolerance / stretch : sources_.arcTolerance;
    Outline outline;
    AttributeLookup attribute = sources_.geometry(child);
    if (name == "path") {
        PathDataError error;
        ParsePathData(attribute("d").value_or(""), tolerance, CLIP_MAX_SEGMENTS, &outline, &error);
    } else {
        std::vector<std::string> problems;
        outline = ShapeOutline(name, attribute, ShapeContext{use.viewportWidth, use.viewportHeight, tolerance}, &problems);
    }
    // The same limit is handed to ParsePathData, so an outline that has reached it is refused
    // outright instead of clipping with what may be only part of the path.
    if (SegmentCount(outline) >= CLIP_MAX_SEGMENTS) {
        sources_.problems->push_back(sources_.place(child) + ": more than " + std::to_string(CLIP_MAX_SEGMENTS) +
                                     " segments in a clip");
        return false;
    }
    TransformOutline(own, &outline);
    std::string rule = maskOnly ? Inherited(child, "fill-rule", "nonzero") : Inherited(child, "clip-rule", "nonzero");
    *area = AreaOf(outline, rule == "evenodd");
    // A clip-path on a child clips it in its own user space.
    ClipUse inner = use;
    inner.ctm = own;
    // Refers to the local outline, so the box is that of the whole shape before clipping, and
    // inner must not be used after this method returns.
    inner.bounds = [&outline, own]() { return BoundsIn(outline, own); };
    return ClipByProperty(child, inner, area);
}

ClipOutcome ClipBuilder::Contents(const pugi::xml_node& container, const Matrix& contentMatrix, const ClipUse& use,
                                  bool maskOnly, Outline* area) {
    area->clear();
    for (pugi::xml_node child : container.children()) {
        if (child.type() != pugi::node_element) continue;
        Outline part;
        bool notAClip = false;
        // One child that fails or paints too much settles the result for the container; the
        // children after it are not looked at, and callers clear what was gathered so far.
        if (!ChildArea(child, contentMatrix, use, maskOnly, &part, &notAClip)) return ClipOutcome::Failed;
        if (notAClip) return ClipOutcome::NotAClip;
        if (part.empty()) continue;
        Outline united;
        if (!UniteAreas(*area, part, &united)) return ClipOutcome::Failed;
        *area = std::move(united);
    }
    return ClipOutcome::Area;
}

ClipOutcome ClipBuilder::ClipPathArea(const pugi::xml_node& clipPath, const ClipUse& use, Outline* area) {
    area->clear();
    // Entries stay in active_ while their content is built, so meeting one again means that a clip
    // has led back to itself. Without this test the recursion would not end.
    if (std::find(active_.begin(), active_.end(), clipPath.internal_object()) != active_.end() ||
        active_.size() >= CLIP_MAX_NESTING) {
        sources_.problems->push_back(sources_.place(clipPath) + ": clip paths that clip themselves, or nested more than " +
                                     std::to_string(CLIP_MAX_NESTING) + " deep; the element is drawn unclipped");
        return ClipOutcome::Failed;
    }
    // The clipPath's transform works in the units of its content: of the
    // box when they are the box's.
    Matrix matrix = use.ctm;
    if (std::string_view(clipPath.attribute("clipPathUnits").value()) == "objectBoundingBox") {
        std::optional<Bounds> box = use.bounds ? use.bounds() : std::nullopt;
        // A box without width or height clips everything away.
        if (!box || box->right <= box->left || box->bottom <= box->top) return ClipOutcome::Area;
        matrix = Multiply(matrix, BoxMatrix(*box));
    }
    // Multiplied after the box matrix, so under objectBoundingBox units a translation of 0.5 moves
    // the content by 100 on a box 200 wide.
    if (Matrix transform; sources_.transform(clipPath, &transform, use.viewportWidth, use.viewportHeight)) {
        matrix = Multiply(matrix, transform);
    }
    active_.push_back(clipPath.internal_object());
    ClipOutcome outcome = Contents(clipPath, matrix, use, false, area);
    // The clipPath's own clip-path is laid out with use, not with matrix: neither this clipPath's
    // transform nor its units apply to it. It runs before the pop, so that a clipPath naming
    // itself is caught.
    if (outcome == ClipOutcome::Area && !ClipByProperty(clipPath, use, area)) outcome = ClipOutcome::Failed;
    active_.pop_back();
    if (outcome == ClipOutcome::Failed) area->clear();
    return outcome;
}

ClipOutcome ClipBuilder::MaskArea(const pugi::xml_node& mask, const ClipUse& use, Outline* area) {
    area->clear();
    AttributeLookup attribute = Attributes(mask);
    // The two defaults differ: the region is in box units unless told otherwise, the content only
    // when told so. The box is asked for when either needs it, and an empty one masks everything
    // away.
    bool regionInBox = attribute("maskUnits").value_or("objectBoundingBox") != "userSpaceOnUse";
    bool contentInBox = attribute("maskContentUnits").value_or("userSpaceOnUse") == "objectBoundingBox";
    std::optional<Bounds> box;
    if (regionInBox || contentInBox) {
        box = use.bounds ? use.bounds() : std::nullopt;
        if (!box || box->right <= box->left || box->bottom <= box->top) return ClipOutcome::Area;
    }
    Matrix content = use.ctm;
    if (contentInBox) content = Multiply(content, BoxMatrix(*box));
    if (std::find(active_.begin(), active_.end(), mask.internal_object()) != active_.end()) return ClipOutcome::Failed;
    active_.push_back(mask.internal_object());
    std::optional<std::string> type = sources_.property(mask, "mask-type");
    const bool outerAlpha = alphaMask_;
    // ChildArea reads this flag to choose between the two colour tests, so it has to be set before
    // Contents and restored after it.
    alphaMask_ = type && *type == "alpha";
    ClipOutcome outcome = Contents(mask, content, use, true, area);
    alphaMask_ = outerAlpha;
    active_.pop_back();
    if (outcome != ClipOutcome::Area) {
        area->clear();
        return outcome;
    }
    // The mask's region: by default the box grown by a tenth on each side.
    auto length = [&](const char* name, const char* fallback, double reference) {
        std::optional<Length> parsed = ParseLength(attribute(name).value_or(fallback));
        if (!parsed) parsed = ParseLength(fallback);
        // In box units a percentage and a plain number are both fractions of the box. On a box
        // from 100 to 300 the defaults give x = -0.1 and width = 1.2, which BoxMatrix maps to 80
        // and 320.
        if (regionInBox) return parsed->percent ? parsed->value / 100 : parsed->value;
        return Resolve(*parsed, reference);
    };
    double x = length("x", "-10%", use.viewportWidth), y = length("y", "-10%", use.viewportHeight);
    double width = length("width", "120%", use.viewportWidth), height = length("height", "120%", use.viewportHeight);
    // Written as negations so that a width or height that is not a number also ends here, with
    // everything masked away.
    if (!(width > 0) || !(height > 0)) {
        area->clear();
        return ClipOutcome::Area;
    }
    Outline region = RectangleArea(Bounds{x, y, x + width, y + height});
    TransformOutline(regionInBox ? Multiply(use.ctm, BoxMatrix(*box)) : use.ctm, &region);
    Outline cut;
    // The transform may turn the rectangle or mirror it, which reverses its direction, so AreaOf
    // makes it an area outline again before the intersection.
    if (!IntersectAreas(*area, AreaOf(region, false), &cut)) return ClipOutcome::Failed;
    *area = std::move(cut);
    return ClipOutcome::Area;
}

}  // namespace host::svg
