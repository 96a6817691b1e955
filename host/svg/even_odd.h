// Even-odd fills as the host's one rule, nonzero, draws them: each subpath
// of an element turned so that its direction follows the parity of how
// many of the element's other subpaths contain it. Where no two subpaths
// cross, nonzero then paints exactly what even-odd paints.
#pragma once

#include <cstddef>
#include <vector>

#include "host/svg/geometry.h"

namespace host::svg {

// Two subpaths (by their index) whose outlines cross; first == second for
// a subpath that crosses itself.
struct SubpathCrossing {
    std::size_t first = 0;
    std::size_t second = 0;
};

// Turns the subpaths of outline (each closed or not, as a fill closes
// them) so that one contained by an even number of the others runs the
// way the outermost ones run, by an odd number the other way. Returns the
// crossings, where turning cannot give the even-odd area: at most limit of
// them, in the order of their first subpath.
std::vector<SubpathCrossing> OrientForNonzero(Outline* outline, std::size_t limit = 8);

// Whether area (drawn with nonzero) paints what outline paints under
// even-odd, at a grid of points over outline's box: at most one in fifty
// may differ, for points that lie so close to an edge that the polygons
// standing in for the curves put them on different sides of it.
bool PaintsAsEvenOdd(const Outline& outline, const Outline& area);

// The subpath with its segments in the reverse order, starting where it
// started: a closed or filled subpath covers the same area, run the other
// way.
Subpath Reversed(const Subpath& subpath);

}  // namespace host::svg
