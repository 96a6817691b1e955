// SVG transform lists: matrix, translate, scale, rotate, skewX, skewY.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/svg/geometry.h"

namespace host::svg {

// The matrix of a transform list, its items applied right to left as SVG
// says (the list "a b" maps a point by b first). False, with the offset and
// the reason, when the list is bad; *matrix is then the identity.
bool ParseTransformList(std::string_view text, Matrix* matrix, std::size_t* errorOffset, std::string* reason);

}  // namespace host::svg
