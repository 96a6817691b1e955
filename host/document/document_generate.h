// Generated documents for tests and benchmarks: many paths of knots of every
// segment form, open and closed, smooth and corner, from a seed.
#pragma once

#include <cstdint>

#include "host/document/document_description.h"

namespace host {

struct GenerateOptions {
    int paths = 1;
    int recordsPerPath = 2520;       // length records included; 1 to 2520
    int maxKnotsPerSubpath = 12;     // at least 1
    std::int64_t rows = 1000;
    std::int64_t columns = 1000;
    double resolution = 72;
    std::uint64_t seed = 1;
};

// The same options always give the same description. Anchors lie inside
// the image, control points at most a quarter of its size outside, on a
// grid of 1/64 pixel. Each path has exactly recordsPerPath records.
DocumentDescription GenerateDocument(const GenerateOptions& options);

}  // namespace host
