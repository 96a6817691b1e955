// Drawings written for the tests, one per family of features, imported and
// exported by tintorama, compared with what a real SVG renderer makes of
// them: rsvg-convert renders the drawing, Ghostscript the export with the
// filling procedure set (each pixel whose centre is inside, as
// rsvg-convert fills), and the filled pixels of the two pictures at
// 512 x 512 must agree (intersection over union at least 0.995; the
// figure is printed). Each file's warnings are checked too. Not tested here: the
// exact numbers (the unit tests do that) and colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "support/picture_compare.h"

namespace {

struct DrawingCase {
    const char* file;
    // Each must appear in what the import says; none: it says nothing.
    std::vector<std::string> warnings;
    std::vector<std::string> options = {};  // given to import and export
    // What rsvg-convert renders instead, where it does not draw the
    // feature itself: the same drawing written without it.
    const char* reference = nullptr;
    // More than 0: the export's paths are pen paths, stroked this wide
    // (picture pixels, round caps and joins) rather than filled.
    double strokePixels = 0;
};

const std::string PEN_PATH_NOTE =
    "stroke widths, caps, joins and dashes (a stroke is carried as its pen path, the line it is drawn along) not "
    "carried over: ";

const DrawingCase CASES[] = {
    {"path_commands.svg", {}},
    {"arcs.svg", {}},
    {"shapes.svg", {PEN_PATH_NOTE + "line 1"}},
    {"transforms.svg", {}},
    {"structure.svg",
     {"use 6: no element has the id \"missing\"", "use 7: uses an element that contains it"}},
    {"units.svg", {}},
    {"viewbox_meet.svg", {}},
    {"viewbox_slice.svg", {}},
    {"viewbox_none.svg", {}},
    {"even_odd.svg", {}},
    {"even_odd_crossing.svg", {}},
    {"entities.svg", {}},
    {"markers.svg", {}},
    {"left_out.svg",
     {"style sheet rules @import not carried over: style 1", "text elements not carried over: text \"caption\"",
      "image elements not carried over: image 1",
      "gradient and pattern fills (drawn as plain outlines) not carried over: rect \"shaded\"",
      "opacity not carried over: rect 4",
      "fill-opacity not carried over: rect 5", "mask not carried over: rect 6",
      "strokes (of elements with fill=\"none\", left out) not carried over: circle 1",
      "strokes not carried over: rect 7",
      "path \"broken\": attribute d, offset 27: expected a number, found \"x\" (argument 2 of L); drawn up to there"},
     {"--strokes", "none"}},
    {"css_selectors.svg", {}},
    {"css_cascade.svg", {}},
    {"css_editor.svg", {"not carried over: line 1"}},
    {"clip_units.svg", {}},
    {"clip_transforms.svg", {}},
    {"clip_nested.svg", {}},
    {"clip_curves.svg", {}},
    {"clip_inherited.svg", {}},
    {"viewport_overflow.svg", {}},
    {"clip_root.svg", {}},
    {"markers_clipped.svg", {}},
    {"clip_shapes.svg", {}, {}, "clip_shapes_reference.svg"},
    {"clip_inner.svg", {}, {}, "clip_inner_reference.svg"},
    // Stroked 2 units wide: 2 x 512 / 100 pixels.
    {"clip_lines.svg", {PEN_PATH_NOTE}, {}, "clip_lines_reference.svg", 10.24},
    {"css_geometry.svg", {}, {}, "css_geometry_reference.svg"},
    {"css_transform_units.svg", {}, {}, "css_transform_units_reference.svg"},
    {"transform_origin.svg", {}, {"--strokes", "outline"}, "transform_origin_reference.svg"},
    {"mask_clip.svg", {}},
    {"mask_alpha.svg", {}},
    {"switch.svg", {}},
};

class DrawingRenderTest : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(DrawingRenderTest, TheExportFillsWhatTheRendererFills) {
    const DrawingCase& drawing = GetParam();
    // A switch picks its child by the user's language: English for both
    // programs, whatever the machine says.
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    pq7test::ScratchDirectory scratch;
    const std::string file = std::string(PQ7_DRAWINGS_DIR) + "/" + drawing.file;
    pq7test::PictureOptions picture;
    picture.size = 512;
    picture.centreFill = true;
    if (drawing.reference != nullptr) picture.reference = std::string(PQ7_DRAWINGS_DIR) + "/" + drawing.reference;
    picture.strokePixels = drawing.strokePixels;
    pq7test::Comparison comparison = pq7test::CompareDrawingWithExport(file, scratch.Path(), drawing.options, picture);
    ASSERT_EQ(comparison.error, "");
    std::printf("%-20s %3d paths  intersection over union %.4f\n", drawing.file, comparison.paths, comparison.iou);
    EXPECT_GE(comparison.iou, 0.995) << drawing.file;
    EXPECT_GT(comparison.paths, 0);
    for (const std::string& warning : drawing.warnings) {
        EXPECT_NE(comparison.warnings.find(warning), std::string::npos)
            << "missing: " << warning << "\nin:\n" << comparison.warnings;
    }
    if (drawing.warnings.empty()) {
        EXPECT_EQ(comparison.warnings, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingRenderTest, ::testing::ValuesIn(CASES),
                         [](const auto& drawing) { return pq7test::DrawingCaseName(drawing.param.file); });

}  // namespace
