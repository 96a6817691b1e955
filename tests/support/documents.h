// Documents for the end-to-end tests, the golden files, the Ghostscript
// readback and the benchmark, described by their source points so that a
// test can work out what the export should say about each of them.
#pragma once

#include <cstdint>
#include <vector>

#include "host/document/document.h"
#include "platform/types.h"

namespace pq7test {

// A point as the host stores it: vertical, then horizontal PathCoord (24
// fraction bits, fractions of the document's height and width from the top
// left corner).
struct SourcePoint {
    LONG v;
    LONG h;
    bool operator==(const SourcePoint&) const = default;
};

struct SourceKnot {
    bool corner;  // record type 2 or 5 (upper-case operator), else 1 or 4
    SourcePoint preceding;
    SourcePoint anchor;
    SourcePoint leaving;
};

struct SourceSubpath {
    bool closed;  // length record type 0, else 3
    std::vector<SourceKnot> knots;
};

using SourcePath = std::vector<SourceSubpath>;

// The records of a path: a length record per subpath, then its knots.
std::vector<BYTE> BuildRecords(const SourcePath& path);
// Number of records BuildRecords makes.
std::size_t RecordCount(const SourcePath& path);

// The worked example: SQUARE.PSD, 100 x 100 pixels at 72 pixels per inch,
// one path of eight records (a closed square and an open curve).
host::Document WorkedExample();

// A document whose paths use every segment form in both cases, one-knot
// subpaths, points outside the image, records of other types and a null
// path: FORMS.PSD, 640 x 480 pixels at 150 pixels per inch (307 x 230
// points).
host::Document SegmentForms();

// Paths of exactly recordsPerPath records each, filled with subpaths of
// 1 to 40 knots at pseudo-random points (from seed) inside and somewhat
// outside the image, every segment form in both cases. 1000 x 800 pixels at
// 72 pixels per inch.
std::vector<SourcePath> GeneratedPaths(int paths, int recordsPerPath, std::uint32_t seed);
host::Document GeneratedDocument(const std::vector<SourcePath>& paths);

}  // namespace pq7test
