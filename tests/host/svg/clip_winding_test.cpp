// The winding index of the clipper against lib2geom's own winding numbers:
// points of a seeded random spread over outlines with the cases a ray
// count gets wrong (rays through corners, along level edges, past the tops
// and bottoms of curves, subpaths that cross, open subpaths), and rays laid
// exactly through corners. Not tested here: points on an edge, where the
// two may count either side.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include "host/svg/clip_winding.h"

namespace {

using Geom::Point;

Geom::Path Polygon(const std::vector<Point>& points, bool closed = true) {
    Geom::Path path(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) path.appendNew<Geom::LineSegment>(points[i]);
    path.close(closed);
    return path;
}

struct Fixture {
    const char* what;
    Geom::PathVector paths;
};

std::vector<Fixture> Fixtures() {
    std::vector<Fixture> fixtures;
    // Corners at the same heights, level edges, a notch whose bottom is a
    // corner and a spike whose top is one.
    fixtures.push_back({"a comb of level edges",
                        Geom::PathVector(Polygon({{0, 0}, {10, 0}, {10, 4}, {8, 4}, {8, 2}, {6, 2}, {6, 4}, {4, 4},
                                                  {3, 6}, {2, 4}, {0, 4}}))});
    // Two crossing subpaths turning opposite ways, and one inside both.
    {
        Geom::PathVector paths;
        paths.push_back(Polygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}}));
        paths.push_back(Polygon({{3, 3}, {3, 9}, {9, 9}, {9, 3}}));
        paths.push_back(Polygon({{4, 4}, {5, 4}, {5, 5}, {4, 5}}));
        fixtures.push_back({"crossing subpaths either way round", paths});
    }
    // Cubics whose heights turn inside them (a loop across itself, an S,
    // a bulge above its ends) and a quadratic.
    {
        Geom::Path path(Point(0, 0));
        path.appendNew<Geom::CubicBezier>(Point(12, 10), Point(-2, 10), Point(10, 0));
        path.appendNew<Geom::CubicBezier>(Point(14, -6), Point(6, 12), Point(20, 4));
        path.appendNew<Geom::QuadraticBezier>(Point(10, -10), Point(0, 0));
        path.close(true);
        fixtures.push_back({"a looped cubic, an S and a quadratic", Geom::PathVector(path)});
    }
    // An open subpath, which a fill closes, and a star that crosses
    // itself (winding 2 in its middle).
    {
        Geom::PathVector paths;
        paths.push_back(Polygon({{0, 0}, {10, 0}, {10, 10}}, false));
        paths.push_back(Polygon({{20, 0}, {26, 18}, {11, 7}, {29, 7}, {14, 18}}));
        fixtures.push_back({"an open subpath and a star", paths});
    }
    return fixtures;
}

double DistanceTo(const Geom::PathVector& paths, Point p) {
    double nearest = 1e300;
    for (const Geom::Path& path : paths) {
        Geom::Path closed = path;
        closed.close(true);
        double distance = 0;
        closed.nearestTime(p, &distance);
        nearest = std::min(nearest, distance);
    }
    return nearest;
}

TEST(ClipWinding, RandomPointsWindAsTheLibraryCounts) {
    for (const Fixture& fixture : Fixtures()) {
        Geom::PathVector closed = fixture.paths;
        for (Geom::Path& path : closed) path.close(true);
        const host::svg::WindingIndex index(fixture.paths);
        Geom::Rect box = *closed.boundsFast();
        std::mt19937 random(20261225);
        std::uniform_real_distribution<double> x(box.left() - 2, box.right() + 2), y(box.top() - 2, box.bottom() + 2);
        int compared = 0;
        for (int i = 0; i < 4000; ++i) {
            Point p(x(random), y(random));
            if (DistanceTo(closed, p) < 1e-9) continue;
            ++compared;
            ASSERT_EQ(index.Winding(p), closed.winding(p)) << fixture.what << " at " << p[0] << ", " << p[1];
        }
        EXPECT_GT(compared, 3900) << fixture.what;
    }
}

// Rays laid through corners and along level edges, where counting each
// piece's lower end and not its upper one decides.
TEST(ClipWinding, RaysThroughCornersCountEachCrossingOnce) {
    const Geom::PathVector comb = Fixtures()[0].paths;
    struct Case {
        Point p;
        int winding;
        const char* what;
    };
    const Case cases[] = {
        {{-1, 4}, 0, "along the level edges at 4, from outside"},
        {{3, 4}, 1, "level with the spike's base, inside it"},
        {{7, 4}, 0, "at the notch's mouth"},
        {{5, 2}, 1, "level with the notch's bottom, beside it"},
        {{9, 2}, 1, "level with the notch's bottom, past it"},
        {{1, 6}, 0, "through the spike's top corner"},
        {{3, 5}, 1, "inside the spike"},
        {{-1, 0}, 0, "along the bottom edge"},
    };
    const host::svg::WindingIndex index(comb);
    for (const Case& c : cases) EXPECT_EQ(index.Winding(c.p), c.winding) << c.what;
}

TEST(ClipWinding, NoPathsWindNowhere) {
    const host::svg::WindingIndex empty{Geom::PathVector()};
    EXPECT_EQ(empty.Winding(Point(0, 0)), 0);
    const host::svg::WindingIndex square(Geom::PathVector(Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})));
    EXPECT_EQ(square.Winding(Point(0.5, std::nan(""))), 0);
    EXPECT_EQ(square.Winding(Point(0.5, 0.5)), 1);
}

}  // namespace
