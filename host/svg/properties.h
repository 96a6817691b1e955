// Presentation properties of an element: from its style attribute, which
// wins, or from the attribute of the same name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/svg/shapes.h"

namespace host::svg {

// The value of one declaration of a style attribute ("fill: none; ..."),
// trimmed, without "!important"; the last declaration of the name wins.
std::optional<std::string> StyleDeclaration(std::string_view style, std::string_view name);

// The element's value of the property, trimmed: the style attribute's
// declaration if there is one, else the presentation attribute.
std::optional<std::string> PropertyValue(const AttributeLookup& attribute, std::string_view name);

}  // namespace host::svg
