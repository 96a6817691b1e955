// What the command knows of a drawing before it imports one: whether bytes
// are an SVG drawing or gzip data, and the name a drawing's document takes.
// These need none of the importer's libraries, so the program keeps them
// and loads the importer only to read a drawing.
#pragma once

#include <string>
#include <string_view>

namespace host::svg {

// Whether the text is an XML document rather than one of our JSON
// documents: its first character past a byte order mark and white space
// is "<".
bool LooksLikeSvg(std::string_view text);

// Whether the bytes begin with gzip's magic number, 1F 8B.
bool IsGzip(std::string_view bytes);

// The part of a file name after its last "/", the name a host reports.
std::string BaseName(const std::string& path);

}  // namespace host::svg
