// Drawings as tintorama's input: SVG files imported into documents, told
// apart from our JSON documents by their content.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/document/document.h"
#include "host/svg/import.h"

namespace tintorama {

// How a command imports a drawing: --strokes and --resolution.
struct DrawingChoices {
    host::svg::ImportOptions options;  // the name is each drawing's own
    std::vector<std::string> given;    // the options given, as named: they do nothing to a JSON document
};

// The choices of the command line. False, with the reason in *error (a
// usage error), when a value is not one a drawing can take.
bool DrawingChoicesOf(const CommandLine& line, DrawingChoices* choices, std::string* error);

// Reads the whole file ("-": standard input) into *text. False, with "<path>: <reason>" in
// *error, when it cannot be read or is beyond any drawing's size.
bool ReadInputFile(const std::string& path, std::string* text, std::string* error);

// Imports the drawing in text, read from path (gzip data, by their magic
// number, inflated first: a .svgz file); each warning goes to err as
// "tintorama: <path>: warning: ...". False, with "<path>: <reason>" in
// *error, when it is refused.
bool ImportDrawing(const std::string& path, std::string text, const host::svg::ImportOptions& options,
                   host::DocumentDescription* description, std::ostream& err, std::string* error);

}  // namespace tintorama
