// Clipping: the boolean operations on areas (their areas against a
// flattened oracle, their corners, curves kept as curves), centre lines
// cut at a clip's edge, and what the importer makes of clipPath, mask and
// nested viewports where the renderer of the picture tests does otherwise
// or where the exact numbers matter. Not tested here: pictures
// (drawing_render_test does those).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/svg/clip_area.h"
#include "host/svg/import.h"
#include "host/svg/path_data.h"

namespace {

using namespace host::svg;

Outline Polygon(const std::vector<Point>& points) {
    OutlineBuilder builder;
    builder.MoveTo(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
    builder.Close();
    return builder.Take();
}

Outline Square(double x, double y, double size, bool clockwise = true) {
    if (clockwise) return Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    return Polygon({{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}});
}

// A circle of four cubic quarters.
Outline Circle(double cx, double cy, double r) {
    const double k = 0.5522847498307936 * r;  // 4/3 (sqrt 2 - 1) of the radius
    OutlineBuilder builder;
    builder.MoveTo({cx + r, cy});
    builder.CubicTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    builder.CubicTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    builder.CubicTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    builder.CubicTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    builder.Close();
    return builder.Take();
}

Point At(const Point& p0, const Segment& s, double t) {
    if (s.straight) return {p0.x + (s.end.x - p0.x) * t, p0.y + (s.end.y - p0.y) * t};
    double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * s.control1.x + 3 * u * t * t * s.control2.x + t * t * t * s.end.x,
            u * u * u * p0.y + 3 * u * u * t * s.control1.y + 3 * u * t * t * s.control2.y + t * t * t * s.end.y};
}

// The area the outline paints under the nonzero rule, from its subpaths
// flattened into polygons: the sum of their signed areas is it only when
// the directions are as an area outline has them, which is what is tested.
double PaintedArea(const Outline& outline) {
    double total = 0;
    for (const Subpath& subpath : outline) {
        std::vector<Point> points{subpath.start};
        Point from = subpath.start;
        for (const Segment& segment : subpath.segments) {
            for (int i = 1; i <= 400; ++i) points.push_back(At(from, segment, i / 400.0));
            from = segment.end;
        }
        double twice = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        total += twice / 2;
    }
    return std::fabs(total);
}

TEST(ClipArea, IntersectionsOfPolygonsHaveTheirExactAreas) {
    struct Case {
        const char* what;
        Outline a, b;
        double area;
    };
    const Case cases[] = {
        {"overlapping squares", Square(0, 0, 10), Square(5, 5, 10), 25},
        {"the same square twice", Square(0, 0, 10), Square(0, 0, 10), 100},
        {"a half sharing three edges", Square(0, 0, 10), Polygon({{0, 0}, {5, 0}, {5, 10}, {0, 10}}), 50},
        {"squares turned either way", Square(0, 0, 10, false), Square(5, 0, 10, true), 50},
        {"a square in a diamond, corners on its edges", Square(0, 0, 10),
         Polygon({{5, -5}, {15, 5}, {5, 15}, {-5, 5}}), 100},
        {"apart", Square(0, 0, 10), Square(20, 0, 10), 0},
        {"touching at an edge", Square(0, 0, 10), Square(10, 0, 10), 0},
    };
    for (const Case& c : cases) {
        Outline result;
        ASSERT_TRUE(IntersectAreas(AreaOf(c.a, false), AreaOf(c.b, false), &result)) << c.what;
        EXPECT_NEAR(PaintedArea(result), c.area, 1e-3) << c.what;
    }
}

// Outlines as strokes and path data leave them: edges that go out and come
// back along themselves, or go over an edge again. The intersection graph
// errs on every one of them, however far the clip is moved.
TEST(ClipArea, EdgesThatRunAlongOneAnotherAreClippedExactly) {
    struct Case {
        const char* what;
        Outline a, b;
        double area;
    };
    const Outline frame = Polygon({{0, 0}, {10, 0}, {10, 12}, {0, 12}});
    const Case cases[] = {
        {"a hair out of the top and back, half in the clip",
         Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 14}, {5, 10}, {0, 10}}), frame, 100},
        {"the same hair drawn twice, as a stroke's join draws it",
         Polygon({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 14}, {6, 10}, {5, 14}, {6, 10}, {0, 10}}), frame, 100},
        {"a spike with a body, going over its edges twice",
         Polygon({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 14}, {4, 10}, {6, 10}, {5, 14}, {4, 10}, {0, 10}}), frame,
         100 + 4 - 1},  // the triangle, less its tip above the clip
    };
    for (const Case& c : cases) {
        Outline result;
        ASSERT_TRUE(IntersectAreas(AreaOf(c.a, false), AreaOf(c.b, false), &result)) << c.what;
        EXPECT_NEAR(PaintedArea(result), c.area, 1e-3) << c.what;
        std::optional<Bounds> bounds = BoundsOf(result);
        ASSERT_TRUE(bounds) << c.what;
        EXPECT_LE(bounds->bottom, 12 + 1e-3) << c.what;
    }
}

// Edges of the two areas that run side by side closer than the pieces
// tell apart, without lying on one another: the triangle's right edge runs
// g beside the square's left edge, past its corner and back along itself,
// and the square has a hair out of its top, on which the intersection
// graph errs wherever the triangle is moved.
TEST(ClipArea, EdgesCloserThanThePiecesTellApartAreUnitedAsWell) {
    const Outline square = Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 14}, {5, 10}, {0, 10}});
    for (double g : {7e-6, 1.4e-5}) {
        const Outline triangle = Polygon({{-g, 10}, {-5, 5}, {-g, 2}, {-g, 12}});
        Outline result;
        ASSERT_TRUE(UniteAreas(AreaOf(square, false), AreaOf(triangle, false), &result)) << g;
        EXPECT_NEAR(PaintedArea(result), 100 + 20, 0.01) << g;
    }
}

// Cells that share their sides exactly, as tracing programs write them,
// each a subpath: their area is the square they tile, with no sliver where
// two cells meet (the intersection graph, and cells united one at a time
// through it, leave strips as wide as it was nudged).
TEST(ClipArea, CellsThatShareTheirSidesFillTheSquareTheyTile) {
    const Point top{10, 0}, right{20, 10}, bottom{10, 20}, left{0, 10};
    for (Point middle : {Point{12.3, 8.7}, Point{10, 10}, Point{7.9, 11.6}}) {
        Outline cells;
        for (const Outline& cell : {Polygon({{0, 0}, top, middle, left}), Polygon({top, {20, 0}, right, middle}),
                                    Polygon({middle, right, {20, 20}, bottom}), Polygon({left, middle, bottom, {0, 20}})}) {
            cells.insert(cells.end(), cell.begin(), cell.end());
        }
        Outline area = AreaOf(cells, false);
        EXPECT_EQ(area.size(), 1u) << middle.x << ", " << middle.y;
        EXPECT_NEAR(PaintedArea(area), 400, 1e-6) << middle.x << ", " << middle.y;
    }
}

TEST(ClipArea, ACurvedClipKeepsItsCurves) {
    Outline result;
    ASSERT_TRUE(IntersectAreas(Square(0, -20, 20), AreaOf(Circle(0, 0, 10), false), &result));
    ASSERT_EQ(result.size(), 1u);
    // The quarter disc: a quarter of the four cubics' area, and its round
    // side made of cubics whose points lie on the cubic circle.
    EXPECT_NEAR(PaintedArea(result), PaintedArea(Circle(0, 0, 10)) / 4, 1e-3);
    int curved = 0;
    Point from = result[0].start;
    for (const Segment& segment : result[0].segments) {
        if (!segment.straight) {
            ++curved;
            Point middle = At(from, segment, 0.5);
            EXPECT_NEAR(std::hypot(middle.x, middle.y), 10, 0.01);
        }
        from = segment.end;
    }
    EXPECT_GE(curved, 1);
    EXPECT_LE(result[0].segments.size(), 4u);
}

// What the outline fills under a rule, counted on a grid of 400 x 400
// points over its box, from the winding numbers of its flattened subpaths.
double GridArea(const Outline& outline, bool evenOdd, const Bounds& box) {
    std::vector<std::vector<Point>> polygons;
    for (const Subpath& subpath : outline) {
        std::vector<Point> points{subpath.start};
        Point from = subpath.start;
        for (const Segment& segment : subpath.segments) {
            int steps = segment.straight ? 1 : 100;
            for (int i = 1; i <= steps; ++i) points.push_back(At(from, segment, static_cast<double>(i) / steps));
            from = segment.end;
        }
        polygons.push_back(std::move(points));
    }
    constexpr int N = 400;
    double w = (box.right - box.left) / N, h = (box.bottom - box.top) / N;
    int inside = 0;
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            Point p{box.left + (i + 0.5) * w, box.top + (j + 0.5) * h};
            int winding = 0;
            for (const std::vector<Point>& polygon : polygons) {
                for (std::size_t k = 0; k < polygon.size(); ++k) {
                    Point a = polygon[k], b = polygon[(k + 1) % polygon.size()];
                    double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
                    if (a.y <= p.y && b.y > p.y && cross > 0) ++winding;
                    if (a.y > p.y && b.y <= p.y && cross < 0) --winding;
                }
            }
            inside += evenOdd ? winding % 2 != 0 : winding != 0;
        }
    }
    return inside * w * h;
}

TEST(ClipArea, ASubpathThatCrossesItselfFillsByItsRule) {
    // A five-pointed star drawn in one stroke: nonzero fills its middle,
    // even-odd leaves it open.
    Outline star = Polygon({{50, 0}, {79.4, 90.5}, {2.4, 34.5}, {97.6, 34.5}, {20.6, 90.5}});
    Bounds box{0, 0, 100, 100};
    for (bool evenOdd : {false, true}) {
        Outline area = AreaOf(star, evenOdd);
        double expected = GridArea(star, evenOdd, box);
        EXPECT_NEAR(PaintedArea(area), expected, expected * 0.01) << (evenOdd ? "even-odd" : "nonzero");
        // And it is an area outline: the grid sees the same in it by both rules.
        EXPECT_NEAR(GridArea(area, true, box), GridArea(area, false, box), 1e-9) << (evenOdd ? "even-odd" : "nonzero");
    }
}

TEST(ClipArea, TheAreaOfAnOutlineFollowsItsFillRule) {
    // Two squares one inside the other, turned the same way: nonzero fills
    // the inner one, even-odd leaves it a hole. Two that cross: nonzero is
    // their union, even-odd leaves out where they overlap.
    Outline nested = Square(0, 0, 10);
    Outline inner = Square(3, 3, 4);
    nested.push_back(inner[0]);
    Outline crossing = Square(0, 0, 10);
    crossing.push_back(Square(5, 5, 10)[0]);
    struct Case {
        const char* what;
        const Outline& outline;
        bool evenOdd;
        double area;
        std::size_t subpaths;
    };
    const Case cases[] = {
        {"nested, nonzero", nested, false, 100, 1},
        {"nested, even-odd", nested, true, 84, 2},
        {"crossing, nonzero", crossing, false, 175, 1},
        {"crossing, even-odd", crossing, true, 150, 2},
    };
    for (const Case& c : cases) {
        Outline area = AreaOf(c.outline, c.evenOdd);
        EXPECT_NEAR(PaintedArea(area), c.area, 1e-3) << c.what;
        EXPECT_EQ(area.size(), c.subpaths) << c.what;
    }
}

TEST(ClipArea, LinesAreCutWhereTheyLeaveTheArea) {
    Outline area = Square(0, 0, 10);
    struct Case {
        const char* what;
        Outline lines;
        std::vector<std::pair<Point, Point>> pieces;  // start and end of each
    };
    OutlineBuilder across;
    across.MoveTo({-5, 5});
    across.LineTo({15, 5});
    OutlineBuilder inside;
    inside.MoveTo({2, 2});
    inside.LineTo({8, 8});
    OutlineBuilder outside;
    outside.MoveTo({-5, -5});
    outside.LineTo({-5, 15});
    const Case cases[] = {
        {"a line across", across.Take(), {{{0, 5}, {10, 5}}}},
        {"a line inside", inside.Take(), {{{2, 2}, {8, 8}}}},
        {"a line outside", outside.Take(), {}},
        // A closed square half out: the half inside, open, its one piece
        // going round the start.
        {"a closed square", Square(5, 2, 6), {{{10, 8}, {10, 2}}}},
    };
    for (const Case& c : cases) {
        Outline result;
        ASSERT_TRUE(CutLines(c.lines, area, &result)) << c.what;
        ASSERT_EQ(result.size(), c.pieces.size()) << c.what;
        for (std::size_t i = 0; i < result.size(); ++i) {
            EXPECT_FALSE(result[i].closed) << c.what;
            EXPECT_NEAR(result[i].start.x, c.pieces[i].first.x, 1e-9) << c.what;
            EXPECT_NEAR(result[i].start.y, c.pieces[i].first.y, 1e-9) << c.what;
            EXPECT_NEAR(result[i].segments.back().end.x, c.pieces[i].second.x, 1e-9) << c.what;
            EXPECT_NEAR(result[i].segments.back().end.y, c.pieces[i].second.y, 1e-9) << c.what;
        }
    }
}

// Frames as path data and transforms leave them: a relative h-480 after
// h480 comes back 5e-14 from where it started, and a scale moves corners
// that should share a side apart in their last digits.
TEST(ClipArea, RectanglesAreTakenForRectanglesUpToTheirRounding) {
    struct Case {
        const char* what;
        const char* d;
        Matrix matrix;
        std::optional<Bounds> rectangle;
    };
    const Matrix scaled{1.06667, 0, 0, 1.06667, -57.9, -34.1};
    const Case cases[] = {
        {"exact", "M0 0H10V5H0Z", {}, Bounds{0, 0, 10, 5}},
        {"relative sides", "M54.3 32h480v480h-480z", {}, Bounds{54.3, 32, 534.3, 512}},
        {"relative sides, scaled", "M54.3 32h480v480h-480z", scaled,
         Bounds{54.3 * 1.06667 - 57.9, 32 * 1.06667 - 34.1, 534.3 * 1.06667 - 57.9, 512 * 1.06667 - 34.1}},
        {"closed by its own fourth side", "M0 0h10v5h-10v-5z", {}, Bounds{0, 0, 10, 5}},
        {"a corner off by a millionth of its size", "M0 0H10V5H0.00001Z", {}, std::nullopt},
        {"a side across", "M0 0H10L9 5H0Z", {}, std::nullopt},
        {"two subpaths", "M0 0H10V5H0ZM20 0H30V5H20Z", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Outline outline;
        PathDataError error;
        ASSERT_TRUE(ParsePathData(c.d, 0.001, 100, &outline, &error)) << c.what;
        TransformOutline(c.matrix, &outline);
        std::optional<Bounds> got = RectangleOf(outline);
        ASSERT_EQ(got.has_value(), c.rectangle.has_value()) << c.what;
        if (!got) continue;
        EXPECT_NEAR(got->left, c.rectangle->left, 1e-9) << c.what;
        EXPECT_NEAR(got->top, c.rectangle->top, 1e-9) << c.what;
        EXPECT_NEAR(got->right, c.rectangle->right, 1e-9) << c.what;
        EXPECT_NEAR(got->bottom, c.rectangle->bottom, 1e-9) << c.what;
    }
}

// The imported document of a drawing 100 pixels square.
struct Imported {
    host::DocumentDescription document;
    std::vector<std::string> warnings;
};

Imported Import(const std::string& body, StrokeMode strokes = StrokeMode::Centre) {
    host::svg::ImportOptions options;
    options.name = "clip.svg";
    options.strokes = strokes;
    options.resolution = 96;
    host::svg::ImportResult result;
    std::string error;
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "width='100' height='100'>" + body + "</svg>";
    EXPECT_TRUE(host::svg::ImportSvg(text, options, &result, &error)) << error;
    return {std::move(result.document), std::move(result.warnings)};
}

// The bounds of the anchors of all paths.
Bounds AnchorBounds(const host::DocumentDescription& document) {
    Bounds b{1e9, 1e9, -1e9, -1e9};
    for (const host::PathDescription& path : document.paths) {
      for (const host::SubpathDescription& subpath : path.subpaths) {
        for (const host::KnotDescription& knot : subpath.knots) {
            b.left = std::min(b.left, knot.anchor.x);
            b.right = std::max(b.right, knot.anchor.x);
            b.top = std::min(b.top, knot.anchor.y);
            b.bottom = std::max(b.bottom, knot.anchor.y);
        }
      }
    }
    return b;
}

TEST(ClipImport, EachClipCutsItsElementToTheRectangleItLeaves) {
    struct Case {
        const char* what;
        const char* body;
        Bounds bounds;  // of what is drawn
        StrokeMode strokes = StrokeMode::Centre;
    };
    const Case cases[] = {
        {"a clip on the clipPath itself",
         "<clipPath id='left'><rect width='30' height='100'/></clipPath>"
         "<clipPath id='c' clip-path='url(#left)'><rect x='10' y='10' width='50' height='50'/></clipPath>"
         "<rect width='100' height='100' clip-path='url(#c)'/>",
         {10, 10, 30, 60}},
        {"a clip on a shape in the clipPath",
         "<clipPath id='top'><rect width='100' height='20'/></clipPath>"
         "<clipPath id='c'><rect x='10' y='10' width='50' height='50' clip-path='url(#top)'/></clipPath>"
         "<rect width='100' height='100' clip-path='url(#c)'/>",
         {10, 10, 60, 20}},
        {"a symbol clips to its viewport",
         "<symbol id='s' viewBox='0 0 10 10'><rect x='-5' y='-5' width='20' height='20'/></symbol>"
         "<use xlink:href='#s' x='10' y='20' width='30' height='30'/>",
         {10, 20, 40, 50}},
        {"a symbol with overflow visible does not",
         "<symbol id='s' viewBox='0 0 10 10' overflow='visible'><rect x='-1' y='-1' width='12' height='12'/></symbol>"
         "<use xlink:href='#s' x='10' y='20' width='30' height='30'/>",
         {7, 17, 43, 53}},
        {"a symbol's own clip-path, in the space of the use moved by its x and y",
         "<clipPath id='c'><rect width='25' height='100'/></clipPath>"
         "<symbol id='s' viewBox='0 0 10 10' clip-path='url(#c)'><rect width='10' height='10'/></symbol>"
         "<use xlink:href='#s' x='10' y='20' width='30' height='30'/>",
         {10, 20, 35, 50}},
        {"a CSS shape in the element's box, placed from its far sides",
         "<rect x='10' y='10' width='40' height='40' style='clip-path: circle(5px at right 10px bottom 10px)'/>",
         {35, 35, 45, 45}},
        {"a CSS shape in the viewport, its percentages of the viewport's size",
         "<rect x='50' width='50' height='100' style='clip-path: inset(10% 20% 30% 40%) view-box'/>",
         {50, 10, 80, 70}},
        {"an inset of the element's box by default",
         "<rect x='50' width='50' height='100' clip-path='inset(10% 20% 30% 40%)'/>", {70, 10, 90, 70}},
        {"a pen path's stroke box: its bounding box grown by half the stroke's width",
         "<rect x='20' y='20' width='40' height='40' fill='none' stroke='black' stroke-width='10' "
         "style='clip-path: inset(0 0 0 10px) stroke-box'/>",
         {25, 20, 60, 60}},
        {"a stroke's outline cut to the stroke's box",
         "<rect x='20' y='20' width='40' height='40' fill='none' stroke='black' stroke-width='10' "
         "style='clip-path: inset(0 0 0 10px) stroke-box'/>",
         {25, 15, 65, 65}, StrokeMode::Outlined},
        {"a stroke's outline cut to the bounding box, which leaves out the stroke",
         "<rect x='20' y='20' width='40' height='40' fill='none' stroke='black' stroke-width='10' "
         "style='clip-path: inset(0 0 0 10px)'/>",
         {30, 20, 60, 60}, StrokeMode::Outlined},
        {"objectBoundingBox units in the bounding box without the stroke",
         "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='1' height='0.5'/></clipPath>"
         "<rect x='20' y='20' width='40' height='40' fill='none' stroke='black' stroke-width='10' clip-path='url(#c)'/>",
         {20, 20, 60, 40}, StrokeMode::Outlined},
        {"a clip in the box of a group",
         "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' height='0.5'/></clipPath>"
         "<g clip-path='url(#c)'><rect x='20' y='20' width='20' height='60'/><rect x='40' y='20' width='40' "
         "height='20'/></g>",
         {20, 20, 50, 50}},
        {"a child whose conditions fail adds nothing",
         "<clipPath id='c'><rect width='30' height='30'/>"
         "<rect x='50' width='50' height='100' systemLanguage='x-none'/></clipPath>"
         "<rect width='100' height='100' clip-path='url(#c)'/>",
         {0, 0, 30, 30}},
        {"a use in a clipPath, moved by its x and y",
         "<rect id='r' width='10' height='10' fill='none'/>"
         "<clipPath id='c'><use xlink:href='#r' x='30' y='40'/></clipPath>"
         "<rect width='100' height='100' clip-path='url(#c)'/>",
         {30, 40, 40, 50}},
    };
    for (const Case& c : cases) {
        Imported imported = Import(c.body, c.strokes);
        ASSERT_FALSE(imported.document.paths.empty()) << c.what;
        Bounds b = AnchorBounds(imported.document);
        EXPECT_NEAR(b.left, c.bounds.left, 1e-3) << c.what;
        EXPECT_NEAR(b.top, c.bounds.top, 1e-3) << c.what;
        EXPECT_NEAR(b.right, c.bounds.right, 1e-3) << c.what;
        EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-3) << c.what;
        // Nothing is said but the note that a pen path has no width.
        std::erase_if(imported.warnings, [](const std::string& w) { return w.starts_with("stroke widths, caps"); });
        EXPECT_TRUE(imported.warnings.empty()) << c.what << ": " << imported.warnings.front();
    }
}

TEST(ClipImport, StarsThatCrossTheClipsEdgeAreCutThere) {
    // A flag's row of stars over its frame, each drawn with relative steps
    // that do not quite come back to its start, so that its closing edge
    // crosses its first one: the graph leaves a seam inside the area there.
    Imported imported = Import(
        "<clipPath id='frame'><path d='M-85.3 0h682.6v512H-85.3z'/></clipPath>"
        "<g fill-rule='evenodd' clip-path='url(#frame)' transform='translate(80)scale(.9375)'>"
        "<path d='M439.9 481.5 412 461.2l-28.6 20.2 10.8-33.2-28.2-20.5h35l10.8-33.2 10.7 33.3h35l-28 20.7z"
        "m81.3 10.4-35-.1-10.7-33.3-10.8 33.2h-35l28.2 20.5-10.8 33.2 28.6-20.2 28 20.3-10.5-33z"
        "M365.6 384.7l28-20.7-35-.1-10.7-33.2-10.8 33.2-35-.1 28.2 20.5-10.8 33.3 28.6-20.3 28 20.4z"
        "m-64.3-64.5 28-20.6-35-.1-10.7-33.3-10.9 33.2h-34.9l28.2 20.5-10.8 33.2 28.6-20.2 27.9 20.3z"
        "m-63.7-63.6 28-20.7h-35L220 202.5l-10.8 33.2h-35l28.2 20.4-10.8 33.3 28.6-20.3 28 20.4-10.5-33z"
        "m-64.4-64.3 28-20.6-35-.1-10.7-33.3-10.9 33.2h-34.9L138 192l-10.8 33.2 28.6-20.2 27.9 20.3-10.4-33z"
        "m-63.6-63.9 27.9-20.7h-35L91.9 74.3 81 107.6H46L74.4 128l-10.9 33.2L92.1 141l27.8 20.4z"
        "m-64-64 27.9-20.7h-35L27.9 10.3 17 43.6h-35L10.4 64l-11 33.3L28.1 77l27.8 20.4z"
        "m-64-64L9.4-20.3h-35l-10.7-33.3L-47-20.4h-35L-53.7 0l-10.8 33.2L-35.9 13l27.8 20.4z'/></g>");
    for (const std::string& warning : imported.warnings) EXPECT_EQ(warning.find("clipping"), std::string::npos) << warning;
    ASSERT_EQ(imported.document.paths.size(), 1u);
    // The frame is 0.03125 to 639.96875 across and 0 to 480 down; the stars
    // reach 545 down and -60 across unclipped.
    Bounds b = AnchorBounds(imported.document);
    EXPECT_GE(b.left, 0.03125 - 1e-6);
    EXPECT_GE(b.top, -1e-6);
    EXPECT_LE(b.bottom, 480 + 1e-6);
    EXPECT_GT(b.bottom, 479);
}

TEST(ClipImport, WhatIsClippedAwayIsNoPathAndNoWarning) {
    Imported imported = Import(
        "<clipPath id='far'><rect x='200' y='200' width='5' height='5'/></clipPath>"
        "<clipPath id='empty'/>"
        "<rect id='a' width='50' height='50' clip-path='url(#far)'/>"
        "<circle id='b' cx='50' cy='50' r='10' clip-path='url(#empty)'/>"
        "<rect id='kept' width='10' height='10'/>");
    ASSERT_EQ(imported.document.paths.size(), 1u);
    EXPECT_EQ(imported.document.paths[0].name, "kept");
    EXPECT_TRUE(imported.warnings.empty());
}

TEST(ClipImport, AClippedCentreLineIsCutAtTheClipsEdge) {
    Imported imported = Import(
        "<clipPath id='c'><rect x='20' y='0' width='60' height='100'/></clipPath>"
        "<path id='line' d='M0 50H100' fill='none' stroke='black' clip-path='url(#c)'/>");
    ASSERT_EQ(imported.document.paths.size(), 1u);
    const host::SubpathDescription& line = imported.document.paths[0].subpaths.at(0);
    EXPECT_FALSE(line.closed);
    ASSERT_EQ(line.knots.size(), 2u);
    EXPECT_NEAR(line.knots[0].anchor.x, 20, 1e-9);
    EXPECT_NEAR(line.knots[1].anchor.x, 80, 1e-9);
}

TEST(ClipImport, WhatCannotClipIsNamed) {
    Imported imported = Import(
        "<clipPath id='words'><text x='0' y='10'>a</text></clipPath>"
        "<mask id='grey'><rect width='100' height='100' fill='#808080'/></mask>"
        "<mask id='faint' mask-type='alpha'><rect width='100' height='100' fill='#000000c0'/></mask>"
        "<rect id='t' width='10' height='10' clip-path='url(#words)'/>"
        "<rect id='m' width='10' height='10' mask='url(#grey)'/>"
        "<rect id='f' width='10' height='10' mask='url(#faint)'/>"
        "<rect id='x' width='10' height='10' clip-path='url(#nothing)'/>"
        "<rect id='s' width='10' height='10' clip-path='xywh(0 0 5px 5px)'/>"
        "<rect id='r' width='10' height='10' clip-path='circle(1px 2px)'/>"
        "<rect id='p' width='10' height='10' clip-path='circle(1px) ellipse()'/>"
        "<clipPath id='q' clip-path='xywh(0 0 5px 5px)'><rect id='inner' width='5' height='5' clip-path='circle(1px 2px)'/>"
        "</clipPath><rect id='u' width='10' height='10' clip-path='url(#q)'/>");
    std::string all;
    for (const std::string& warning : imported.warnings) all += warning + "\n";
    EXPECT_NE(all.find("text in clip paths and masks not carried over: text 1"), std::string::npos) << all;
    EXPECT_NE(all.find("mask not carried over: rect \"m\", rect \"f\""), std::string::npos) << all;
    EXPECT_NE(all.find("rect \"x\": clip-path url(#nothing) refers to no clipPath; ignored"), std::string::npos)
        << all;
    // The same within a clip, on the clipPath and on its child.
    EXPECT_NE(all.find("clip-path shapes (xywh()) not carried over: rect \"s\", clipPath \"q\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("rect \"r\": clip-path circle(1px 2px): a circle has one radius; ignored"), std::string::npos)
        << all;
    EXPECT_NE(all.find("rect \"p\": clip-path circle(1px) ellipse(): is not a shape and a box; ignored"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("rect \"inner\": clip-path circle(1px 2px): a circle has one radius; ignored"), std::string::npos)
        << all;
}

}  // namespace
