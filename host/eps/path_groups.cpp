// Consecutive subpaths packed into paths of at most 2520 records.
#include "host/eps/path_groups.h"

namespace host::eps {

std::vector<std::size_t> PathGroups(const File& file) {
    std::vector<std::size_t> groups;
    std::size_t records = 0;
    for (const Subpath& subpath : file.subpaths) {
        const std::size_t needed = 1 + KnotCount(subpath);
        if (groups.empty() || records + needed > PATH_MAX_RECORDS) {
            groups.push_back(0);
            records = 0;
        }
        ++groups.back();
        records += needed;
    }
    return groups;
}

}  // namespace host::eps
