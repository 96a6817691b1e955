// The internal entities of a drawing's document type declaration,
// expanded before the XML is read: drawing programs declare names for
// repeated text there (<!DOCTYPE svg [ <!ENTITY ns_svg "http://...">
// <!ENTITY Smile "<g>...</g>"> ]>) and refer to them in attributes and
// content (&ns_svg;, &Smile;). pugixml skips the declaration and leaves
// such references as they are.
//
// A reference in content is replaced by its entity's text, markup and all,
// as XML replaces it; one in an attribute value by its text with <, & of
// its own and the attribute's quote escaped, so that it stays one value.
// The five predefined entities and character references are left to the
// XML reader; so are comments, CDATA sections, processing instructions and
// the declaration itself. An entity's text may refer to other entities;
// the first declaration of a name counts, as in XML.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host::svg {

// Expansion stops with an error beyond this depth of entities within
// entities, or when the text would grow beyond ENTITY_MAX_BYTES: a few
// nested entities, each referring ten times to the next, would otherwise
// make gigabytes of a small file.
constexpr int ENTITY_MAX_DEPTH = 16;
constexpr std::size_t ENTITY_MAX_BYTES = std::size_t{64} << 20;

// Expands the references in *text to the internal general entities its
// document type declaration defines. References to entities declared as
// external files (SYSTEM, PUBLIC) are not expanded, each name warned about
// once. False, with the reason, for a declaration that is not well formed,
// an entity that refers to itself, or beyond the limits above; *text is
// then unchanged.
bool ExpandInternalEntities(std::string* text, std::vector<std::string>* warnings, std::string* error);

}  // namespace host::svg
