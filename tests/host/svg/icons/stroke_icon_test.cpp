// Outline icons of a published set, drawn only with strokes, imported and
// exported with --strokes outline and compared with rsvg-convert's
// rendering at 512 x 512 (filled by centres, as the stroke drawing tests
// do): the mean intersection over union at least 0.99 and none below
// 0.95. Also printed: the knots of the outlines per segment of the paths
// they stroke (the segments counted from the same icons imported as pen
// paths). The icons are fetched by "fetch-icons.sh outline" into the
// directory given as the first argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/document/document_description.h"
#include "host/document/document_json.h"
#include "icon_set.h"
#include "support/picture_compare.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::ProgramRun;
using pq7test::RunProgram;
using pq7test::IconDirectory;
using pq7test::SvgFilesIn;

// The segments of the icon's paths: its pen paths' knots, less one for
// each open subpath.
int Segments(const std::string& file) {
    ProgramRun run = RunProgram(TINTORAMA_PATH, {"import", file, "--strokes", "centre"});
    host::DocumentDescription document;
    std::string error;
    EXPECT_EQ(run.status, 0) << file << ": " << run.err;
    EXPECT_TRUE(host::ParseDocumentJson(run.out, &document, &error)) << file << ": " << error;
    int segments = 0;
    for (const host::PathDescription& path : document.paths) {
        for (const host::SubpathDescription& subpath : path.subpaths) {
            segments += static_cast<int>(subpath.knots.size()) - (subpath.closed ? 0 : 1);
        }
    }
    return segments;
}

TEST(StrokeIconRender, EveryOutlineIconsStrokesComeThroughAsTheRendererDrawsThem) {
    std::vector<std::string> files = SvgFilesIn(IconDirectory());
    ASSERT_GE(files.size(), 10u) << "no icons in " << IconDirectory() << " (run fetch-icons.sh outline)";
    pq7test::ScratchDirectory scratch;
    pq7test::PictureOptions picture;
    picture.size = 512;
    picture.centreFill = true;
    double sum = 0, least = 1;
    long knots = 0, segments = 0;
    std::string worst;
    for (const std::string& name : files) {
        const std::string file = IconDirectory() + "/" + name;
        pq7test::Comparison comparison =
            pq7test::CompareDrawingWithExport(file, scratch.Path(), {"--strokes", "outline"}, picture);
        EXPECT_EQ(comparison.error, "") << name;
        EXPECT_GT(comparison.paths, 0) << name;
        EXPECT_GE(comparison.iou, 0.95) << name;
        int stroked = Segments(file);
        std::printf("%-28s %3d segments %5d knots  intersection over union %.4f\n", name.c_str(), stroked,
                    comparison.knots, comparison.iou);
        sum += comparison.iou;
        if (comparison.iou < least) {
            least = comparison.iou;
            worst = name;
        }
        knots += comparison.knots;
        segments += stroked;
    }
    double mean = sum / static_cast<double>(files.size());
    std::printf("%zu icons: intersection over union mean %.4f, least %.4f (%s); %.2f knots per segment stroked\n",
                files.size(), mean, least, worst.c_str(),
                segments > 0 ? static_cast<double>(knots) / static_cast<double>(segments) : 0.0);
    EXPECT_GE(mean, 0.99);
}

}  // namespace
