// Where markers stand on a path: its vertices, each with the direction of
// the path there, as SVG places marker-start, marker-mid and marker-end.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/svg/geometry.h"

namespace host::svg {

enum class MarkerSlot { Start, Mid, End };

struct MarkerPlace {
    Point at;
    double angle = 0;  // degrees from the x axis toward the y axis: the path's direction here
    MarkerSlot slot = MarkerSlot::Mid;
};

// The vertices of the outline in order: the start of each subpath, the end
// of each segment, and for a closed subpath the end of the segment that
// closes it (its start again, unless its last segment already ends
// there). The first vertex is the Start, the last the End, the others Mid.
// The angle at a vertex halves the turn between the direction the path
// arrives in and the one it leaves in; at the start of an open subpath it
// is the leaving direction, at its end the arriving one, and a closed
// subpath's first and last vertices take the closing segment's direction
// as the one arriving at the first. Segments of no length take the
// direction of the nearest one with a length.
std::vector<MarkerPlace> MarkerPlaces(const Outline& outline);

// A marker's orient attribute: nullopt for "auto", else the fixed angle in
// degrees; *reverseAtStart for "auto-start-reverse". False when it is none
// of these (an angle takes deg, rad, grad or turn, or no unit).
bool ParseMarkerOrient(std::string_view text, std::optional<double>* angle, bool* reverseAtStart);

}  // namespace host::svg
