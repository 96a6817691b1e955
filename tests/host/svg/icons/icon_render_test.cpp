// Icons of two published icon sets, drawings we did not write, imported
// and exported by tintorama and compared as pictures with rsvg-convert's
// rendering (as the drawing tests do): a filled set, and an outline set
// drawn with strokes only, in both stroke modes. With --strokes outline
// the export is filled; with --strokes centre (the default) each pen path
// is stroked by Ghostscript at the set's own width with its round caps
// and joins, which shows that the path is the line the stroke is drawn
// along. Each icon's figure is printed, and each set's mean and least.
// The icons are fetched by "fetch-icons.sh chosen" into the directory
// given as the first argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "icon_set.h"
#include "support/picture_compare.h"

namespace {

using pq7test::IconDirectory;
using pq7test::SvgFilesIn;

// The outline set's icons are 24 user units square, stroked 2 units wide.
constexpr double OUTLINE_ICON_UNITS = 24;
constexpr double OUTLINE_STROKE_UNITS = 2;

struct SetFigures {
    double mean = 0;
    double least = 1;
};

SetFigures CompareSet(const std::string& set, const std::vector<std::string>& options,
                      const pq7test::PictureOptions& picture, const char* mode) {
    std::vector<std::string> files = SvgFilesIn(IconDirectory() + "/" + set);
    EXPECT_GE(files.size(), 10u) << "no icons in " << IconDirectory() << "/" << set << " (run fetch-icons.sh chosen)";
    pq7test::ScratchDirectory scratch;
    SetFigures figures;
    for (const std::string& file : files) {
        pq7test::Comparison comparison =
            pq7test::CompareDrawingWithExport(IconDirectory() + "/" + set + "/" + file, scratch.Path(), options, picture);
        EXPECT_EQ(comparison.error, "") << file;
        EXPECT_GT(comparison.paths, 0) << file;
        std::printf("%-8s %-8s %-28s %2d paths  intersection over union %.4f\n", set.c_str(), mode, file.c_str(),
                    comparison.paths, comparison.iou);
        figures.mean += comparison.iou / static_cast<double>(files.size());
        figures.least = std::min(figures.least, comparison.iou);
    }
    std::printf("%-8s %-8s %zu icons: mean %.4f, least %.4f\n", set.c_str(), mode, files.size(), figures.mean,
                figures.least);
    return figures;
}

TEST(IconRender, EveryFilledIconsExportFillsWhatTheRendererFills) {
    SetFigures figures = CompareSet("filled", {}, {}, "fill");
    EXPECT_GE(figures.least, 0.99);
}

TEST(IconRender, OutlineIconsOutlinedFillWhatTheRendererStrokes) {
    pq7test::PictureOptions picture;
    picture.size = 512;
    picture.centreFill = true;
    SetFigures figures = CompareSet("outline", {"--strokes", "outline"}, picture, "outline");
    EXPECT_GE(figures.mean, 0.99);
    EXPECT_GE(figures.least, 0.95);
}

TEST(IconRender, OutlineIconsPenPathsStrokedAtTheirWidthMatchTheRenderer) {
    pq7test::PictureOptions picture;
    picture.size = 512;
    picture.centreFill = true;
    picture.strokePixels = OUTLINE_STROKE_UNITS * picture.size / OUTLINE_ICON_UNITS;
    SetFigures figures = CompareSet("outline", {"--strokes", "centre"}, picture, "centre");
    EXPECT_GE(figures.mean, 0.99);
    EXPECT_GE(figures.least, 0.95);
}

}  // namespace
