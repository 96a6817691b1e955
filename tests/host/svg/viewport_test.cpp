// Lengths and their units, the drawing's size and the view box put onto
// it as preserveAspectRatio says.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/svg/drawing_frame.h"
#include "host/svg/viewport.h"

namespace {

using host::svg::Apply;
using host::svg::Point;

// Checks how a drawing gets its size, from single lengths up to the whole frame. Lengths are
// parsed to CSS pixels, a preserveAspectRatio value becomes a matrix that is tested on two corners
// of the view box, and the root's attributes are turned into a width and height. The tests are
// independent tables of cases. The last one goes through the Frame helper, which reports failure
// by its error text.
TEST(Viewport, LengthsInEveryUnitAreCssPixels) {
    struct UnitCase {
        const char* text;
        double pixels;
    };
    // Absolute units follow from 96 pixels to the inch, so 72pt is 96; an em is 16 pixels and an
    // ex 8. The e of 1ex must not be read as an exponent, while that of 1e1px is one.
    const UnitCase cases[] = {{"12", 12}, {"12px", 12}, {"72pt", 96}, {"1pc", 16}, {"25.4mm", 96},
                              {"2.54cm", 96}, {"1in", 96}, {" 2em ", 32}, {"1ex", 8}, {"1e1px", 10}};
    for (const UnitCase& c : cases) {
        std::optional<host::svg::Length> length = host::svg::ParseLength(c.text);
        ASSERT_TRUE(length) << c.text;
        EXPECT_FALSE(length->percent);
        EXPECT_NEAR(length->value, c.pixels, 1e-12) << c.text;
    }
    EXPECT_TRUE(host::svg::ParseLength("50%")->percent);
    // Space around a length is allowed, as in the 2em case above, but not between number and unit.
    for (const char* bad : {"", "px", "12 px", "12furlongs", "1.2.3"}) EXPECT_FALSE(host::svg::ParseLength(bad)) << bad;
}

TEST(Viewport, EveryAlignmentPlacesTheViewBoxAsItSays) {
    // A 10 x 10 view box in a 40 x 20 viewport: meet scales by 2 and leaves
    // 20 across to share; slice scales by 4 and leaves 20 down to cut.
    struct AlignCase {
        const char* ratio;
        Point topLeft;      // where the view box's (0, 0) goes
        Point bottomRight;  // where its (10, 10) goes
    };
    // The spare or cut 20 is shared out by the alignment: xMid starts at 10 under meet, YMid at
    // -10 under slice. Along the side that fits exactly the alignment changes nothing. Without a
    // second word meet applies, none scales by 4 across and 2 down, and a leading defer is
    // accepted.
    const AlignCase cases[] = {
        {"xMinYMin meet", {0, 0}, {20, 20}},      {"xMidYMid", {10, 0}, {30, 20}},
        {"xMaxYMax meet", {20, 0}, {40, 20}},     {"xMinYMid slice", {0, -10}, {40, 30}},
        {"xMidYMin slice", {0, 0}, {40, 40}},     {"xMaxYMax slice", {0, -20}, {40, 20}},
        {"none", {0, 0}, {40, 20}},               {"defer xMaxYMin", {20, 0}, {40, 20}},
    };
    for (const AlignCase& c : cases) {
        std::optional<host::svg::AspectRatio> ratio = host::svg::ParseAspectRatio(c.ratio);
        ASSERT_TRUE(ratio) << c.ratio;
        host::svg::Matrix m = host::svg::ViewBoxMatrix({0, 0, 10, 10}, *ratio, 0, 0, 40, 20);
        // Compared exactly, which works because these scales and offsets are whole numbers.
        EXPECT_EQ(Apply(m, {0, 0}), c.topLeft) << c.ratio;
        EXPECT_EQ(Apply(m, {10, 10}), c.bottomRight) << c.ratio;
    }
    // Names are case-sensitive, and meet cannot stand without an alignment.
    for (const char* bad : {"", "xMidYMid meet slice", "xmidymid", "xMinYMed", "meet"}) {
        EXPECT_FALSE(host::svg::ParseAspectRatio(bad)) << bad;
    }
}

// Passes 32767 as the size limit and drops the list of problems. The result of FrameOfDrawing is
// ignored, so callers must look at error, which is emptied first, before they trust the frame.
host::svg::DrawingFrame Frame(const std::map<std::string, std::string>& attributes, std::string* error) {
    host::svg::AttributeLookup lookup = [&](std::string_view name) -> std::optional<std::string_view> {
        auto found = attributes.find(std::string(name));
        if (found == attributes.end()) return std::nullopt;
        return std::string_view(found->second);
    };
    host::svg::DrawingFrame frame;
    std::vector<std::string> problems;
    error->clear();
    host::svg::FrameOfDrawing(lookup, 32767, &frame, &problems, error);
    return frame;
}

TEST(Viewport, TheDrawingsSizeComesFromWidthAndHeightOrTheViewBox) {
    struct SizeCase {
        std::map<std::string, std::string> root;
        double width, height;
    };
    // A missing side follows from the view box's proportions: width 60 with a 30 x 20 box gives 60
    // * 20 / 30 = 40. Percentages of both sides fall back on the box's own size. The larger excess
    // sets the fit: 65534 down is halved to 32767, and so 1 across becomes 0.5.
    const SizeCase cases[] = {
        {{{"width", "2in"}, {"height", "36pt"}}, 192, 48},
        {{{"width", "100%"}, {"height", "100%"}, {"viewBox", "0 0 30 20"}}, 30, 20},
        {{{"viewBox", "5,5,24,12"}}, 24, 12},
        {{{"width", "60"}, {"viewBox", "0 0 30 20"}}, 60, 40},
        {{{"height", "10mm"}, {"viewBox", "0 0 20 10"}}, 2 * 96 / 2.54, 96 / 2.54},
        // Too large and with no size of its own: scaled to fit.
        {{{"viewBox", "0 0 100000 50000"}}, 32767, 16383.5},
        {{{"viewBox", "0 0 1 65534"}}, 0.5, 32767},
    };
    for (const SizeCase& c : cases) {
        std::string error;
        host::svg::DrawingFrame frame = Frame(c.root, &error);
        EXPECT_EQ(error, "");
        EXPECT_NEAR(frame.width, c.width, 1e-9);
        EXPECT_NEAR(frame.height, c.height, 1e-9);
    }
    // The first map names its type because the list's type is deduced from it; bare braces would
    // not compile there. A percentage is refused here for want of a view box.
    for (const std::map<std::string, std::string>& bad :
         {std::map<std::string, std::string>{}, {{"width", "10"}}, {{"width", "0"}, {"height", "5"}},
          {{"width", "50%"}, {"height", "10"}}}) {
        std::string error;
        Frame(bad, &error);
        EXPECT_NE(error, "");
    }
}

}  // namespace
