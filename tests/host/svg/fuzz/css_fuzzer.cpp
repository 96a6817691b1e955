// Fuzzing the style sheet reader: any bytes as a style sheet, its rules
// matched against a small tree, and as a style attribute, a CSS
// transform, a transform-origin, a geometry property and a clip-path
// shape. It must end without a fault, its tokens must stand in order
// inside the text, a refused value must say why, and a shape's area must
// be finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include <cmath>

#include "host/svg/clip_shape.h"
#include "host/svg/css_cascade.h"
#include "host/svg/css_geometry.h"
#include "host/svg/css_syntax.h"
#include "host/svg/css_transform.h"

namespace {

const char* TREE =
    "<svg id='root'><g id='g' class='a b' data-k='en-GB'><rect id='r' class='a'/><circle class='c'/>"
    "<g><path id='p' style='fill: none'/></g></g><rect/></svg>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    static pugi::xml_document* document = [] {
        auto* loaded = new pugi::xml_document;
        if (!loaded->load_string(TREE)) std::abort();
        return loaded;
    }();
    host::svg::StyleCascade cascade;
    host::svg::StyleCascade::SheetNotes notes;
    cascade.AddSheet(text, &notes);
    for (pugi::xpath_node found : document->select_nodes("//*")) {
        for (const char* property : {"fill", "transform", "display", "clip-path"}) cascade.Value(found.node(), property);
    }
    // Tokens start where the one before ended, each inside the text.
    std::size_t last = 0;
    bool first = true;
    for (const host::svg::CssToken& token : host::svg::TokenizeCss(text)) {
        if (token.offset >= size || (!first && token.offset <= last)) std::abort();
        last = token.offset;
        first = false;
    }
    host::svg::ParseDeclarations(text);
    host::svg::Matrix matrix;
    std::string reason;
    if (!host::svg::ParseCssTransform(text, &matrix, &reason) && reason.empty()) std::abort();
    const host::svg::Box box{-5, 10, 40, 30};
    host::svg::Point origin;
    reason.clear();
    if (!host::svg::ParseTransformOrigin(text, box, &origin, &reason) && reason.empty()) std::abort();
    std::optional<std::string> attribute;
    reason.clear();
    if (!host::svg::GeometryFromCss("d", text, &attribute, &reason) && reason.empty()) std::abort();
    host::svg::ClipShape shape;
    std::string unknown;
    reason.clear();
    if (!host::svg::ParseClipShape(text, &shape, &reason, &unknown)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    host::svg::Outline area;
    reason.clear();
    if (!host::svg::ClipShapeArea(shape, box, 0.01, &area, &reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    for (const host::svg::Subpath& subpath : area) {
        for (const host::svg::Segment& segment : subpath.segments) {
            if (!std::isfinite(segment.end.x) || !std::isfinite(segment.end.y)) std::abort();
        }
    }
    return 0;
}
