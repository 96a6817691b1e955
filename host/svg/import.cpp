// Reading the XML with pugixml, then the drawing's frame, the tree walk
// and the document.
#include "host/svg/import.h"

#include <pugixml.hpp>

#include "host/svg/drawing_frame.h"

#include <algorithm>
#include "host/svg/drawing_document.h"
#include "host/svg/tree_walk.h"
#include "host/svg/xml_entities.h"

namespace host::svg {

bool ImportSvg(std::string_view text, const ImportOptions& options, ImportResult* result, std::string* error) {
    // Both the entity expansion and the parser write into the text they are given, so the caller's
    // view is copied first.
    std::string copy(text);
    return ImportSvgInPlace(&copy, options, result, error);
}

bool ImportSvgInPlace(std::string* text, const ImportOptions& options, ImportResult* result, std::string* error) {
    std::vector<std::string> entityWarnings;
    // This has to come before parsing: the nodes will point into the text's buffer, which must not
    // change or move once they do.
    if (!ExpandInternalEntities(text, &entityWarnings, error)) return false;
    pugi::xml_document xml;
    // The predefined entities and character references expanded, end of
    // lines as line feeds (the document type's own entities are expanded
    // above: pugixml reads no declarations).
    pugi::xml_parse_result parsed =
        xml.load_buffer_inplace(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // The offset counts in the text after entity expansion, so it can differ from the position in
    // the file where entities were replaced.
    if (!parsed) {
        *error = std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset);
        return false;
    }
    pugi::xml_node root = xml.document_element();
    std::string_view rootName = root.name();
    // The prefix is compared as written, not resolved to a namespace: a root such as "s:svg" is
    // refused.
    if (rootName != "svg" && rootName != "svg:svg") {
        *error = "the root element is <" + std::string(rootName.substr(0, 40)) + ">, not <svg>";
        return false;
    }
    // Everything is gathered here and moved to *result only at the end, so a failure at any stage
    // leaves the caller's result untouched.
    ImportResult imported;
    imported.warnings = std::move(entityWarnings);
    // The name is copied because pugixml takes a null-terminated string, which a view need not be.
    // The value returned is a view into the parsed document and holds only while xml and the text
    // live.
    AttributeLookup rootAttributes = [root](std::string_view name) -> std::optional<std::string_view> {
        pugi::xml_attribute attribute = root.attribute(std::string(name).c_str());
        if (!attribute) return std::nullopt;
        return std::string_view(attribute.value());
    };
    DrawingFrame frame;
    if (!FrameOfDrawing(rootAttributes, DrawingMaxPixels(options.resolution), &frame, &imported.warnings, error)) {
        return false;
    }

    WalkResult walk;
    // With an empty frame the walk is skipped and its result stays at its defaults, so the
    // document is still built at the frame's size, from no elements.
    if (!frame.empty) {
        walk = WalkDrawing(root, frame.matrix, frame.viewportWidth, frame.viewportHeight,
                           WalkOptions{options.arcTolerance, options.strokes, frame.width, frame.height});
        if (!walk.error.empty()) {
            *error = walk.error;
            return false;
        }
    }
    // Warnings follow the order of the stages: entities, frame, the walk's problems, what it left
    // out, then the document's notes.
    for (std::string& problem : walk.problems) imported.warnings.push_back(std::move(problem));
    for (std::string& line : walk.leftOut.Lines()) imported.warnings.push_back(std::move(line));
    DrawingDocumentOptions documentOptions{options.name, options.resolution};
    // The outlines are moved in, so walk.drawn must not be used after this call.
    if (!BuildDrawingDocument(std::move(walk.drawn), frame.width, frame.height, documentOptions, &imported.document,
                              &imported.warnings, error)) {
        return false;
    }
    if (imported.document.paths.empty()) imported.warnings.push_back("nothing is drawn: the document has no paths");
    *result = std::move(imported);
    return true;
}

}  // namespace host::svg
