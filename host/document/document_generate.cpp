// Generates documents from a seed, with a generator of its own so that the
// same seed gives the same document with every standard library.
#include "host/document/document_generate.h"

#include <algorithm>
#include <string>

namespace host {

namespace {

// splitmix64: a small generator with a fixed, documented sequence.
struct Random {
    std::uint64_t state;

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to bound - 1 (bound > 0); the slight bias does not matter here.
    std::int64_t Below(std::int64_t bound) { return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(bound)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

constexpr int GRID = 64;  // points lie on a grid of 1/64 pixel

double Coordinate(Random& random, std::int64_t size, std::int64_t marginDivisor) {
    std::int64_t low = marginDivisor ? -size * GRID / marginDivisor : 0;
    std::int64_t high = size * GRID + (marginDivisor ? size * GRID / marginDivisor : 0);
    return static_cast<double>(low + random.Below(high - low + 1)) / GRID;
}

PixelPoint AnchorPoint(Random& random, const GenerateOptions& options) {
    return {Coordinate(random, options.columns, 0), Coordinate(random, options.rows, 0)};
}

PixelPoint ControlPoint(Random& random, const GenerateOptions& options) {
    return {Coordinate(random, options.columns, 4), Coordinate(random, options.rows, 4)};
}

KnotDescription Knot(Random& random, const GenerateOptions& options) {
    KnotDescription knot;
    knot.anchor = AnchorPoint(random, options);
    // Each control point lies on its anchor about a third of the time, so
    // that segments take all four forms.
    if (!random.Chance(33)) knot.in = ControlPoint(random, options);
    if (!random.Chance(33)) knot.out = ControlPoint(random, options);
    // Sometimes a control point written out that equals the anchor.
    if (!knot.in && random.Chance(10)) knot.in = knot.anchor;
    knot.smooth = random.Chance(50);
    return knot;
}

}  // namespace

DocumentDescription GenerateDocument(const GenerateOptions& options) {
    Random random{options.seed};
    DocumentDescription description;
    description.name = "GENERATED.PSD";
    description.rows = options.rows;
    description.columns = options.columns;
    description.hResolution = options.resolution;
    description.vResolution = options.resolution;
    int maxKnots = std::max(1, options.maxKnotsPerSubpath);
    for (int p = 0; p < options.paths; ++p) {
        PathDescription& path = description.paths.emplace_back();
        path.name = "Path " + std::to_string(p + 1);
        int remaining = std::clamp(options.recordsPerPath, 1, 2520);
        while (remaining > 0) {
            int knots = remaining - 1;
            if (remaining > maxKnots + 1) {
                knots = 1 + static_cast<int>(random.Below(maxKnots));
                // Never leave a single record, which could only be an empty subpath.
                if (remaining - (knots + 1) == 1) knots = knots < maxKnots ? knots + 1 : knots - 1;
            }
            SubpathDescription& subpath = path.subpaths.emplace_back();
            subpath.closed = random.Chance(50);
            for (int k = 0; k < knots; ++k) subpath.knots.push_back(Knot(random, options));
            remaining -= knots + 1;
        }
    }
    return description;
}

}  // namespace host
