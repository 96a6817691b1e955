// Compressed drawings (.svgz): gzip data, told by its magic number and
// inflated through zlib.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/svg/drawing_kind.h"

namespace host::svg {

// Inflates all gzip members of bytes into *text. False, with the reason in
// *error, when the data are not whole gzip data or inflate to more than
// maxBytes.
bool Gunzip(std::string_view bytes, std::size_t maxBytes, std::string* text, std::string* error);

}  // namespace host::svg
