// The stand-in host's document files: JSON, in our own format.
//
//   { "name": "SQUARE.PSD", "rows": 100, "columns": 100,
//     "resolution": 72,            // or {"horizontal": h, "vertical": v}
//     "paths": [
//       { "name": "Path 1", "subpaths": [
//           { "closed": true, "knots": [
//               { "anchor": [25, 25] },
//               { "anchor": [75, 25], "in": [70, 20], "out": [80, 30], "smooth": true } ] } ] },
//       { "name": "Raw", "records": "0000 0004 ..." },
//       { "name": "Gone", "null": true } ],
//     "services": { "pathCount": true, "pathData": true } }
//
// Points are [x, y] in pixels from the top-left corner; "in" and "out"
// default to the anchor, "smooth" to false. "records" is a string of hex
// digits, or an array of such strings, whitespace anywhere between digits.
// "null": true makes the host answer the path with a null handle.
// "services" (optional) says which path services the host offers.
// Comments (// and /* */) are allowed; unknown and repeated fields are not.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/document/document.h"
#include "host/document/document_build.h"
#include "host/document/document_file.h"
#include "host/document/document_description.h"

namespace host {

// Reads a description from JSON text. False, with "<place>: <reason>" (or
// "not valid JSON: line L, column C: ...") in *error, when the text is not
// valid JSON, lacks a field, has one it does not know, repeats one or holds a
// value of the wrong type. Values are range-checked by BuildDocument.
bool ParseDocumentJson(std::string_view text, DocumentDescription* description, std::string* error);

// Writes a description as JSON text that ParseDocumentJson reads back to a
// description that builds the same Document: resolutions and records
// exactly, each point as the shortest decimal of its record's coordinate
// (so 8.599999999999994 is written 8.6 when both give one record).
std::string WriteDocumentJson(const DocumentDescription& description);

// The same text handed to sink in pieces of some hundred kilobytes, in
// order, so that a large document is never held whole as text.
using DocumentTextSink = std::function<void(std::string_view)>;
void WriteDocumentJson(const DocumentDescription& description, const DocumentTextSink& sink);

// Parses and builds a document from JSON text: the quick pass, then the
// checking pass for what it leaves (errors as above; a document beyond a
// limit of the host refused as ParseDocumentJson and BuildDocument would
// refuse it, as soon as the limit is passed).
bool ParseDocument(std::string_view text, Document* document, std::string* error);

}  // namespace host
