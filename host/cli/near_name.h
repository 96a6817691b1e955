// The name a mistyped one was probably meant to be, for "did you mean"
// hints on the command line.
#pragma once

#include <string>
#include <vector>

namespace tintorama {

// The edit distance of a and b: insertions, deletions, substitutions and
// swaps of two neighbouring characters, each counting one.
std::size_t EditDistance(const std::string& a, const std::string& b);

// The candidate nearest to typed, when it is near enough to be a slip of
// the fingers: at most two edits, and fewer than half of typed's length
// (so that "x" is not taken for "yes"). "" when none is; the first of the
// nearest when several are as near.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates);

}  // namespace tintorama
