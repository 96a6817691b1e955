// What the importer makes of a stroked element.
#pragma once

#include <optional>
#include <string_view>

namespace host::svg {

enum class StrokeMode {
    Centre,   // the element's pen path: the line the stroke is drawn along
    Outlined,  // the filled outline of the area the stroke paints
    None,     // left out, with a warning
};

// The mode by its name on the command line: "centre", "outline" or "none".
std::optional<StrokeMode> StrokeModeNamed(std::string_view name);

}  // namespace host::svg
