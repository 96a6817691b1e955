// The area of a clipPath element (or of a mask that only clips) for the
// element that uses it: the union of what its shapes, paths and uses fill
// under their clip-rule, in document pixels, cut by the clips on the
// clipPath and on each of its children.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "host/svg/clip_area.h"
#include "host/svg/geometry.h"
#include "host/svg/left_out.h"
#include "host/svg/shapes.h"

namespace host::svg {

// What the clipper needs of the tree walk.
struct ClipSources {
    // The element's value of a property after the cascade.
    std::function<std::optional<std::string>(const pugi::xml_node&, std::string_view)> property;
    // The element's transform (attribute or property), its origin placed
    // in a viewport of the given size; false when none.
    std::function<bool(const pugi::xml_node&, Matrix*, double, double)> transform;
    // The element's attributes, its geometry properties after the cascade.
    std::function<AttributeLookup(const pugi::xml_node&)> geometry;
    // The element with the id; an empty node when none has it.
    std::function<pugi::xml_node(std::string_view)> element;
    // Whether the element's conditions (systemLanguage, requiredExtensions)
    // pass, so that it is drawn at all.
    std::function<bool(const pugi::xml_node&)> conditionsPass;
    // The element as messages name it.
    std::function<std::string(const pugi::xml_node&)> place;
    LeftOut* leftOut = nullptr;
    std::vector<std::string>* problems = nullptr;
    double arcTolerance = 0.001;  // document pixels
};

// The element a clip-path or mask value refers to: "url(#id)" with or
// without quotes; none for "none" and for what is no such reference.
std::optional<std::string> ReferencedId(std::string_view value);

// Where the clip is used: the user space of the element it clips, the
// viewport's size there (for percentages) and its bounding box in that
// space (for objectBoundingBox units), asked only when needed.
struct ClipUse {
    Matrix ctm;
    double viewportWidth = 0;
    double viewportHeight = 0;
    std::function<std::optional<Bounds>()> bounds;
};

// The reasons a clip comes out as nothing to clip with.
enum class ClipOutcome {
    Area,         // *area holds the clip (possibly empty: everything is clipped away)
    NotAClip,     // a mask that does more than clip
    Failed,       // the reference is bad, or the operations failed: a problem says which
};

class ClipBuilder {
public:
    explicit ClipBuilder(ClipSources sources) : sources_(std::move(sources)) {}

    // The area of a clipPath element.
    ClipOutcome ClipPathArea(const pugi::xml_node& clipPath, const ClipUse& use, Outline* area);
    // The area of a mask all of whose shapes are opaque white fills (with
    // mask-type alpha: opaque fills of any colour): their union, cut to the
    // mask's region; NotAClip for any other mask.
    ClipOutcome MaskArea(const pugi::xml_node& mask, const ClipUse& use, Outline* area);

private:
    // The union of the areas of the container's children, each in
    // contentMatrix's space.
    ClipOutcome Contents(const pugi::xml_node& container, const Matrix& contentMatrix, const ClipUse& use,
                         bool maskOnly, Outline* area);
    // One child's area; *notAClip when a mask's child paints more than an
    // opaque white fill. False when it cannot be worked out.
    bool ChildArea(const pugi::xml_node& child, const Matrix& matrix,
                   const ClipUse& use, bool maskOnly, Outline* area, bool* notAClip);
    // Applies the clip-path property of the element, if it has one, to area:
    // a clipPath it refers to, or a CSS shape or box.
    bool ClipByProperty(const pugi::xml_node& element, const ClipUse& use, Outline* area);
    // The area of a clip-path written as a CSS shape or a box keyword, laid
    // out in the box of use (the clipped element's, or the child's) and
    // mapped to document pixels. *known is false, the value named in a
    // warning or a problem, when it is not such a shape.
    bool ShapeArea(const pugi::xml_node& element, const std::string& value, const ClipUse& use, Outline* area,
                   bool* known);
    std::string Inherited(pugi::xml_node element, std::string_view property, const char* fallback);

    ClipSources sources_;
    std::vector<const void*> active_;  // the clipPath elements being built, against loops
    // While a mask is built: whether it masks by alpha (mask-type) rather
    // than by luminance.
    bool alphaMask_ = false;
    // While a use's target is built: the two, for what the target inherits.
    pugi::xml_node useTarget_;
    pugi::xml_node useElement_;
};

}  // namespace host::svg
