// The clipper on drawings as tracing programs write them: a mosaic of small
// cells, each a subpath of its own, every cell sharing its sides exactly with
// its neighbours, so that the intersection graph errs on every try and the
// boundary is made of pieces.
//
// - the area of the mosaic (its cells united);
// - that area cut by a frame whose sides run along rows and columns of cells
//   and through others, and by a circle;
// - the import of a drawing of a flag's kind: stripes wider than their frame,
//   a mosaic of 24 x 24 cells as paths of their own, all in a group clipped
//   by a frame given in relative path data and placed by a scale, so that
//   its corners miss one another in their last digits.
// Medians of repetitions in random order, with their spread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/median_reporter.h"
#include "host/svg/clip_area.h"
#include "host/svg/import.h"

namespace {

constexpr int REPETITIONS = 9;
constexpr double SIDE = 480;  // pixels across the mosaic

std::uint32_t NextRandom(std::uint32_t* state) {
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

// The corners of an n x n mosaic, each moved at random by up to a quarter of
// a cell, so that no two cells are alike and no side is level.
std::vector<host::svg::Point> Corners(int n) {
    std::vector<host::svg::Point> corners;
    std::uint32_t state = 20261225;
    const double cell = SIDE / n;
    for (int row = 0; row <= n; ++row) {
        for (int column = 0; column <= n; ++column) {
            auto jitter = [&] {
                return (static_cast<double>(NextRandom(&state) % 1000) / 1000 - 0.5) * cell / 2;
            };
            bool edge = row == 0 || column == 0 || row == n || column == n;
            corners.push_back({column * cell + (edge ? 0 : jitter()), row * cell + (edge ? 0 : jitter())});
        }
    }
    return corners;
}

host::svg::Outline Mosaic(int n) {
    std::vector<host::svg::Point> corners = Corners(n);
    auto at = [&](int row, int column) { return corners[static_cast<std::size_t>(row * (n + 1) + column)]; };
    host::svg::OutlineBuilder builder;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            builder.MoveTo(at(row, column));
            builder.LineTo(at(row, column + 1));
            builder.LineTo(at(row + 1, column + 1));
            builder.LineTo(at(row + 1, column));
            builder.Close();
        }
    }
    return builder.Take();
}

host::svg::Outline Circle(double cx, double cy, double r) {
    const double k = 0.5522847498307936 * r;  // 4/3 (sqrt 2 - 1) of the radius
    host::svg::OutlineBuilder builder;
    builder.MoveTo({cx + r, cy});
    builder.CubicTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    builder.CubicTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    builder.CubicTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    builder.CubicTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    builder.Close();
    return builder.Take();
}

void AreaOfMosaic(benchmark::State& state) {
    const host::svg::Outline mosaic = Mosaic(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        host::svg::Outline area = host::svg::AreaOf(mosaic, false);
        benchmark::DoNotOptimize(area);
    }
}

void Cut(benchmark::State& state, const host::svg::Outline& clip) {
    const host::svg::Outline area = host::svg::AreaOf(Mosaic(static_cast<int>(state.range(0))), false);
    for (auto _ : state) {
        host::svg::Outline result;
        if (!host::svg::IntersectAreas(area, clip, &result)) state.SkipWithError("the clip could not be worked out");
        benchmark::DoNotOptimize(result);
    }
}

// The frame's left and top sides lie on the mosaic's, its others cut
// through cells.
void CutMosaicByFrame(benchmark::State& state) {
    Cut(state, host::svg::RectangleArea(host::svg::Bounds{0, 0, SIDE * 0.71, SIDE * 0.63}));
}

void CutMosaicByCircle(benchmark::State& state) { Cut(state, Circle(SIDE / 2, SIDE / 2, SIDE * 0.45)); }

std::string FlagDrawing() {
    std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 512 512'>"
        "<clipPath id='frame'><path d='M54.3 32h480v480h-480z'/></clipPath>"
        "<g clip-path='url(#frame)' transform='translate(-57.9 -34.1) scale(1.06667)'>"
        "<path d='M-32 32h720v480H-32z'/><path d='M-32 32h720v320H-32z'/><path d='M-32 32h720v160H-32z'/>"
        "<g transform='translate(120 100)'>";
    const int n = 24;
    std::vector<host::svg::Point> corners = Corners(n);
    auto at = [&](int row, int column) { return corners[static_cast<std::size_t>(row * (n + 1) + column)]; };
    char number[64];
    auto add = [&](host::svg::Point p) {
        std::snprintf(number, sizeof number, "%.2f %.2f ", p.x * 0.6, p.y * 0.6);
        text += number;
    };
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            text += "<path d='M";
            add(at(row, column));
            text += "L";
            add(at(row, column + 1));
            add(at(row + 1, column + 1));
            add(at(row + 1, column));
            text += "z'/>";
        }
    }
    text += "</g></g></svg>";
    return text;
}

void ImportClippedFlag(benchmark::State& state) {
    const std::string drawing = FlagDrawing();
    for (auto _ : state) {
        host::svg::ImportResult result;
        std::string error;
        if (!host::svg::ImportSvg(drawing, host::svg::ImportOptions{}, &result, &error)) {
            state.SkipWithError(error.c_str());
        }
        benchmark::DoNotOptimize(result);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (auto [name, function] : {std::pair{"AreaOfMosaic", &AreaOfMosaic},
                                  std::pair{"CutMosaicByFrame", &CutMosaicByFrame},
                                  std::pair{"CutMosaicByCircle", &CutMosaicByCircle}}) {
        benchmark::RegisterBenchmark(name, function)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ImportClippedFlag", &ImportClippedFlag)->Unit(benchmark::kMillisecond);
    return pq7bench::RunWithMedians(argc, argv, REPETITIONS, [](const pq7bench::MedianReporter&) {});
}
