#include "documents.h"

#include "records.h"

#include <algorithm>
#include <string>

namespace pq7test {

namespace {

constexpr INT16 CLOSED = 0;
constexpr INT16 OPEN = 3;
constexpr LONG FIX_72 = 72 * 65536;

INT16 KnotType(bool closed, bool corner) {
    if (closed) return corner ? 2 : 1;
    return corner ? 5 : 4;
}

// A small deterministic generator (Numerical Recipes' constants).
struct Lcg {
    std::uint32_t state;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Uniform in [0, n).
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

// A coordinate between -0.25 and 1.25 of the size, on a grid of 1/4096 so
// that distinct points lie at least a quarter of a point apart.
LONG GridCoord(Lcg& random) {
    return static_cast<LONG>(random.Below(6145)) * 4096 - 0x00400000;
}

SourcePoint Near(Lcg& random, SourcePoint p) {
    // A control point a little way off its anchor, never on it.
    LONG dv = static_cast<LONG>(random.Below(64) + 1) * 4096;
    LONG dh = static_cast<LONG>(random.Below(64) + 1) * 4096;
    if (random.Below(2) == 0) dv = -dv;
    if (random.Below(2) == 0) dh = -dh;
    return {p.v + dv, p.h + dh};
}

// A document of no paths yet: its name, its size in pixels and its
// resolution, the same both ways, in 16.16 pixels an inch.
host::Document Image(const char* name, std::int16_t columns, std::int16_t rows, std::int32_t resolution) {
    host::Document d;
    d.name = name;
    d.rows = rows;
    d.columns = columns;
    d.hResolution = resolution;
    d.vResolution = resolution;
    return d;
}

}  // namespace

std::vector<BYTE> BuildRecords(const SourcePath& path) {
    RecordBuilder r;
    for (const SourceSubpath& subpath : path) {
        r.Length(subpath.closed ? CLOSED : OPEN, static_cast<INT16>(subpath.knots.size()));
        for (const SourceKnot& k : subpath.knots) {
            r.Knot(KnotType(subpath.closed, k.corner), k.preceding.v, k.preceding.h, k.anchor.v,
                   k.anchor.h, k.leaving.v, k.leaving.h);
        }
    }
    return r.bytes;
}

std::size_t RecordCount(const SourcePath& path) {
    std::size_t n = 0;
    for (const SourceSubpath& subpath : path) n += 1 + subpath.knots.size();
    return n;
}

host::Document WorkedExample() {
    const LONG q = 0x00400000;   // 0.25
    const LONG e = 0x00200000;   // 0.125
    const LONG h = 0x00800000;   // 0.5
    const LONG t = 0x00C00000;   // 0.75
    const LONG s = 0x00E00000;   // 0.875
    const LONG one = 0x01000000;
    RecordBuilder r;
    r.Length(0, 4).Corner(2, q, q).Corner(2, q, t).Corner(2, t, t).Corner(2, t, q);
    r.Length(3, 2);
    r.Knot(1, h, 0, h, 0, q, e);
    r.Knot(1, t, s, h, one, h, one);
    host::Document d = Image("SQUARE.PSD", 100, 100, FIX_72);
    d.paths.push_back({"Path 1", r.bytes});
    return d;
}

host::Document SegmentForms() {
    const LONG unit = 0x00100000;  // 1/16
    auto P = [unit](int v, int h) { return SourcePoint{v * unit, h * unit}; };
    SourcePath forms;
    // Open, corners: C, Y, V, L in upper case.
    forms.push_back({false,
                     {{true, P(2, 2), P(2, 2), P(3, 4)},
                      {true, P(5, 5), P(2, 8), P(2, 9)},    // C: both controls off
                      {true, P(4, 10), P(4, 10), P(4, 10)},  // Y: the start's control off
                      {true, P(6, 11), P(6, 12), P(6, 12)},  // V: the end's control off
                      {true, P(8, 12), P(8, 12), P(8, 12)}}});  // L
    // Closed, smooth: c, l, y and the closing v, in lower case.
    forms.push_back({true,
                     {{false, P(9, 1), P(10, 2), P(11, 3)},
                      {false, P(10, 5), P(12, 6), P(12, 6)},
                      {false, P(13, 6), P(13, 6), P(14, 5)},
                      {false, P(14, 3), P(14, 3), P(14, 3)}}});
    SourcePath singles;
    singles.push_back({false, {{false, P(1, 1), P(1, 2), P(1, 3)}}});
    singles.push_back({true, {{false, P(3, 1), P(3, 2), P(3, 3)}}});
    singles.push_back({true, {{true, P(5, 5), P(5, 5), P(5, 5)}}});
    SourcePath outside;
    // Outside the image and negative, with fractions that need four digits.
    outside.push_back({false,
                       {{true, P(-3, -2), P(-3, -2), P(-3, -2)},
                        {true, {-0x00123456, 0x01234567}, {0x00ABCDEF, 0x01111111},
                         {0x00ABCDEF, 0x01111111}},
                        {false, {0x01400000, -0x00080001}, {0x01400000, -0x00080000},
                         {0x00012345, 0x00FEDCBA}}}});

    host::Document d = Image("FORMS.PSD", 640, 480, 150 * 65536);
    d.paths.push_back({"Forms", BuildRecords(forms)});
    d.paths.push_back({"Missing", std::nullopt});
    // Records of other types around a subpath are skipped.
    RecordBuilder noisy;
    noisy.Other(6).Other(8);
    std::vector<BYTE> single = BuildRecords(singles);
    noisy.bytes.insert(noisy.bytes.end(), single.begin(), single.end());
    noisy.Other(7, 0xEE);
    d.paths.push_back({"Singles", noisy.bytes});
    d.paths.push_back({"Outside", BuildRecords(outside)});
    return d;
}

std::vector<SourcePath> GeneratedPaths(int paths, int recordsPerPath, std::uint32_t seed) {
    Lcg random{seed};
    std::vector<SourcePath> result;
    for (int p = 0; p < paths; ++p) {
        SourcePath path;
        int left = recordsPerPath;
        while (left >= 2) {
            const int knots = std::min<int>(left - 1, 1 + static_cast<int>(random.Below(40)));
            SourceSubpath subpath{random.Below(2) == 0, {}};
            for (int k = 0; k < knots; ++k) {
                SourceKnot knot;
                knot.corner = random.Below(2) == 0;
                knot.anchor = {GridCoord(random), GridCoord(random)};
                // Each control lies on its anchor half the time, so that all
                // four segment forms come up.
                knot.preceding = random.Below(2) == 0 ? knot.anchor : Near(random, knot.anchor);
                knot.leaving = random.Below(2) == 0 ? knot.anchor : Near(random, knot.anchor);
                subpath.knots.push_back(knot);
            }
            left -= 1 + knots;
            path.push_back(subpath);
        }
        if (left == 1) {
            // One record left: an open subpath of one knot takes two, so the
            // last subpath gives one of its knots to a new one.
            SourceSubpath& last = path.back();
            if (last.knots.size() > 1) {
                SourceKnot moved = last.knots.back();
                last.knots.pop_back();
                path.push_back({false, {moved}});
            } else {
                last.knots.push_back(last.knots.back());
            }
        }
        result.push_back(path);
    }
    return result;
}

host::Document GeneratedDocument(const std::vector<SourcePath>& paths) {
    host::Document d = Image("GENERATED.PSD", 1000, 800, FIX_72);
    int number = 1;
    for (const SourcePath& path : paths) {
        d.paths.push_back({"Path " + std::to_string(number++), BuildRecords(path)});
    }
    return d;
}

}  // namespace pq7test
