// The optimal string alignment distance (Levenshtein's with swaps), over
// the short names of commands and options.
#include "host/cli/near_name.h"

#include <algorithm>

namespace tintorama {

std::size_t EditDistance(const std::string& a, const std::string& b) {
    // d[i][j]: the distance of a's first i characters and b's first j.
    const std::size_t columns = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * columns);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates) {
    constexpr std::size_t MOST_EDITS = 2;
    std::string best;
    std::size_t bestDistance = MOST_EDITS + 1;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = EditDistance(typed, candidate);
        if (distance < bestDistance && 2 * distance < typed.size()) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tintorama
