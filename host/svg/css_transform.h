// The transform property as CSS writes it: transform functions with units
// (rotate(45deg), translate(10px, 5px), scaleX(2), skew(10deg, 0)), or none.
#pragma once

#include <string>
#include <string_view>

#include "host/svg/geometry.h"

namespace host::svg {

// The matrix of a CSS transform list, applied right to left as in SVG.
// Lengths in px or an absolute unit (or a bare 0); angles in deg, rad,
// grad or turn (or a bare 0). False, with the reason, when it is not one;
// *matrix is then the identity.
bool ParseCssTransform(std::string_view text, Matrix* matrix, std::string* reason);

}  // namespace host::svg
