// The names of the stroke modes.
#include "host/svg/stroke_mode.h"

namespace host::svg {

std::optional<StrokeMode> StrokeModeNamed(std::string_view name) {
    if (name == "centre") return StrokeMode::Centre;
    if (name == "outline") return StrokeMode::Outlined;
    if (name == "none") return StrokeMode::None;
    return std::nullopt;
}

}  // namespace host::svg
