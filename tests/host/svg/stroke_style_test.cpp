// Reading an element's stroke properties on top of what it inherits:
// each property's values, percentages, bad values, and vector-effect,
// which is not inherited. Not tested here: where the properties come from
// (the style attribute or the presentation attribute; css_test).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/svg/stroke_style.h"

namespace {

using namespace host::svg;

// What one reading leaves behind: the style after the attributes were laid over the inherited one,
// and the complaints gathered on the way.
struct Applied {
    StrokeStyle style;
    std::vector<std::string> problems;
};

// Starts from a copy of the inherited style, so a property the map lacks shows what the reader
// does with inheritance. With no second argument the start is a default StrokeStyle.
Applied Apply(const std::map<std::string, std::string>& attributes, StrokeStyle inherited = {}) {
    Applied applied{inherited, {}};
    // The views point into the caller's map, which outlives the call, so nothing is copied;
    // nullopt tells an absent attribute from an empty one.
    AttributeLookup lookup = [&](std::string_view name) -> std::optional<std::string_view> {
        auto found = attributes.find(std::string(name));
        if (found == attributes.end()) return std::nullopt;
        return std::string_view(found->second);
    };
    // With 100 as the length percentages are taken of, a percentage equals its own number: 10%
    // reads as 10 and 50% as 50.
    ApplyStrokeProperties(lookup, 100, &applied.style, &applied.problems);
    return applied;
}

TEST(StrokeStyle, EachPropertyIsReadWithItsUnitsAndPercentagesOfTheDiagonal) {
    Applied a = Apply({{"stroke-width", "2mm"},
                       {"stroke-linejoin", "round"},
                       {"stroke-linecap", "square"},
                       {"stroke-miterlimit", "7.5"},
                       {"stroke-dasharray", "5, 10%  2"},
                       {"stroke-dashoffset", "-3"}});
    EXPECT_TRUE(a.problems.empty());
    // At 96 units to the inch and 25.4 mm to the inch, 2mm is about 7.559; the division is
    // inexact, hence the tolerance.
    EXPECT_NEAR(a.style.width, 2 * 96 / 25.4, 1e-12);
    EXPECT_EQ(a.style.join, LineJoin::Round);
    EXPECT_EQ(a.style.cap, LineCap::Square);
    EXPECT_EQ(a.style.miterLimit, 7.5);
    // An odd count is repeated to make it even.
    EXPECT_EQ(a.style.dashes, (std::vector<double>{5, 10, 2, 5, 10, 2}));
    EXPECT_EQ(a.style.dashOffset, -3);
    EXPECT_EQ(Apply({{"stroke-linejoin", "arcs"}}).style.join, LineJoin::Miter);
    EXPECT_EQ(Apply({{"stroke-linejoin", "miter-clip"}}).style.join, LineJoin::MiterClip);
    EXPECT_EQ(Apply({{"stroke-width", "50%"}}).style.width, 50);
}

TEST(StrokeStyle, DashesThatAddUpToNothingOrNoneAreSolid) {
    StrokeStyle dashed;
    // Inherited dashes that are not empty, so an empty result below can only come from the
    // attribute replacing them.
    dashed.dashes = {1, 2};
    EXPECT_TRUE(Apply({{"stroke-dasharray", "0 0"}}, dashed).style.dashes.empty());
    EXPECT_TRUE(Apply({{"stroke-dasharray", "none"}}, dashed).style.dashes.empty());
    EXPECT_EQ(Apply({{"stroke-dasharray", "inherit"}}, dashed).style.dashes, dashed.dashes);
}

TEST(StrokeStyle, ABadValueKeepsTheInheritedOneAndSaysSo) {
    StrokeStyle inherited;
    inherited.width = 3;
    inherited.miterLimit = 6;
    inherited.dashes = {4, 4};
    // Each map holds a single attribute, which is why exactly one problem is expected and begin()
    // names the culprit. The lists "4 -1" and "4 x" open with a good number: one bad entry rejects
    // the whole list, and the inherited 4, 4 stays.
    const std::map<std::string, std::string> bad[] = {
        {{"stroke-width", "-1"}},         {{"stroke-width", "wide"}},     {{"stroke-miterlimit", "0.5"}},
        {{"stroke-linejoin", "pointy"}},  {{"stroke-linecap", "flat"}},   {{"stroke-dasharray", "4 -1"}},
        {{"stroke-dasharray", "4 x"}},    {{"stroke-dashoffset", "far"}},
    };
    for (const auto& attributes : bad) {
        Applied a = Apply(attributes, inherited);
        ASSERT_EQ(a.problems.size(), 1u) << attributes.begin()->first;
        EXPECT_NE(a.problems[0].find("attribute " + attributes.begin()->first), std::string::npos) << a.problems[0];
        EXPECT_EQ(a.style.width, 3);
        EXPECT_EQ(a.style.miterLimit, 6);
        EXPECT_EQ(a.style.dashes, inherited.dashes);
        EXPECT_EQ(a.style.join, LineJoin::Miter);
        EXPECT_EQ(a.style.cap, LineCap::Butt);
        EXPECT_EQ(a.style.dashOffset, 0);
    }
}

TEST(StrokeStyle, VectorEffectIsTheElementsOwn) {
    StrokeStyle parent;
    parent.nonScaling = true;
    // With no attributes at all the parent's true still becomes false, so the flag has to be reset
    // even when vector-effect is absent.
    EXPECT_FALSE(Apply({}, parent).style.nonScaling);
    EXPECT_TRUE(Apply({{"vector-effect", "non-scaling-stroke"}}).style.nonScaling);
    EXPECT_FALSE(Apply({{"vector-effect", "none"}}, parent).style.nonScaling);
}

}  // namespace
