// Compressed drawings (.svgz): gzip data, told by its magic number and
// inflated through zlib.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host::svg {

// Whether the bytes begin with gzip's magic number, 1F 8B.
bool IsGzip(std::string_view bytes);

// Inflates all gzip members of bytes into *text. False, with the reason in
// *error, when the data are not whole gzip data or inflate to more than
// maxBytes.
bool Gunzip(std::string_view bytes, std::size_t maxBytes, std::string* text, std::string* error);

}  // namespace host::svg
