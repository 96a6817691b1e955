// The file's subpaths in paths. The module writes the subpaths of all
// paths one after another, with no mark between paths, so the reader
// cannot tell where one path ended: it gives each path as many of the
// following subpaths as fit the 2520 records a path holds (a length record
// and one record per knot each). A document whose paths were full, or
// which had one path, comes back with its own paths.
#pragma once

#include <cstddef>
#include <vector>

#include "host/eps/eps_file.h"

namespace host::eps {

constexpr std::size_t PATH_MAX_RECORDS = 2520;

// The number of subpaths of each path, in order; they add up to the file's
// subpaths.
std::vector<std::size_t> PathGroups(const File& file);

// The knots of a subpath: one per segment of a closed one, one more for an
// open one.
inline std::size_t KnotCount(const Subpath& subpath) {
    return subpath.segments.size() + (subpath.closed ? 0 : 1);
}

}  // namespace host::eps
