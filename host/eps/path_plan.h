// The paths of an exported file as the document that was exported had
// them, where that document is at hand (an export that makes another
// format): each path's name and the number of subpaths the module wrote
// of it. The file itself has no mark between paths and no names
// (path_groups.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/eps/eps_file.h"

namespace host::eps {

struct PlannedPath {
    std::string name;
    std::size_t subpaths = 0;  // at least 1
};

using PathPlan = std::vector<PlannedPath>;

// The paths of document that write at least one subpath, with the count
// the module writes of each: a length record with knots opens a subpath of
// the records after it (as many as there are), other records are passed
// over, null paths write nothing.
PathPlan PlanOfDocument(const Document& document);

// The subpaths of each path of file: the plan's, when it has one and its
// counts add up to the file's subpaths; otherwise PathGroups.
std::vector<std::size_t> GroupsOf(const File& file, const PathPlan* plan);

}  // namespace host::eps
