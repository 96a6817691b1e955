// Drawings of strokes written for the tests, one per feature of a stroke,
// imported and exported with --strokes outline, the export filled by
// Ghostscript (each pixel whose centre is inside, as rsvg-convert fills)
// and compared with rsvg-convert's rendering of the stroke at 512 x 512:
// the filled pixels must agree to an intersection over union of 0.995.
// The figures are printed. Not tested here: where rsvg-convert departs
// from SVG's strokes (miter-clip beyond the limit, vector-effect), which
// the stroker's unit tests cover, and the numbers of the outline.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/files.h"
#include "support/picture_compare.h"

namespace {

struct StrokeDrawing {
    const char* file;
    // What rsvg-convert renders instead, where it does not draw the
    // feature itself: the same strokes written without it.
    const char* reference = nullptr;
};

const StrokeDrawing DRAWINGS[] = {
    {"joins_miter.svg"},     {"joins_round.svg"},       {"joins_bevel.svg"},       {"caps_butt.svg"},
    {"caps_round.svg"},      {"caps_square.svg"},       {"caps_dots.svg"},       {"dashes_segments.svg"},   {"dashes_closed.svg"},
    {"dashes_zero.svg"},     {"dashes_points.svg"},     {"cusps.svg"},             {"tight_turns.svg"},       {"transform_uneven.svg"},
    {"non_scaling.svg", "non_scaling_reference.svg"},   {"fill_and_stroke.svg"},    {"clipped.svg"},
    {"styled.svg"},
};

class StrokeRenderTest : public ::testing::TestWithParam<StrokeDrawing> {};

TEST_P(StrokeRenderTest, TheOutlineFillsWhatTheRendererStrokes) {
    const StrokeDrawing& drawing = GetParam();
    pq7test::ScratchDirectory scratch;
    const std::string dir = std::string(PQ7_STROKE_DRAWINGS_DIR) + "/";
    pq7test::PictureOptions picture;
    picture.size = 512;
    picture.centreFill = true;
    if (drawing.reference != nullptr) picture.reference = dir + drawing.reference;
    pq7test::Comparison comparison =
        pq7test::CompareDrawingWithExport(dir + drawing.file, scratch.Path(), {"--strokes", "outline"}, picture);
    ASSERT_EQ(comparison.error, "");
    std::printf("%-24s %3d paths  intersection over union %.4f\n", drawing.file, comparison.paths, comparison.iou);
    EXPECT_GE(comparison.iou, 0.995) << drawing.file;
    EXPECT_GT(comparison.paths, 0);
    EXPECT_EQ(comparison.warnings, "");
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeRenderTest, ::testing::ValuesIn(DRAWINGS),
                         [](const auto& drawing) { return pq7test::DrawingCaseName(drawing.param.file); });

}  // namespace
