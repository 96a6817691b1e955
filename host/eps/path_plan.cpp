// The subpaths a document's paths write, counted from their records.
#include "host/eps/path_plan.h"

#include "entry/host_records.h"
#include "host/eps/path_groups.h"

namespace host::eps {

namespace {

std::int16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // High byte first; the cast makes FF FF the value -1. The caller keeps at + 1 inside bytes.
    return static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::size_t WrittenSubpaths(const std::vector<std::uint8_t>& records) {
    const std::size_t size = PathRecordLayout::size;
    const std::size_t count = records.size() / size;
    std::size_t written = 0;
    std::size_t index = 0;
    while (index < count) {
        const std::int16_t type = Word(records, index * size + PathRecordLayout::recordType);
        const std::int16_t knots = Word(records, index * size + PathRecordLayout::knotCount);
        // Testing knots here also keeps the loop moving: a count of -1 would make the step below
        // 0.
        if ((type != RECORD_CLOSED_LENGTH && type != RECORD_OPEN_LENGTH) || knots <= 0) {
            ++index;
            continue;
        }
        // Its first knot must be there.
        if (index + 1 < count) ++written;
        // Steps over the length record and its knots, so 3 knots move index by 4. A count that
        // runs past the last record ends the loop, with the subpath already counted.
        index += static_cast<std::size_t>(knots) + 1;
    }
    return written;
}

}  // namespace

PathPlan PlanOfDocument(const Document& document) {
    PathPlan plan;
    for (const DocumentPath& path : document.paths) {
        if (!path.records) continue;
        const std::size_t subpaths = WrittenSubpaths(*path.records);
        if (subpaths > 0) plan.push_back({path.name, subpaths});
    }
    return plan;
}

std::vector<std::size_t> GroupsOf(const File& file, const PathPlan* plan) {
    if (plan != nullptr) {
        std::vector<std::size_t> groups;
        std::size_t total = 0;
        for (const PlannedPath& path : *plan) {
            groups.push_back(path.subpaths);
            total += path.subpaths;
        }
        // Only the sum is compared, not the shape of the subpaths. Either way the groups add up to
        // the file's subpaths, which lets Content in pdf_writer.cpp index them with one running
        // counter.
        if (total == file.subpaths.size()) return groups;
    }
    return PathGroups(file);
}

}  // namespace host::eps
