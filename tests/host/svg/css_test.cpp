// Style sheets: the tokens and rules CSS text is cut into, which elements
// each kind of selector picks, which declaration wins the cascade, and CSS
// transform functions. Not tested here: what the tree walk does with the
// values (import_test and the drawings do that).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/svg/css_cascade.h"
#include "host/svg/css_geometry.h"
#include "host/svg/css_selector.h"
#include "host/svg/css_syntax.h"
#include "host/svg/css_transform.h"

namespace {

using namespace host::svg;

// Pairs one piece of CSS text with the kind and value of its first token after leading white
// space. What follows goes unchecked, so the quoted url() case sees just the Function token "url",
// while the unquoted form is a single Url token holding the address.
TEST(CssSyntax, CommentsStringsEscapesAndUrlsBecomeTheirTokens) {
    struct Case {
        const char* text;
        CssTokenKind kind;  // of the only token other than white space
        const char* value;
    };
    // A hex escape takes one following space as its end mark: \6C is "l", so "#c\6C ip" reads as
    // "clip", and \31 is "1", giving "10px". Inside a string, a backslash before a line break
    // removes both, joining the lines; a bare line break ends the string there as a Bad token that
    // keeps the text read so far.
    const Case cases[] = {
        {"/* a */ ident /* b */", CssTokenKind::Ident, "ident"},
        {R"("a\"b;}")", CssTokenKind::String, "a\"b;}"},
        {"'line\\\ngoes on'", CssTokenKind::String, "linegoes on"},
        {R"(\31 0px)", CssTokenKind::Ident, "10px"},  // an escaped digit starts a name
        {R"(a\:b)", CssTokenKind::Ident, "a:b"},
        {"url( #clip )", CssTokenKind::Url, "#clip"},
        {"url('#clip')", CssTokenKind::Function, "url"},
        {"#c\\6C ip", CssTokenKind::Hash, "clip"},
        {"-12.5e1px", CssTokenKind::Number, "-12.5e1px"},
        {"\"cut\nhere", CssTokenKind::Bad, "cut"},
    };
    for (const Case& c : cases) {
        std::vector<CssToken> tokens = TokenizeCss(c.text);
        ASSERT_FALSE(tokens.empty()) << c.text;
        std::size_t first = tokens[0].kind == CssTokenKind::Space ? 1 : 0;
        // Text that gave a lone Space token would put the index past the end; stopping here keeps
        // the reads below in range.
        ASSERT_LT(first, tokens.size()) << c.text;
        EXPECT_EQ(tokens[first].kind, c.kind) << c.text;
        EXPECT_EQ(tokens[first].text, c.value) << c.text;
    }
}

TEST(CssSyntax, RulesKeepTheirDeclarationsAndAtRulesAreSkippedWhole) {
    // One sheet holds several traps: an at-rule ended by ";" and others ended by their closing
    // brace, the HTML comment marks around a rule, and ";" and "}" inside strings, where they must
    // not end a declaration or block. The rule for .a sits inside @media and must not surface
    // among the sheet's rules.
    CssSheet sheet = ParseStyleSheet(
        "@import url(x.css);\n"
        "@media print { .a { fill: red } }\n"
        "<!-- .b { fill: blue; stroke : none !important ; font: \"x;}\" ; bad ; d: path('M0 0;') } -->\n"
        "@font-face { src: url(f.woff) }\n"
        ".c { fill: none");
    EXPECT_EQ(sheet.atRules, (std::vector<std::string>{"@import", "@media", "@font-face"}));
    ASSERT_EQ(sheet.rules.size(), 2u);
    // The prelude is kept as tokens, so it is turned back into text over its full range; the
    // result must be free of the spaces that stood around the selector.
    EXPECT_EQ(CssText(sheet.rules[0].prelude, 0, sheet.rules[0].prelude.size()), ".b");
    const std::vector<CssDeclaration>& b = sheet.rules[0].declarations;
    // Five pieces stand between the semicolons, but "bad" has no colon and is dropped without
    // disturbing its neighbours: fill, stroke, font and d remain.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].name, "fill");
    EXPECT_EQ(b[0].value, "blue");
    EXPECT_FALSE(b[0].important);
    EXPECT_EQ(b[1].name, "stroke");
    EXPECT_EQ(b[1].value, "none");
    EXPECT_TRUE(b[1].important);
    EXPECT_EQ(b[2].value, "\"x;}\"");
    // Values are written back from tokens, so the single quotes of the source come out as double
    // quotes.
    EXPECT_EQ(b[3].value, "path(\"M0 0;\")");
    // A block cut off by the end of the sheet closes there.
    ASSERT_EQ(sheet.rules[1].declarations.size(), 1u);
    EXPECT_EQ(sheet.rules[1].declarations[0].value, "none");
}

// A small tree; each element's id tells where it stands.
const char* TREE = R"(<svg id="root">
  <g id="g1" class="layer top">
    <rect id="r1" class="cls-1 wide" data-kind="en-GB"/>
    <circle id="c1" class="cls-2"/>
    <g id="g2"><rect id="r2" class="cls-1" data-kind="en"/><path id="p1" data-kind="pre-mid-post"/></g>
    <rect id="r3"/>
  </g>
  <svg:rect id="r4" xmlns:svg="http://www.w3.org/2000/svg"/>
</svg>)";

// Loads the small tree afresh for each test and turns a selector into a string of ids, so that a
// whole selection can be compared with one expected line.
class CssSelectorTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no selector is tried
    // against a tree that did not load.
    void SetUp() override { ASSERT_TRUE(document_.load_string(TREE)); }

    // The ids of the elements the selector list picks, in document order;
    // "unsupported" when it is not read.
    std::string Picked(const std::string& text) {
        std::vector<std::string> unsupported;
        std::vector<CssSelector> selectors = ParseSelectorList(TokenizeCss(text), &unsupported);
        // One unread selector makes the answer "unsupported" for the whole list, even if its
        // neighbours were read: "rect, :is(g)" does not fall back to the rects.
        if (!unsupported.empty()) return "unsupported";
        std::string ids;
        // The expected strings list ids in document order, so they depend on this walk visiting
        // the elements in that order.
        for (pugi::xpath_node found : document_.select_nodes("//*")) {
            pugi::xml_node element = found.node();
            for (const CssSelector& selector : selectors) {
                if (SelectorMatches(selector, element)) {
                    ids += (ids.empty() ? "" : " ") + std::string(element.attribute("id").value());
                    // An element is listed once even if several selectors of the list match it;
                    // without the break, "rect, #r1" would name r1 twice.
                    break;
                }
            }
        }
        return ids;
    }

    pugi::xml_document document_;
};

TEST_F(CssSelectorTest, EachKindOfSelectorPicksItsElements) {
    struct Case {
        const char* selector;
        const char* picked;
    };
    // Positions count among siblings of one parent, and the root takes no part in them, so
    // :first-child leaves it out. For :nth-last-child(-n + 2) the last two children of each parent
    // are picked: g1 and r4 under root, g2 and r3 under g1, r2 and p1 under g2. The prefixed
    // svg:rect is matched by its local name, which is why "rect" also picks r4.
    const Case cases[] = {
        {"rect", "r1 r2 r3 r4"},
        {"*", "root g1 r1 c1 g2 r2 p1 r3 r4"},
        {"#c1", "c1"},
        {".cls-1", "r1 r2"},
        {".cls-1.wide", "r1"},
        {"rect.cls-1#r2", "r2"},
        {"[data-kind]", "r1 r2 p1"},
        {"[data-kind=en]", "r2"},
        {"[data-kind~=\"pre-mid-post\"]", "p1"},
        {"[class~=top]", "g1"},
        {"[data-kind|=en]", "r1 r2"},
        {"[data-kind^=pre]", "p1"},
        {"[data-kind$=post]", "p1"},
        {"[data-kind*=mid]", "p1"},
        {"[data-kind=EN i]", "r2"},
        {"[data-kind^='']", ""},
        {"g rect", "r1 r2 r3"},
        {"svg > rect", "r4"},
        {"g > g > rect", "r2"},
        {"rect + circle", "c1"},
        {"rect ~ rect", "r3"},
        {"#g1 > :first-child", "r1"},
        {"rect:first-child", "r1 r2"},
        {"g :last-child", "p1 r3"},
        {":first-child", "g1 r1 r2"},
        {"g > rect:nth-child(2n+1)", "r1 r2"},
        {":nth-child(2)", "c1 p1 r4"},
        {":nth-last-child(-n + 2)", "g1 g2 r2 p1 r3 r4"},
        {"g :nth-of-type(even)", "r3"},
        {"rect:nth-last-of-type(2)", "r1"},
        {"rect:first-of-type", "r1 r2 r4"},
        {"rect:last-of-type", "r2 r3 r4"},
        {":only-of-type", "g1 c1 g2 r2 p1 r4"},
        {":only-child", ""},
        {":root", "root"},
        {"g:root", ""},
        {":empty", "r1 c1 r2 p1 r3 r4"},
        {"rect:not(.cls-1)", "r3 r4"},
        {":not(g, svg)", "r1 c1 r2 p1 r3 r4"},
        {"g :not(:first-child):not(g)", "c1 p1 r3"},
        {".layer circle, #r4", "c1 r4"},
        {"#root .cls-1 + *", "c1 p1"},
        {"rect:hover", "unsupported"},
        {"path::before", "unsupported"},
        {"svg|rect", "unsupported"},
        {"rect, :is(g)", "unsupported"},
        {":not(g rect)", "unsupported"},
        {":nth-child(2n+1 of rect)", "unsupported"},
        {":nth-child(n2)", "unsupported"},
        {"rect >", "unsupported"},
    };
    for (const Case& c : cases) EXPECT_EQ(Picked(c.selector), c.picked) << c.selector;
}

TEST_F(CssSelectorTest, SpecificityCountsIdsThenClassesThenTypes) {
    std::vector<std::string> unsupported;
    std::vector<CssSelector> selectors =
        ParseSelectorList(TokenizeCss("#a .b[c]:first-child g * rect.d"), &unsupported);
    ASSERT_EQ(selectors.size(), 1u);
    // One id (#a); four of the class rank (.b, [c], :first-child, .d); two types (g, rect). The
    // "*" adds nothing.
    EXPECT_EQ(selectors[0].specificity, (std::array<int, 3>{1, 4, 2}));
    // :not() counts as its most specific argument, an :nth-child() as a class.
    selectors = ParseSelectorList(TokenizeCss("rect:not(.a, #b, g.c):nth-child(2)"), &unsupported);
    ASSERT_EQ(selectors.size(), 1u);
    // The id comes from #b, the most specific argument of :not(); .a and g.c add nothing beside
    // it. The class is :nth-child(2) and the type is rect.
    EXPECT_EQ(selectors[0].specificity, (std::array<int, 3>{1, 1, 1}));
}

// Which value of fill wins for the element #e.
std::string Winner(const std::string& sheet, const std::string& element) {
    pugi::xml_document document;
    // The wrapper gives the element a parent g of class k, which selectors such as ".k rect" and
    // "g rect" rely on. The check is an EXPECT because GoogleTest's ASSERT macros cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(document.load_string(("<svg><g class='k'>" + element + "</g></svg>").c_str()));
    StyleCascade cascade;
    StyleCascade::SheetNotes notes;
    cascade.AddSheet(sheet, &notes);
    std::optional<CascadedValue> value = cascade.Value(document.select_node("//*[@id='e']").node(), "fill");
    // "none given" means that neither the sheet nor the element set a value; it is worded to
    // differ from "none", which is a real value of fill.
    return value ? value->value : "none given";
}

TEST(CssCascade, LengthsDeclaredInCssHaveNoCaseAndAttributesKeepTheirs) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<svg><rect id='a' stroke-width='10PX'/><rect id='b' style='width: 2MM'/>"
                                     "<circle id='c' stroke-width='1'/></svg>"));
    StyleCascade cascade;
    StyleCascade::SheetNotes notes;
    // The sheet reaches the circle alone, so the first rect shows an attribute's value, the second
    // a style attribute's, and the circle a sheet's.
    cascade.AddSheet("circle { stroke-width: 20PX; fill: url(#Shade) }", &notes);
    auto value = [&](const char* id, const char* property) {
        std::optional<CascadedValue> found =
            cascade.Value(document.select_node(("//*[@id='" + std::string(id) + "']").c_str()).node(), property);
        return found ? found->value : "none given";
    };
    EXPECT_EQ(value("a", "stroke-width"), "10PX");  // an attribute: not a length, as SVG reads it
    EXPECT_EQ(value("b", "width"), "2mm");
    // The sheet's value also has to beat the circle's own stroke-width attribute of 1.
    EXPECT_EQ(value("c", "stroke-width"), "20px");
    EXPECT_EQ(value("c", "fill"), "url(#Shade)");  // ids have case
}

TEST(CssCascade, DeclarationsWinBySourceSpecificityAndImportance) {
    struct Case {
        const char* sheet;
        const char* element;
        const char* winner;
    };
    // Specificity is compared before order: ".k rect" is (0,1,1) and beats the later "g rect" at
    // (0,0,2), while "#e" at (1,0,0) beats ".k rect". Order decides between equals. An !important
    // in the sheet beats a plain style attribute but loses to an !important one there. A rule
    // whose selector is not supported picks nothing, which leaves the attribute in force.
    const Case cases[] = {
        {"", "<rect id='e' fill='red'/>", "red"},
        {"rect { fill: blue }", "<rect id='e' fill='red'/>", "blue"},
        {"rect { fill: blue }", "<rect id='e' style='fill: green' fill='red'/>", "green"},
        {"rect { fill: blue } rect { fill: olive }", "<rect id='e'/>", "olive"},
        {"rect { fill: blue; fill: olive }", "<rect id='e'/>", "olive"},
        {"#e { fill: blue } .k rect { fill: olive }", "<rect id='e'/>", "blue"},
        {".k rect { fill: olive } g rect { fill: blue }", "<rect id='e'/>", "olive"},
        {"rect { fill: blue !important } #e { fill: olive }", "<rect id='e'/>", "blue"},
        {"rect { fill: blue !important }", "<rect id='e' style='fill: green'/>", "blue"},
        {"rect { fill: blue !important }", "<rect id='e' style='fill: green !important'/>", "green"},
        {"circle { fill: blue }", "<rect id='e'/>", "none given"},
        {"rect:hover { fill: blue }", "<rect id='e' fill='red'/>", "red"},
    };
    for (const Case& c : cases) EXPECT_EQ(Winner(c.sheet, c.element), c.winner) << c.sheet << " / " << c.element;
}

TEST(CssCascade, WhatASheetHoldsThatIsNotUsedIsNoted) {
    StyleCascade cascade;
    StyleCascade::SheetNotes notes;
    cascade.AddSheet("@media print { rect { fill: red } } a:hover { fill: red } rect { mask-image: url(#m); color: red; "
                     "font-size: 3px; -inkscape-stroke: none; stroke: red }",
                     &notes);
    EXPECT_EQ(notes.atRules, (std::vector<std::string>{"@media"}));
    EXPECT_EQ(notes.unsupportedSelectors, (std::vector<std::string>{"a:hover"}));
    // Of the last rule's properties just mask-image is noted; color, font-size and the -inkscape-
    // one leave no note, so the list does not fill up with them.
    EXPECT_EQ(notes.notCarriedProperties, (std::vector<std::string>{"mask-image"}));
}

TEST(CssGeometry, PositionsPlaceAPointInTheirBox) {
    // The box spans 10 to 110 across and 20 to 70 down. A lone keyword centres the other axis, so
    // "left" is (10, 45). Offsets from right and bottom count inward: "right 10px bottom 20%" is
    // 110 - 10 = 100 and 70 - 0.2 x 50 = 60. An inch is 96 px, so "left 1in" is 10 + 96 = 106.
    const Box box{10, 20, 100, 50};
    struct Case {
        const char* position;
        double x, y;  // none: refused when x is NaN
    };
    // NaN cannot be mistaken for an expected coordinate, but it is unequal even to itself, so the
    // loop has to test for it with isnan.
    const double refused = std::nan("");
    const Case cases[] = {
        {"center", 60, 45},
        {"left", 10, 45},
        {"bottom", 60, 70},
        {"25% 10px", 35, 30},
        {"top right", 110, 20},
        {"left bottom", 10, 70},
        {"right 10px bottom 20%", 100, 60},
        {"top 5px left 1in", 106, 25},
        {"left right", refused, 0},
        {"left 5px left 6px", refused, 0},
        {"left 5px top", refused, 0},
        {"1deg", refused, 0},
    };
    for (const Case& c : cases) {
        Point at;
        std::string reason;
        bool read = ParsePosition(CssWords(c.position), box, &at, &reason);
        if (std::isnan(c.x)) {
            EXPECT_FALSE(read) << c.position;
            // A refusal must come with a reason, and the point is not looked at after one.
            EXPECT_FALSE(reason.empty()) << c.position;
            continue;
        }
        ASSERT_TRUE(read) << c.position << ": " << reason;
        EXPECT_DOUBLE_EQ(at.x, c.x) << c.position;
        EXPECT_DOUBLE_EQ(at.y, c.y) << c.position;
    }
}

TEST(CssTransform, FunctionsWithUnitsGiveTheirMatrices) {
    struct Case {
        const char* text;
        Matrix matrix;
    };
    // The expected numbers stand in the order of matrix()'s arguments. Functions combine from left
    // to right, so in "scale(2) translate(1px, 1px)" the shift is itself scaled and comes out as
    // (2, 2). An angle of 0 may go without a unit, as in skew(45deg, 0).
    const Case cases[] = {
        {"none", {}},
        {"translate(10px, 5px)", {1, 0, 0, 1, 10, 5}},
        {"translate(1in)", {1, 0, 0, 1, 96, 0}},
        {"translateY(-3px) translateX(2px)", {1, 0, 0, 1, 2, -3}},
        {"rotate(90deg)", {0, 1, -1, 0, 0, 0}},
        {"rotate(0.5turn)", {-1, 0, 0, -1, 0, 0}},
        {"rotate(100grad)", {0, 1, -1, 0, 0, 0}},
        {"scale(2) translate(1px, 1px)", {2, 0, 0, 2, 2, 2}},
        {"scale(200%, 50%)", {2, 0, 0, 0.5, 0, 0}},
        {"scaleX(3)", {3, 0, 0, 1, 0, 0}},
        {"matrix(1, 2, 3, 4, 5, 6)", {1, 2, 3, 4, 5, 6}},
        {"skew(45deg, 0)", {1, 0, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix m;
        std::string reason;
        ASSERT_TRUE(ParseCssTransform(c.text, &m, &reason)) << c.text << ": " << reason;
        const double got[] = {m.a, m.b, m.c, m.d, m.e, m.f};
        const double want[] = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.e, c.matrix.f};
        // Sines and cosines of right angles come out near 1e-17 rather than exactly 0, so the
        // items are compared within a small tolerance.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << c.text << " item " << i;
    }
}

TEST(CssTransform, BadFunctionsAreRefusedWithTheReason) {
    // CSS is stricter here than SVG's transform attribute, which takes bare numbers: "rotate(45)"
    // lacks a unit and "translate(10px 5px)" lacks its comma. Empty text is refused too, unlike
    // "none".
    const char* cases[][2] = {
        {"rotate(45)", "rotate(): \"45\" is not an angle"},
        {"translate(10px 5px)", "translate(): expected \",\" or \")\""},
        {"translate(1em)", "translate(): \"1em\" is not a length"},
        {"scale(1, 2, 3)", "scale() with 3 arguments"},
        {"perspective(5px)", "perspective() is not a transform function"},
        {"rotate(1deg", "rotate() is not closed"},
        {"", "no transform function"},
    };
    for (const auto& [text, reason] : cases) {
        Matrix m;
        std::string got;
        EXPECT_FALSE(ParseCssTransform(text, &m, &got)) << text;
        // The expected text has to appear somewhere in the message, so words around it may change;
        // a message left empty fails as well.
        EXPECT_NE(got.find(reason), std::string::npos) << text << ": " << got;
    }
}

}  // namespace
