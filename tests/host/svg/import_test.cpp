// The importer as a whole on small drawings: which elements become paths
// and under which names, use and symbols, display and visibility, style
// attributes, the warnings (one per feature), and drawings too big for a
// document, split or refused. Not tested here: pictures (drawing_render_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/svg/import.h"

namespace {

using host::DocumentDescription;

// Everything one import yields. When ok is false, error holds the reason, so tests assert ok first
// and print error with it before they look at the document.
struct Imported {
    bool ok = false;
    DocumentDescription document;
    std::vector<std::string> warnings;
    std::string error;
};

// Wraps the body in a root svg element and imports it under the name test.svg. The root argument
// replaces the default size instead of adding to it, so a test that passes a stroke mode must
// spell out the size as well. Centre, the default, carries a stroke as its pen path.
Imported Import(const std::string& body, const std::string& root = "width=\"100\" height=\"100\"",
                host::svg::StrokeMode strokes = host::svg::StrokeMode::Centre) {
    Imported imported;
    host::svg::ImportOptions options;
    options.name = "test.svg";
    options.strokes = strokes;
    host::svg::ImportResult result;
    // Both namespaces are declared on the root, so that a body may write xlink:href as well as
    // plain href without declaring the prefix itself.
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                       root + ">" + body + "</svg>";
    // The importer fills a local result, whose document and warnings are then moved out whatever
    // ok says.
    imported.ok = host::svg::ImportSvg(text, options, &result, &imported.error);
    imported.document = std::move(result.document);
    imported.warnings = std::move(result.warnings);
    return imported;
}

// Gives the names in the document's order. Comparing the whole vector checks the number of paths,
// their order and their names in one step.
std::vector<std::string> Names(const DocumentDescription& document) {
    std::vector<std::string> names;
    for (const host::PathDescription& path : document.paths) names.push_back(path.name);
    return names;
}

// Uses at() at each level, so a missing path, subpath or knot throws and fails the test instead of
// reading past the end of a vector.
host::PixelPoint FirstAnchor(const DocumentDescription& document, std::size_t path) {
    return document.paths.at(path).subpaths.at(0).knots.at(0).anchor;
}

TEST(Import, EachDrawnElementIsAPathNamedByItsIdOrItsElementAndIndex) {
    Imported imported = Import(
        "<path d='M0 0h5v5z'/><rect id='box' width='5' height='5'/><g><path d='M1 1h5v5z'/></g>"
        "<defs><path d='M0 0h1v1z'/></defs><path d='M2 2h5v5z'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // The number in a made-up name counts the elements of that kind in the whole file, drawn or
    // not. The path inside defs is the third and draws nothing, so the last one is "path 4"; the
    // rect between them takes no path number.
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"path 1", "box", "path 2", "path 4"}));
    EXPECT_EQ(imported.document.name, "test.svg");
    EXPECT_EQ(imported.document.rows, 100);
    EXPECT_EQ(imported.document.hResolution, 96);  // the CSS pixel
    // The document passes the host's own checks.
    host::Document built;
    std::string error;
    // A successful import is not enough: the description must also build into a document, which is
    // where the host would turn down a name or size it cannot hold.
    EXPECT_TRUE(host::BuildDocument(imported.document, &built, &error)) << error;
    EXPECT_TRUE(imported.warnings.empty());
}

// A name holds at most 255 bytes, as the 255 marks of the next test show. Two-byte characters do
// not fit that evenly: 127 of them are 254 bytes, and a 255th byte would be half a character.
TEST(Import, LongIdsAreCutToWholeCharactersWithinAPathsName) {
    std::string id;
    for (int i = 0; i < 200; ++i) id += "\xC3\xA9";  // 400 bytes of two-byte characters
    Imported imported = Import("<rect id='" + id + "' width='5' height='5'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.document.paths.at(0).name, id.substr(0, 254));
}

TEST(Import, BytesThatAreNoTextInAnIdBecomeOneMarkEachAndReadBackTheSame) {
    // Stray bytes, an overlong form, a surrogate and a lead byte cut short,
    // among whole characters: each bad byte is one "?", so that the name
    // neither grows when the document is written nor changes when it is read.
    const std::string id = "a\xFF\xFE" "b\xC0\xAF" "c\xED\xA0\x80" "d\xC3\xA9" "e\xE2\x82";
    // 300 bad bytes are over the length limit even when each becomes a single one-byte mark, so
    // replacing and cutting are tested together.
    std::string longId;
    for (int i = 0; i < 300; ++i) longId += '\xFF';
    Imported imported =
        Import("<rect id='" + id + "' width='5' height='5'/><rect id='" + longId + "' width='5' height='5'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.document.paths.at(0).name, "a??b??c???d\xC3\xA9" "e??");
    // The marks are one byte each, so here the cut falls exactly on the limit, unlike the 254
    // bytes of the two-byte characters above.
    EXPECT_EQ(imported.document.paths.at(1).name, std::string(255, '?'));
    host::Document read;
    std::string error;
    // Writes the document as JSON and parses it again. The names must come back byte for byte,
    // which they could not if a stray byte had been left in them for the JSON to carry.
    ASSERT_TRUE(host::ParseDocument(host::WriteDocumentJson(imported.document), &read, &error)) << error;
    ASSERT_EQ(read.paths.size(), 2u);
    EXPECT_EQ(read.paths[0].name, imported.document.paths[0].name);
    EXPECT_EQ(read.paths[1].name, imported.document.paths[1].name);
}

TEST(Import, UsesAndSymbolsAreDrawnWhereTheUsePutsThem) {
    Imported imported = Import(
        "<defs><rect id='r' x='1' y='2' width='3' height='3'/></defs>"
        "<symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/></symbol>"
        "<use href='#r' x='10' y='20'/>"
        "<use xlink:href='#r' transform='scale(2)'/>"
        "<use href='#s' x='50' y='50' width='20' height='20'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // Three uses, three paths: the rect in defs and the symbol draw nothing where they are
    // written.
    ASSERT_EQ(imported.document.paths.size(), 3u);
    // The use's x and y are added to the rect's own: 1 + 10 = 11 and 2 + 20 = 22.
    EXPECT_EQ(FirstAnchor(imported.document, 0).x, 11);
    EXPECT_EQ(FirstAnchor(imported.document, 0).y, 22);
    // This use has a transform and no x or y, so the rect's corner (1, 2) is just doubled to (2,
    // 4). It also covers the xlink spelling of href.
    EXPECT_EQ(FirstAnchor(imported.document, 1).x, 2);
    EXPECT_EQ(FirstAnchor(imported.document, 1).y, 4);
    // The symbol's view box of 10 is scaled onto 20 pixels at (50, 50).
    const host::SubpathDescription& square = imported.document.paths[2].subpaths.at(0);
    // Knot 0 is the square's top left corner and knot 2 the one opposite. The scale is 20 / 10 =
    // 2, so the far corner lies at 50 + 10 x 2 = 70.
    EXPECT_EQ(square.knots.at(0).anchor.x, 50);
    EXPECT_EQ(square.knots.at(2).anchor.x, 70);
    EXPECT_EQ(square.knots.at(2).anchor.y, 70);
}

TEST(Import, AUsedSvgTakesTheUsesPlaceAndSizeAndKeepsItsOwnOffset) {
    Imported imported = Import(
        "<defs><svg id='v' x='1' y='2' width='5' height='5' viewBox='0 0 10 10'><rect width='10' height='10'/>"
        "</svg></defs><use href='#v' x='10' y='20' width='40' height='40'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(imported.document.paths.size(), 1u);
    const host::SubpathDescription& square = imported.document.paths[0].subpaths.at(0);
    // The near corner adds both offsets: 10 + 1 = 11 and 20 + 2 = 22.
    EXPECT_EQ(square.knots.at(0).anchor.x, 11);
    EXPECT_EQ(square.knots.at(0).anchor.y, 22);
    // The use's 40 x 40 replaces the svg's own 5 x 5, so the view box of 10 is scaled by 4 and the
    // far corner is at 11 + 40 = 51 and 22 + 40 = 62. With the svg's own size it would have been
    // 16 and 27.
    EXPECT_EQ(square.knots.at(2).anchor.x, 51);
    EXPECT_EQ(square.knots.at(2).anchor.y, 62);
}

// Display and visibility differ in what a child can undo: display none on a group drops everything
// in it, while a child may set visibility back to visible and be drawn. An inherited fill of none
// can likewise be overridden by the child.
TEST(Import, HiddenUndisplayedAndUnfilledElementsAreLeftOut) {
    Imported imported = Import(
        "<rect width='1' height='1' display='none'/>"
        "<g style='display:none'><rect width='1' height='1'/></g>"
        "<g visibility='hidden'><rect id='shown' width='1' height='1' visibility='visible'/>"
        "<rect width='1' height='1'/></g>"
        "<g fill='none'><rect width='1' height='1'/><rect id='filled' width='1' height='1' style='fill:red'/></g>"
        "<rect id='unfilled' width='1' height='1' style='fill: none' fill='red'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // "filled" is drawn because its style overrides the group's fill. "unfilled" is not, because a
    // style attribute wins over the fill attribute on the same element.
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"shown", "filled"}));
}

TEST(Import, AnElementWhoseConditionsFailIsNotDrawnInASwitchOrNot) {
    // The user's language is English, whatever the machine says.
    setenv("LANG", "en_GB.UTF-8", 1);
    // One match in a systemLanguage list is enough, and en-US matches a user of en_GB, so the
    // region does not decide. An extension that is not known fails the whole group, while
    // requiredFeatures leaves its rect drawn.
    Imported imported = Import(
        "<rect id='french' width='1' height='1' systemLanguage='fr'/>"
        "<rect id='english' width='1' height='1' systemLanguage='de, en-US'/>"
        "<g id='extended' requiredExtensions='http://example.org/more'><rect width='1' height='1'/></g>"
        "<rect id='plain' width='1' height='1' requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"english", "plain"}));
    // Leaving an element out because its conditions fail is what the drawing asks for, not a loss,
    // so it brings no warning.
    EXPECT_TRUE(imported.warnings.empty());
}

// The knots of a path's subpaths as text: "closed 0,0 10,0 10,10 | open
// 20,20 30,20", anchors only.
std::string Anchors(const host::PathDescription& path) {
    std::string text;
    for (const host::SubpathDescription& subpath : path.subpaths) {
        // The separator is put before a subpath and left out while the text is still empty, so a
        // single subpath gives no stray bar.
        text += text.empty() ? "" : " | ";
        text += subpath.closed ? "closed" : "open";
        for (const host::KnotDescription& knot : subpath.knots) {
            // Each knot brings its own leading space, so the text never ends in a blank and can be
            // compared exactly.
            text += " " + host::FormatNumber(knot.anchor.x) + "," + host::FormatNumber(knot.anchor.y);
        }
    }
    return text;
}

// The fixed start of the note on pen paths. The test appends the list of elements to it.
const std::string PEN_PATH_NOTE =
    "stroke widths, caps, joins and dashes (a stroke is carried as its pen path, the line it is drawn along) not "
    "carried over: ";

// Run in the default mode, Centre. The stroke's width, colour and dashes must not change the
// geometry: each element gives the line it is drawn along, and that line is closed only where the
// element itself closes.
TEST(Import, AStrokeIsCarriedAsItsPenPathClosedWhereTheDrawingClosesIt) {
    Imported imported = Import(
        "<path id='p' fill='none' stroke='black' d='M0 0 L10 0 L10 10 Z M20 20 L30 20'/>"
        "<polyline id='w' style='fill:none;stroke:red;stroke-width:4' points='1,1 5,1 5,5'/>"
        "<polygon id='g' fill='none' stroke='red' points='1,1 5,1 5,5'/>"
        "<rect id='both' x='2' y='3' width='4' height='5' fill='blue' stroke='red' stroke-dasharray='1 2'/>"
        "<line id='l' x1='0' y1='9' x2='9' y2='0' stroke='black'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(Names(imported.document), (std::vector<std::string>{"p", "w", "g", "both", "l"}));
    // Z closes the subpath without adding a knot, so the triangle has three knots and not a fourth
    // on top of the first. The second subpath has no Z and stays open within the same path.
    EXPECT_EQ(Anchors(imported.document.paths[0]), "closed 0,0 10,0 10,10 | open 20,20 30,20");
    // A polyline and a polygon with the same points differ only in the closed flag, which the next
    // line shows.
    EXPECT_EQ(Anchors(imported.document.paths[1]), "open 1,1 5,1 5,5");
    EXPECT_EQ(Anchors(imported.document.paths[2]), "closed 1,1 5,1 5,5");
    EXPECT_EQ(Anchors(imported.document.paths[3]), "closed 2,3 6,3 6,8 2,8");  // filled and stroked: one path
    EXPECT_EQ(Anchors(imported.document.paths[4]), "open 0,9 9,0");
    // One note for the file, naming the stroked elements.
    EXPECT_EQ(imported.warnings, (std::vector<std::string>{PEN_PATH_NOTE + "path \"p\", polyline \"w\", "
                                                                           "polygon \"g\" and 2 more"}));
}

TEST(Import, DashesAreLaidInThePathsOwnLengthWhereItGivesOne) {
    // A line 40 long said to be 4: a pattern of 1 and 1 is 10 and 10.
    struct Case {
        // Attributes added to the path under test, on top of its dash pattern of 1 and 1.
        const char* attributes;
        // How many dashes the whole line must give. In Outlined mode each dash is a subpath of its
        // own.
        std::size_t count;
        std::vector<std::pair<double, double>> dashes;  // the first ones: from x, to x
    };
    // The pattern is scaled by the real length over pathLength. With 4 that is 10, giving dashes 0
    // to 10 and 20 to 30. An offset of 0.5 becomes 5, so the line starts halfway through a dash
    // and ends in one cut at 40, three in all. With 80 the factor is 0.5, so a dash starts every
    // pixel, 40 in all; the blanks around the number are accepted.
    const Case cases[] = {
        {"pathLength='4'", 2, {{0, 10}, {20, 30}}},
        {"pathLength='4' stroke-dashoffset='0.5'", 3, {{0, 5}, {15, 25}, {35, 40}}},
        {"pathLength=' 80 '", 40, {{0, 0.5}, {1, 1.5}}},
    };
    for (const Case& c : cases) {
        Imported imported = Import("<path d='M0 10H40' fill='none' stroke='black' stroke-width='2' "
                                   "stroke-dasharray='1 1' " + std::string(c.attributes) + "/>",
                                   "width=\"100\" height=\"100\"", host::svg::StrokeMode::Outlined);
        ASSERT_TRUE(imported.ok) << imported.error;
        EXPECT_TRUE(imported.warnings.empty()) << c.attributes;
        ASSERT_EQ(imported.document.paths.size(), 1u);
        const auto& subpaths = imported.document.paths[0].subpaths;
        ASSERT_EQ(subpaths.size(), c.count) << c.attributes;
        for (std::size_t i = 0; i < c.dashes.size(); ++i) {
            // A dash is an outline round a piece of the line, so its extent is taken as the least
            // and greatest x over its knots, without relying on which knot comes first.
            double left = 1e9, right = -1e9;
            for (const host::KnotDescription& knot : subpaths[i].knots) {
                left = std::min(left, knot.anchor.x);
                right = std::max(right, knot.anchor.x);
            }
            // The ends come from measured lengths, so they are compared with a small tolerance
            // instead of exactly.
            EXPECT_NEAR(left, c.dashes[i].first, 1e-6) << c.attributes << ", dash " << i;
            EXPECT_NEAR(right, c.dashes[i].second, 1e-6) << c.attributes << ", dash " << i;
        }
    }
    // A negative pathLength is dropped with a warning and the pattern falls back to the line's
    // real length.
    Imported bad = Import("<path id='p' d='M0 10H40' fill='none' stroke='black' stroke-dasharray='1 1' "
                          "pathLength='-4'/>",
                          "width=\"100\" height=\"100\"", host::svg::StrokeMode::Outlined);
    ASSERT_TRUE(bad.ok) << bad.error;
    EXPECT_EQ(bad.warnings, (std::vector<std::string>{"path \"p\": attribute pathLength is not a number above 0; the "
                                                      "dashes are laid by the path's own length"}));
    // Unscaled, the pattern repeats every 2 pixels, so a line of 40 has 20 dashes.
    EXPECT_EQ(bad.document.paths.at(0).subpaths.size(), 20u);
}

// Filling and stroking must lead to the same circle, knot for knot. A pen path built by another
// route could start elsewhere or use other knots and still look alike.
TEST(Import, AStrokedCircleIsThePathOfTheFilledCircle) {
    Imported filled = Import("<circle cx='50' cy='50' r='20'/>");
    Imported stroked = Import("<circle cx='50' cy='50' r='20' fill='none' stroke='black' stroke-width='3'/>");
    ASSERT_TRUE(filled.ok && stroked.ok);
    ASSERT_EQ(stroked.document.paths.size(), 1u);
    const host::SubpathDescription& a = filled.document.paths.at(0).subpaths.at(0);
    const host::SubpathDescription& b = stroked.document.paths.at(0).subpaths.at(0);
    EXPECT_TRUE(b.closed);
    // Checked with ASSERT because the loop below indexes both knot lists by the length of the
    // first.
    ASSERT_EQ(a.knots.size(), b.knots.size());
    for (std::size_t i = 0; i < a.knots.size(); ++i) {
        EXPECT_EQ(a.knots[i].anchor.x, b.knots[i].anchor.x);
        EXPECT_EQ(a.knots[i].anchor.y, b.knots[i].anchor.y);
        EXPECT_EQ(a.knots[i].in.has_value(), b.knots[i].in.has_value());
        EXPECT_EQ(a.knots[i].smooth, b.knots[i].smooth);
    }
}

// The path has no fill, so without strokes nothing of it is left. The rect keeps its default fill
// and loses only the stroke. The two losses are told apart in two warnings.
TEST(Import, WithStrokesNoneOnlyFillsAreCarried) {
    Imported imported = Import(
        "<path id='p' fill='none' stroke='black' d='M0 0 L10 0'/>"
        "<rect id='both' width='4' height='5' stroke='red'/>",
        "width='100' height='100'", host::svg::StrokeMode::None);
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"both"}));
    EXPECT_EQ(imported.warnings, (std::vector<std::string>{
                                     "strokes (of elements with fill=\"none\", left out) not carried over: path \"p\"",
                                     "strokes not carried over: rect \"both\""}));
}

// Each way of making paint invisible is tried on one small rect: a colour without alpha, an
// opacity of 0 on the element or on a group round it, and a stroke of no width. The last rows are
// the counterexamples, where full alpha or an opacity as small as 0.01 still draws.
TEST(Import, PaintThatCannotBeSeenDrawsNothingAndIsNamed) {
    struct PaintCase {
        std::string element;
        // Whether a path comes out. The warning is expected exactly when it does not.
        bool drawn;
    };
    const PaintCase cases[] = {
        {"<rect id='e' width='1' height='1' fill='transparent'/>", false},
        {"<rect id='e' width='1' height='1' fill='rgba(0, 0, 0, 0)'/>", false},
        {"<rect id='e' width='1' height='1' fill='#0000'/>", false},
        {"<rect id='e' width='1' height='1' fill-opacity='0'/>", false},
        {"<rect id='e' width='1' height='1' style='fill-opacity: 0%'/>", false},
        {"<g opacity='0'><rect id='e' width='1' height='1'/></g>", false},
        {"<rect id='e' width='1' height='1' fill='none' stroke='black' stroke-width='0'/>", false},
        {"<rect id='e' width='1' height='1' fill='none' stroke='black' stroke-opacity='0'/>", false},
        {"<rect id='e' width='1' height='1' fill='none' stroke='transparent'/>", false},
        // The stroke is still seen: the element is its pen path.
        {"<rect id='e' width='1' height='1' fill='transparent' stroke='black'/>", true},
        {"<rect id='e' width='1' height='1' fill='#000f'/>", true},
        {"<rect id='e' width='1' height='1' fill-opacity='0.01'/>", true},
    };
    for (const PaintCase& c : cases) {
        Imported imported = Import(c.element);
        ASSERT_TRUE(imported.ok) << imported.error;
        EXPECT_EQ(imported.document.paths.size(), c.drawn ? 1u : 0u) << c.element;
        const std::string unseen =
            "paint that cannot be seen (transparent or of opacity 0; nothing drawn) not carried over: rect \"e\"";
        // The warning is searched for instead of comparing the whole list, because a drawing that
        // ends up without paths also brings the warning that nothing is drawn.
        bool warned = std::find(imported.warnings.begin(), imported.warnings.end(), unseen) != imported.warnings.end();
        EXPECT_EQ(warned, !c.drawn) << c.element;
    }
    // Nothing painted at all is no paint that cannot be seen.
    EXPECT_EQ(Import("<rect width='1' height='1' fill='none'/>").warnings,
              (std::vector<std::string>{"nothing is drawn: the document has no paths"}));
}

// Anchors as Anchors gives them, to a billionth of a pixel.
std::string RoundedAnchors(host::PathDescription path) {
    // The path is taken by value, so the rounding changes a copy and the imported document stays
    // as it was.
    for (host::SubpathDescription& subpath : path.subpaths) {
        for (host::KnotDescription& knot : subpath.knots) {
            // Turning by sines and cosines leaves tiny remainders, which the rounding removes.
            // Adding 0.0 turns a negative zero into a plain one, so the text cannot differ by a
            // sign.
            knot.anchor.x = std::round(knot.anchor.x * 1e9) / 1e9 + 0.0;
            knot.anchor.y = std::round(knot.anchor.y * 1e9) / 1e9 + 0.0;
        }
    }
    return Anchors(path);
}

// Worked example for the start marker: its corner (0, 0) lies at (-2, -1) from the reference
// point, or (-4, -2) at scale 2. Turned to point up this becomes (-2, 4), and on the vertex (10,
// 10) it is (8, 14). For the end marker, (-1, 0) is doubled to (-2, 0), turned to (0, -2), and
// lands at (10, 28) on the vertex (10, 30).
TEST(Import, MarkersStandOnTheVerticesTurnedScaledAndNamedAfterTheElement) {
    Imported imported = Import(
        "<defs><marker id='m' markerWidth='4' markerHeight='4' refX='1' orient='auto'>"
        "<rect width='2' height='1'/></marker>"
        "<marker id='r' markerWidth='4' markerHeight='4' orient='auto-start-reverse' markerUnits='userSpaceOnUse'"
        " viewBox='0 0 2 2' refX='2' refY='1'><rect width='2' height='2'/></marker></defs>"
        "<path id='p' d='M10 10 L10 30' fill='none' stroke-width='2' marker-end='url(#m)' marker-start='url(#r)'/>"
        "<path id='q' d='M0 0 L1 1 L2 0' fill='none' marker-mid='url(#nothing)'/>"
        "<g style='marker-end: url(#m)'><polyline id='w' points='50,50 60,50' fill='none'/><circle r='5'/></g>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // A name is the element, the marker, a number and the marker's content. The number counts the
    // markers drawn on that element, not its vertices: w's marker stands on its second vertex but
    // is number 1. The start marker comes first although marker-end is written first. Path p has
    // neither fill nor stroke, so it gives its markers and no path of its own.
    ASSERT_EQ(Names(imported.document),
              (std::vector<std::string>{"p marker r 1 rect 2", "p marker m 2 rect 1", "w marker m 1 rect 1",
                                        "circle 1"}));
    // Start, reversed: the path leaves downward, the marker points up; its
    // view box of 2 fills 4 user units, the reference point (2, 1), its
    // right edge's middle, on the vertex: it lies below it.
    EXPECT_EQ(RoundedAnchors(imported.document.paths[0]), "closed 8,14 8,10 12,10 12,14");
    // End: turned 90 degrees with the path, twice the size for a stroke
    // width of 2, the reference point (1, 0) on the vertex.
    EXPECT_EQ(RoundedAnchors(imported.document.paths[1]), "closed 10,28 10,32 8,32 8,28");
    // An inherited marker, on a polyline but not on a circle.
    EXPECT_EQ(RoundedAnchors(imported.document.paths[2]), "closed 59,50 61,50 61,51 59,51");
    // A marker reference that leads nowhere is a warning with its place, and the import goes on.
    EXPECT_EQ(imported.warnings,
              (std::vector<std::string>{"path \"q\": marker \"nothing\" names no marker element; not drawn"}));
}

TEST(Import, AMarkersContentIsCutToItsViewportUnlessItsOverflowShowsIt) {
    // Four markers of the same 4 x 4 viewport. The content of the first fits; in "out" and "shown"
    // it sticks out by 1 on the left; in "turned" it sticks out on the left and top.
    const std::string markers =
        "<defs><marker id='in' markerWidth='4' markerHeight='4'><rect width='4' height='4'/></marker>"
        "<marker id='out' markerWidth='4' markerHeight='4'><rect x='-1' width='4' height='4'/></marker>"
        "<marker id='shown' markerWidth='4' markerHeight='4' overflow='visible'><rect x='-1' width='4' height='4'/>"
        "</marker><marker id='turned' markerWidth='4' markerHeight='4' orient='auto'><rect x='-3' y='-3' width='6' height='6'/></marker></defs>";
    struct ClipCase {
        const char* marker;
        double left, top, right, bottom;  // of the anchors: the viewport is 12 units square at (20, 20)
    };
    // The last is turned with the path (45 degrees): the quarter of the
    // square inside the viewport, a square on its corner at the vertex.
    const double reach = 9 * std::sqrt(0.5);
    // The stroke width of 3 scales the viewport of 4 to 12. Content starting at -1 would begin at
    // 20 - 3 = 17: "out" is cut to 20 and "shown" keeps 17, and both end at 20 + 3 x 3 = 29. For
    // "turned" a 9 x 9 square is left, whose half diagonal is the reach.
    for (const ClipCase& c : {ClipCase{"in", 20, 20, 32, 32}, ClipCase{"out", 20, 20, 29, 32},
                              ClipCase{"shown", 17, 20, 29, 32}, ClipCase{"turned", 20 - reach, 20, 20 + reach, 20 + 2 * reach}}) {
        Imported imported = Import(markers + "<path d='M10 10 L20 20' fill='none' stroke-width='3' marker-end='url(#" +
                                   c.marker + ")'/>");
        ASSERT_TRUE(imported.ok) << imported.error;
        ASSERT_EQ(imported.document.paths.size(), 1u) << c.marker;
        // The bounds start inside out, so the first knot sets all four. Only the extent is
        // compared, which leaves open where the cut outline starts and how many knots it has.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const host::SubpathDescription& subpath : imported.document.paths[0].subpaths) {
            for (const host::KnotDescription& knot : subpath.knots) {
                left = std::min(left, knot.anchor.x);
                right = std::max(right, knot.anchor.x);
                top = std::min(top, knot.anchor.y);
                bottom = std::max(bottom, knot.anchor.y);
            }
        }
        EXPECT_NEAR(left, c.left, 1e-3) << c.marker;
        EXPECT_NEAR(top, c.top, 1e-3) << c.marker;
        EXPECT_NEAR(right, c.right, 1e-3) << c.marker;
        EXPECT_NEAR(bottom, c.bottom, 1e-3) << c.marker;
        // The message is built only if the check fails, so front() is not called on an empty list.
        EXPECT_TRUE(imported.warnings.empty()) << c.marker << ": " << imported.warnings.front();
    }
}

TEST(Import, EachFeatureNotCarriedOverIsOneWarningNamingItsPlaces) {
    Imported imported = Import(
        "<defs><style>@font-face { font-family: a } .a { fill: red }</style></defs>"
        "<text>a</text><text id='t'>b</text><text>c</text><text>d</text><text>e</text>"
        // Also drawn along as a stroke's pen path: its subpaths cannot
        // become the boundary of the even-odd area.
        "<path d='M0 0h2v2h-2z M1 1h2v2h-2z' fill-rule='evenodd' stroke='black'/>"
        "<rect width='1' height='1' fill-rule='evenodd'/>");  // a single subpath: nothing to say
    ASSERT_TRUE(imported.ok) << imported.error;
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(imported.warnings.size(), 4u);
    EXPECT_EQ(imported.warnings[0], "style sheet rules @font-face not carried over: style 1");
    // An element's own number still counts those with ids: the text "t" is the second, so the next
    // unnamed one is "text 3". The five places are shortened to three and a count.
    EXPECT_EQ(imported.warnings[1], "text elements not carried over: text 1, text \"t\", text 3 and 2 more");
    // The path's two squares overlap between (1, 1) and (2, 2), where even-odd and nonzero differ,
    // so the note also says which subpaths cross.
    EXPECT_EQ(imported.warnings[3],
              "fill-rule evenodd where subpaths cross (drawn as nonzero) not carried over: path 1 (subpaths 1 and 2)");
}

// Only the svg with a real rect() is named. A clip of auto cuts nothing, so the second one passes
// without a word.
TEST(Import, AViewportsRectClipIsNamedAsLeftOut) {
    Imported imported = Import(
        "<svg id='inner' width='50' height='50' clip='rect(0 10px 10px 0)'><rect width='40' height='40'/></svg>"
        "<svg width='50' height='50' clip='auto'><rect width='40' height='40'/></svg>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.warnings, (std::vector<std::string>{
                                     "clip (the rect() clip of a viewport; drawn unclipped) not carried over: svg \"inner\""}));
}

TEST(Import, AStyleSheetOfAnotherLanguageOrForOtherMediaIsNamedAndNotApplied) {
    Imported imported = Import("<style type='text/less'>rect { fill: none }</style>"
                               "<style media='print'>rect { fill: none }</style>"
                               "<style media='Print, SCREEN'>ellipse { fill: none }</style>"
                               "<style type='text/css' media=''>circle { fill: none }</style>"
                               "<rect id='r' width='1' height='1'/><circle r='1'/><ellipse rx='1' ry='1'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // The sheets that apply hide their targets: an empty media attribute excludes nothing, so the
    // circle goes, and one matching entry in the media list, in whatever case, is enough to hide
    // the ellipse. The rect stays because both sheets that would hide it are skipped.
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"r"}));
    EXPECT_EQ(imported.warnings,
              (std::vector<std::string>{"style sheets of type text/less not carried over: style 1",
                                        "style sheets for media print not carried over: style 2"}));
}

TEST(Import, AVectorEffectOtherThanOnTheStrokeIsNamed) {
    Imported imported = Import("<rect id='a' width='1' height='1' vector-effect='non-scaling-size'/>"
                               "<rect width='1' height='1' style='vector-effect: non-scaling-stroke'/>"
                               "<rect width='1' height='1' vector-effect='none'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // The warning does not cost the element: all three rects are drawn.
    EXPECT_EQ(imported.document.paths.size(), 3u);
    EXPECT_EQ(imported.warnings, (std::vector<std::string>{
                                     "vector-effect non-scaling-size (drawn as none) not carried over: rect \"a\""}));
}

TEST(Import, PropertiesOfStyleAttributesThatAreNotTakenAreNamedOnceEach) {
    Imported imported = Import(
        "<rect width='1' height='1' style='foo: 1; fill: red; font-size: 3px; foo: 2'/>"
        "<rect id='r' width='1' height='1' style='foo: 1; bar-baz: 0'/>"
        "<rect width='1' height='1' style='color: red; -inkscape-stroke: none'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // A property is one warning however often it occurs, and a rect that sets foo twice is listed
    // once. Known properties such as font-size and color, and the one with the -inkscape- prefix,
    // are passed over silently.
    EXPECT_EQ(imported.warnings, (std::vector<std::string>{"style property foo not carried over: rect 1, rect \"r\"",
                                                           "style property bar-baz not carried over: rect \"r\""}));
}

TEST(Import, GeometryFromCssThatCannotBeTakenIsNamed) {
    Imported imported = Import(
        "<path id='d' style='d: url(#x)' d='M0 0H5V5Z'/>"
        "<g id='g' style='transform: rotate(10deg); transform-box: fill-box; transform-origin: center'>"
        "<rect width='5' height='5'/></g>"
        "<rect id='z' width='5' height='5' style='transform: scale(2); transform-origin: 1px 2px 3px'/>"
        "<rect id='b' width='5' height='5' style='transform: scale(2); transform-box: padding; transform-origin: 0 0'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // Every element is still drawn, each with the fallback its warning names.
    EXPECT_EQ(imported.document.paths.size(), 4u);
    // The warnings on single values come first, and the collected "not carried over" note stands
    // last, although the group is written before both rects.
    EXPECT_EQ(imported.warnings,
              (std::vector<std::string>{
                  "path \"d\": style property d: is not path(\"...\") or none; the attribute is used",
                  "rect \"z\": transform-origin 1px 2px 3px: a z offset other than 0 is not drawn; 0 0 is used",
                  "rect \"b\": transform-box padding is not view-box, fill-box or stroke-box; view-box is used",
                  "transform-box fill-box on other than shapes and paths (view-box used) not carried over: g \"g\""}));
}

TEST(Import, BadValuesAreWarningsWithTheirPlace) {
    Imported imported = Import(
        "<path id='p' d='M0 0 L10 10 L20'/><rect width='5' height='5' transform='rotate(1 2)'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(imported.warnings.size(), 2u);
    // Offsets count from 0 within the attribute. The text is 15 characters long, so 15 is its end,
    // where the y of the second L is missing. The line to (10, 10) before it is kept.
    EXPECT_EQ(imported.warnings[0],
              "path \"p\": attribute d, offset 15: expected a number, found the end (argument 2 of L); drawn up to "
              "there");
    // Offset 10 is the closing bracket, where it is clear that rotate has two arguments; it takes
    // one or three.
    EXPECT_NE(imported.warnings[1].find("rect 1: attribute transform, offset 10: rotate with 2 arguments"),
              std::string::npos)
        << imported.warnings[1];
    // The bad path is drawn up to its error and the rect is drawn too, so neither element is lost.
    EXPECT_EQ(imported.document.paths.size(), 2u);
}

TEST(Import, AnElementOverAPathsRecordsIsSplitBetweenSubpaths) {
    // 700 squares of 4 knots: 3500 records, two paths.
    std::string d;
    // The squares are laid out in rows of 90 so that they stay within the 100 x 100 drawing:
    // number 699 starts at (69, 7).
    for (int i = 0; i < 700; ++i) d += "M" + std::to_string(i % 90) + " " + std::to_string(i / 90) + "h1v1h-1z";
    Imported imported = Import("<path id='many' d='" + d + "'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // The split falls between subpaths, and each part's name says which one it is and of how many.
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"many (part 1 of 2)", "many (part 2 of 2)"}));
    EXPECT_EQ(imported.document.paths[0].subpaths.size() + imported.document.paths[1].subpaths.size(), 700u);
    // A subpath takes one record for itself and one per knot, 5 for a square. A 505th square would
    // make 2525 records; the other 196 go into the second part.
    EXPECT_EQ(imported.document.paths[0].subpaths.size(), 504u);  // 504 x 5 = 2520 records
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_NE(imported.warnings[0].find("many: split into 2 paths"), std::string::npos);
    host::Document built;
    std::string error;
    // The parts must also pass the host's own build, not just have the right counts.
    EXPECT_TRUE(host::BuildDocument(imported.document, &built, &error)) << error;
}

TEST(Import, WhatNoDocumentCanHoldIsRefusedWithItsReason) {
    struct RefusedCase {
        std::string text;  // a whole file
        std::string reason;
    };
    // The tag is left open so that each case can add its own attributes and ending. These texts
    // are whole files, so they do not go through Import.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const RefusedCase cases[] = {
        {"not xml", "not well-formed XML"},
        {"<svg width='10' height='10'><g></svg>", "not well-formed XML"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {svg + "/>", "gives no size"},
        {svg + "width='40000' height='10'/>", "a document is at most 32767 pixels each way"},
        {svg + "width='10' height='10'><rect x='2000' width='1' height='1'/></svg>",
         "rect 1: the point (2000, 0) lies outside what the document can hold"},
        {svg + "width='30000' height='10'><rect x='45000' width='1' height='1'/></svg>",
         "rect 1: the point (45000, 0) lies outside what the export can place"},
    };
    for (const RefusedCase& c : cases) {
        host::svg::ImportResult result;
        std::string error;
        // The failure message shows at most 80 characters of the file, enough to tell the cases
        // apart.
        EXPECT_FALSE(host::svg::ImportSvg(c.text, {}, &result, &error)) << c.text.substr(0, 80);
        // Looks for the reason as a part of the error, so the wording around it may change. The
        // last two cases differ in the limit they hit: x = 2000 is too far out for a document 10
        // wide, while x = 45000 in one 30000 wide runs into the export's limit.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The anchors of all subpaths of all paths, in order, each subpath's
// knots after the first knot of each subpath but the first: the course
// the pieces run together.
std::vector<std::pair<double, double>> Course(const DocumentDescription& document) {
    // Collects the course over all paths, since the pieces of one long subpath may lie in more
    // than one of them.
    std::vector<std::pair<double, double>> course;
    for (const host::PathDescription& path : document.paths) {
        for (const host::SubpathDescription& subpath : path.subpaths) {
            for (std::size_t k = 0; k < subpath.knots.size(); ++k) {
                std::pair<double, double> point{subpath.knots[k].anchor.x, subpath.knots[k].anchor.y};
                if (k == 0 && !course.empty()) {
                    // The first knot of each later piece must equal the last point so far and is
                    // then skipped, so that a shared knot counts once. EXPECT is used because
                    // ASSERT cannot return from a function that gives back a value.
                    EXPECT_EQ(course.back(), point) << "a piece starts where the one before ends";
                    continue;
                }
                course.push_back(point);
            }
        }
    }
    return course;
}

TEST(Import, ASubpathOverAPathsKnotsIsSplitIntoPiecesMeetingEndToEnd) {
    // The closed case matters because its pieces are open: the closing line has to become a real
    // knot back at the start, or the outline would be left with a gap.
    for (bool closed : {false, true}) {
        std::string d = "M0 0";
        std::vector<std::pair<double, double>> expected{{0, 0}};
        // The start and 6000 lines make 6001 knots. The same numbers go into the path text and
        // into the expected course.
        for (int i = 1; i <= 6000; ++i) {
            double x = i % 90, y = (i / 90) % 90;
            d += " L" + std::to_string(i % 90) + " " + std::to_string((i / 90) % 90);
            expected.emplace_back(x, y);
        }
        if (closed) {
            d += "z";
            // Closing adds the start point again at the end of the course, which makes it 6002
            // points.
            expected.emplace_back(0, 0);
        }
        Imported imported = Import("<path id='long' d='" + d + "'/>");
        ASSERT_TRUE(imported.ok) << imported.error;
        EXPECT_EQ(Course(imported.document), expected);
        std::size_t pieces = 0;
        for (const host::PathDescription& path : imported.document.paths) {
            for (const host::SubpathDescription& subpath : path.subpaths) {
                EXPECT_FALSE(subpath.closed);
                // 2519 knots and the subpath's own record make 2520, the same number of records
                // that filled a path in the test above.
                EXPECT_LE(subpath.knots.size(), 2519u);
                // The outer sides of a piece's end knots have no curve to belong to, so they must
                // carry no handles.
                EXPECT_FALSE(subpath.knots.front().in.has_value() || subpath.knots.back().out.has_value());
                ++pieces;
            }
        }
        // Each cut repeats one knot, so 6001 knots give 6003 in the pieces: 2519, 2519 and 965.
        // The closed subpath has one more in the last piece.
        EXPECT_EQ(pieces, 3u);  // 6001 or 6002 knots: 2519 + 2519 + the rest, two shared
        ASSERT_FALSE(imported.warnings.empty());
        // rfind from position 0 gives 0 only if the warning starts with this text. The closed
        // subpath is also reported with 6001 knots, since the added closing knot is not one of its
        // own.
        EXPECT_EQ(imported.warnings[0].rfind(std::string("long: ") + (closed ? "a closed" : "an open") +
                                                 " subpath of 6001" +
                                                 " knots split into 3 open subpaths meeting end to end",
                                             0),
                  0u)
            << imported.warnings[0];
        host::Document built;
        std::string error;
        EXPECT_TRUE(host::BuildDocument(imported.document, &built, &error)) << error;
    }
}

TEST(Import, ADrawingSizedByAHugeViewBoxAloneIsScaledToFit) {
    Imported imported = Import("<rect x='50000' y='10000' width='50000' height='10000'/>", "viewBox='0 0 100000 20000'");
    ASSERT_TRUE(imported.ok) << imported.error;
    // The width decides the scale: 32767 / 100000 = 0.32767, and the height follows as 20000 x
    // 0.32767 = 6553.4.
    EXPECT_EQ(imported.document.columns, 32767);
    EXPECT_EQ(imported.document.rows, 6554);  // 6553.4 rounded up
    const host::SubpathDescription& rect = imported.document.paths.at(0).subpaths.at(0);
    // The left edge at 50000 is half the view box's width, so it falls on 16383.5.
    EXPECT_DOUBLE_EQ(rect.knots.at(0).anchor.x, 32767.0 / 2);
    // The rect's bottom edge is the view box's, at 6553.4 and not at 6554: rounding up the rows
    // adds room below but does not stretch the drawing.
    EXPECT_DOUBLE_EQ(rect.knots.at(2).anchor.y, 32767.0 / 5);
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_EQ(imported.warnings[0],
              "svg: the view box is 100000 x 20000 with no width or height of its own; drawn at 32767 x 6553.4 "
              "pixels, the largest the document and the export hold");
}

// The way is start, a, b and back to a. The inner use is refused because a is already being drawn.
// Without that check the import would go round without end.
TEST(Import, UsesThatLeadBackToThemselvesDrawNothing) {
    Imported imported = Import(
        "<defs><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/><rect width='1' height='1'/></g></defs>"
        "<use id='start' href='#a'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    // Only the use that closes the circle is dropped; what stands beside it in b is still drawn.
    EXPECT_EQ(imported.document.paths.size(), 1u);  // b's rect, once
    ASSERT_FALSE(imported.warnings.empty());
    EXPECT_NE(imported.warnings[0].find("which leads back to this use"), std::string::npos) << imported.warnings[0];
}

TEST(Import, DrawingsAreToldFromDocumentsByTheirFirstCharacter) {
    // A byte order mark and blanks before the first real character are skipped, and then an
    // opening angle bracket decides.
    EXPECT_TRUE(host::svg::LooksLikeSvg("\xEF\xBB\xBF  <?xml version='1.0'?><svg/>"));
    EXPECT_TRUE(host::svg::LooksLikeSvg("\n<svg/>"));
    // A document's JSON may open with a brace or a comment, and neither may be taken for a
    // drawing.
    EXPECT_FALSE(host::svg::LooksLikeSvg("{\"name\": \"x\"}"));
    EXPECT_FALSE(host::svg::LooksLikeSvg("// a comment\n{}"));
    EXPECT_FALSE(host::svg::LooksLikeSvg(""));
}

}  // namespace
