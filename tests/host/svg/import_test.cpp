// The importer as a whole on small drawings: which elements become paths
// and under which names, use and symbols, display and visibility, style
// attributes, the warnings (one per feature), and drawings too big for a
// document, split or refused. Not tested here: pictures (drawing_render_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/document.h"
#include "host/document_build.h"
#include "host/svg/import.h"

namespace {

using host::DocumentDescription;

struct Imported {
    bool ok = false;
    DocumentDescription document;
    std::vector<std::string> warnings;
    std::string error;
};

Imported Import(const std::string& body, const std::string& root = "width=\"100\" height=\"100\"") {
    Imported imported;
    host::svg::ImportOptions options;
    options.name = "test.svg";
    host::svg::ImportResult result;
    std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                       root + ">" + body + "</svg>";
    imported.ok = host::svg::ImportSvg(text, options, &result, &imported.error);
    imported.document = std::move(result.document);
    imported.warnings = std::move(result.warnings);
    return imported;
}

std::vector<std::string> Names(const DocumentDescription& document) {
    std::vector<std::string> names;
    for (const host::PathDescription& path : document.paths) names.push_back(path.name);
    return names;
}

host::PixelPoint FirstAnchor(const DocumentDescription& document, std::size_t path) {
    return document.paths.at(path).subpaths.at(0).knots.at(0).anchor;
}

TEST(Import, EachDrawnElementIsAPathNamedByItsIdOrItsElementAndIndex) {
    Imported imported = Import(
        "<path d='M0 0h5v5z'/><rect id='box' width='5' height='5'/><g><path d='M1 1h5v5z'/></g>"
        "<defs><path d='M0 0h1v1z'/></defs><path d='M2 2h5v5z'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"path 1", "box", "path 2", "path 4"}));
    EXPECT_EQ(imported.document.name, "test.svg");
    EXPECT_EQ(imported.document.rows, 100);
    EXPECT_EQ(imported.document.hResolution, 72);
    // The document passes the host's own checks.
    host::Document built;
    std::string error;
    EXPECT_TRUE(host::BuildDocument(imported.document, &built, &error)) << error;
    EXPECT_TRUE(imported.warnings.empty());
}

TEST(Import, LongIdsAreCutToWholeCharactersWithinAPathsName) {
    std::string id;
    for (int i = 0; i < 200; ++i) id += "\xC3\xA9";  // 400 bytes of two-byte characters
    Imported imported = Import("<rect id='" + id + "' width='5' height='5'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.document.paths.at(0).name, id.substr(0, 254));
}

TEST(Import, UsesAndSymbolsAreDrawnWhereTheUsePutsThem) {
    Imported imported = Import(
        "<defs><rect id='r' x='1' y='2' width='3' height='3'/></defs>"
        "<symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/></symbol>"
        "<use href='#r' x='10' y='20'/>"
        "<use xlink:href='#r' transform='scale(2)'/>"
        "<use href='#s' x='50' y='50' width='20' height='20'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(imported.document.paths.size(), 3u);
    EXPECT_EQ(FirstAnchor(imported.document, 0).x, 11);
    EXPECT_EQ(FirstAnchor(imported.document, 0).y, 22);
    EXPECT_EQ(FirstAnchor(imported.document, 1).x, 2);
    EXPECT_EQ(FirstAnchor(imported.document, 1).y, 4);
    // The symbol's view box of 10 is scaled onto 20 pixels at (50, 50).
    const host::SubpathDescription& square = imported.document.paths[2].subpaths.at(0);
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
    EXPECT_EQ(square.knots.at(0).anchor.x, 11);
    EXPECT_EQ(square.knots.at(0).anchor.y, 22);
    EXPECT_EQ(square.knots.at(2).anchor.x, 51);
    EXPECT_EQ(square.knots.at(2).anchor.y, 62);
}

TEST(Import, HiddenUndisplayedAndUnfilledElementsAreLeftOut) {
    Imported imported = Import(
        "<rect width='1' height='1' display='none'/>"
        "<g style='display:none'><rect width='1' height='1'/></g>"
        "<g visibility='hidden'><rect id='shown' width='1' height='1' visibility='visible'/>"
        "<rect width='1' height='1'/></g>"
        "<g fill='none'><rect width='1' height='1'/><rect id='filled' width='1' height='1' style='fill:red'/></g>"
        "<rect id='unfilled' width='1' height='1' style='fill: none' fill='red'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"shown", "filled"}));
}

TEST(Import, EachFeatureNotCarriedOverIsOneWarningNamingItsPlaces) {
    Imported imported = Import(
        "<defs><style>@font-face { font-family: a } .a { fill: red }</style></defs>"
        "<text>a</text><text id='t'>b</text><text>c</text><text>d</text><text>e</text>"
        "<rect width='1' height='1' fill-rule='evenodd'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(imported.warnings.size(), 3u);
    EXPECT_EQ(imported.warnings[0], "style sheet rules @font-face not carried over: style 1");
    EXPECT_EQ(imported.warnings[1], "text elements not carried over: text 1, text \"t\", text 3 and 2 more");
    EXPECT_EQ(imported.warnings[2], "fill-rule evenodd (drawn as nonzero) not carried over: rect 1");
}

TEST(Import, BadValuesAreWarningsWithTheirPlace) {
    Imported imported = Import(
        "<path id='p' d='M0 0 L10 10 L20'/><rect width='5' height='5' transform='rotate(1 2)'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    ASSERT_EQ(imported.warnings.size(), 2u);
    EXPECT_EQ(imported.warnings[0],
              "path \"p\": attribute d, offset 15: expected a number, found the end (argument 2 of L); drawn up to "
              "there");
    EXPECT_NE(imported.warnings[1].find("rect 1: attribute transform, offset 10: rotate with 2 arguments"),
              std::string::npos)
        << imported.warnings[1];
    EXPECT_EQ(imported.document.paths.size(), 2u);
}

TEST(Import, AnElementOverAPathsRecordsIsSplitBetweenSubpaths) {
    // 700 squares of 4 knots: 3500 records, two paths.
    std::string d;
    for (int i = 0; i < 700; ++i) d += "M" + std::to_string(i % 90) + " " + std::to_string(i / 90) + "h1v1h-1z";
    Imported imported = Import("<path id='many' d='" + d + "'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(Names(imported.document), (std::vector<std::string>{"many (part 1 of 2)", "many (part 2 of 2)"}));
    EXPECT_EQ(imported.document.paths[0].subpaths.size() + imported.document.paths[1].subpaths.size(), 700u);
    EXPECT_EQ(imported.document.paths[0].subpaths.size(), 504u);  // 504 x 5 = 2520 records
    ASSERT_EQ(imported.warnings.size(), 1u);
    EXPECT_NE(imported.warnings[0].find("many: split into 2 paths"), std::string::npos);
    host::Document built;
    std::string error;
    EXPECT_TRUE(host::BuildDocument(imported.document, &built, &error)) << error;
}

TEST(Import, WhatNoDocumentCanHoldIsRefusedWithItsReason) {
    std::string longSubpath = "M0 0";
    for (int i = 0; i < 2600; ++i) longSubpath += " L" + std::to_string(i % 50) + " " + std::to_string(i % 7);
    struct RefusedCase {
        std::string text;  // a whole file
        std::string reason;
    };
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const RefusedCase cases[] = {
        {"not xml", "not well-formed XML"},
        {"<svg width='10' height='10'><g></svg>", "not well-formed XML"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {svg + "/>", "gives no size"},
        {svg + "width='40000' height='10'/>", "a document is at most 32767 pixels each way"},
        {svg + "width='10' height='10'><path id='long' d='" + longSubpath + "'/></svg>",
         "long: a subpath of 2601 knots; a host path holds at most 2519"},
        {svg + "width='10' height='10'><rect x='2000' width='1' height='1'/></svg>",
         "rect 1: the point (2000, 0) lies outside what the document can hold"},
        {svg + "width='30000' height='10'><rect x='40000' width='1' height='1'/></svg>",
         "rect 1: the point (40000, 0) lies outside what the export can place"},
    };
    for (const RefusedCase& c : cases) {
        host::svg::ImportResult result;
        std::string error;
        EXPECT_FALSE(host::svg::ImportSvg(c.text, {}, &result, &error)) << c.text.substr(0, 80);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Import, UsesThatLeadBackToThemselvesDrawNothing) {
    Imported imported = Import(
        "<defs><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/><rect width='1' height='1'/></g></defs>"
        "<use id='start' href='#a'/>");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.document.paths.size(), 1u);  // b's rect, once
    ASSERT_FALSE(imported.warnings.empty());
    EXPECT_NE(imported.warnings[0].find("which leads back to this use"), std::string::npos) << imported.warnings[0];
}

TEST(Import, DrawingsAreToldFromDocumentsByTheirFirstCharacter) {
    EXPECT_TRUE(host::svg::LooksLikeSvg("\xEF\xBB\xBF  <?xml version='1.0'?><svg/>"));
    EXPECT_TRUE(host::svg::LooksLikeSvg("\n<svg/>"));
    EXPECT_FALSE(host::svg::LooksLikeSvg("{\"name\": \"x\"}"));
    EXPECT_FALSE(host::svg::LooksLikeSvg("// a comment\n{}"));
    EXPECT_FALSE(host::svg::LooksLikeSvg(""));
}

}  // namespace
