// Containment, direction and crossings of an element's subpaths, on their
// outlines as polygons: each cubic segment stood in for by the chords of
// its points at eighths of its parameter.
#include "host/svg/even_odd.h"

#include <algorithm>
#include <cmath>

namespace host::svg {

namespace {

// Chords per cubic segment: enough to tell inside from outside and
// crossing from not for all but curves that graze each other.
constexpr int CHORDS_PER_CUBIC = 8;

Point CubicAt(Point p0, const Segment& s, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * s.control1.x + c * s.control2.x + d * s.end.x,
            a * p0.y + b * s.control1.y + c * s.control2.y + d * s.end.y};
}

struct Polygon {
    std::vector<Point> points;  // closed: the last point joins the first
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double area = 0;            // signed, positive when it turns from x toward y
};

// Whether two points of a polygon are one: as far apart as the rounding of
// sums of relative coordinates leaves them, and no farther.
bool SamePoint(Point a, Point b) {
    double scale = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
    return std::fabs(a.x - b.x) <= 1e-12 * scale && std::fabs(a.y - b.y) <= 1e-12 * scale;
}

Polygon PolygonOf(const Subpath& subpath) {
    Polygon polygon;
    polygon.points.push_back(subpath.start);
    // A chord too short to have a direction would part two chords that
    // meet at one point, and rounding could then make them cross.
    auto add = [&polygon](Point p) {
        if (!SamePoint(p, polygon.points.back())) polygon.points.push_back(p);
    };
    Point from = subpath.start;
    for (const Segment& segment : subpath.segments) {
        if (segment.straight) {
            add(segment.end);
        } else {
            for (int i = 1; i <= CHORDS_PER_CUBIC; ++i) {
                add(CubicAt(from, segment, static_cast<double>(i) / CHORDS_PER_CUBIC));
            }
        }
        from = segment.end;
    }
    if (polygon.points.size() > 1 && SamePoint(polygon.points.back(), polygon.points.front())) {
        polygon.points.pop_back();
    }
    polygon.minX = polygon.maxX = subpath.start.x;
    polygon.minY = polygon.maxY = subpath.start.y;
    const std::size_t n = polygon.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point a = polygon.points[i], b = polygon.points[(i + 1) % n];
        polygon.minX = std::min(polygon.minX, a.x);
        polygon.maxX = std::max(polygon.maxX, a.x);
        polygon.minY = std::min(polygon.minY, a.y);
        polygon.maxY = std::max(polygon.maxY, a.y);
        polygon.area += (a.x * b.y - b.x * a.y) / 2;
    }
    return polygon;
}

bool BoxInside(const Polygon& inner, const Polygon& outer) {
    return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY &&
           inner.maxY <= outer.maxY;
}

// The winding number of the polygon around p; 0 also for a point on it.
int Winding(const Polygon& polygon, Point p) {
    int winding = 0;
    const std::size_t n = polygon.points.size();
    for (std::size_t i = 0; i < n; ++i) {
        Point a = polygon.points[i], b = polygon.points[(i + 1) % n];
        double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++winding;
        } else if (b.y <= p.y && side < 0) {
            --winding;
        }
    }
    return winding;
}

// Whether most of inner's first points lie inside outer: a subpath that
// does not cross outer lies wholly inside or outside it, though some of
// its points may touch it.
bool Contains(const Polygon& outer, const Polygon& inner) {
    if (!BoxInside(inner, outer)) return false;
    const std::size_t tried = std::min<std::size_t>(inner.points.size(), 5);
    std::size_t inside = 0;
    for (std::size_t i = 0; i < tried; ++i) inside += Winding(outer, inner.points[i]) != 0 ? 1 : 0;
    return 2 * inside > tried;
}

double Turn(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Whether the chords cross at a point inside both: touching ends and
// chords along one line do not count.
bool ChordsCross(Point a, Point b, Point c, Point d) {
    double abc = Turn(a, b, c), abd = Turn(a, b, d), cda = Turn(c, d, a), cdb = Turn(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

struct Chord {
    Point a, b;
    double minX, maxX, minY, maxY;
    std::size_t subpath;
    std::size_t index;  // in its polygon
};

// The crossings between chords: a sweep along x, each chord compared with
// those whose x extent it meets. Chords next to each other in one polygon
// share an end and are not compared.
std::vector<SubpathCrossing> Crossings(const std::vector<Polygon>& polygons, std::size_t limit) {
    std::vector<Chord> chords;
    for (std::size_t s = 0; s < polygons.size(); ++s) {
        const std::vector<Point>& points = polygons[s].points;
        const std::size_t n = points.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            Point a = points[i], b = points[(i + 1) % n];
            chords.push_back(Chord{a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                                   std::max(a.y, b.y), s, i});
        }
    }
    std::sort(chords.begin(), chords.end(), [](const Chord& l, const Chord& r) { return l.minX < r.minX; });
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::vector<const Chord*> active;
    for (const Chord& chord : chords) {
        std::erase_if(active, [&](const Chord* other) { return other->maxX < chord.minX; });
        for (const Chord* other : active) {
            if (other->maxY < chord.minY || other->minY > chord.maxY) continue;
            if (other->subpath == chord.subpath) {
                const std::size_t n = polygons[chord.subpath].points.size();
                std::size_t gap = chord.index > other->index ? chord.index - other->index : other->index - chord.index;
                if (gap <= 1 || gap == n - 1) continue;
            }
            if (!ChordsCross(chord.a, chord.b, other->a, other->b)) continue;
            std::pair<std::size_t, std::size_t> pair{std::min(chord.subpath, other->subpath),
                                                     std::max(chord.subpath, other->subpath)};
            if (std::find(found.begin(), found.end(), pair) == found.end()) found.push_back(pair);
        }
        active.push_back(&chord);
    }
    std::sort(found.begin(), found.end());
    std::vector<SubpathCrossing> crossings;
    for (std::size_t i = 0; i < found.size() && i < limit; ++i) {
        crossings.push_back(SubpathCrossing{found[i].first, found[i].second});
    }
    return crossings;
}

}  // namespace

Subpath Reversed(const Subpath& subpath) {
    Subpath reversed;
    reversed.closed = subpath.closed;
    reversed.start = subpath.start;
    const std::vector<Segment>& segments = subpath.segments;
    if (segments.empty()) return reversed;
    // The closing line, when the last segment does not end at the start,
    // becomes the first segment.
    Point last = segments.back().end;
    if (!(last == subpath.start)) reversed.segments.push_back(Segment{subpath.start, last, last, true});
    for (std::size_t i = segments.size(); i-- > 0;) {
        Point to = i == 0 ? subpath.start : segments[i - 1].end;
        const Segment& segment = segments[i];
        reversed.segments.push_back(Segment{segment.control2, segment.control1, to, segment.straight});
    }
    return reversed;
}

std::vector<SubpathCrossing> OrientForNonzero(Outline* outline, std::size_t limit) {
    std::vector<Polygon> polygons;
    polygons.reserve(outline->size());
    for (const Subpath& subpath : *outline) polygons.push_back(PolygonOf(subpath));
    const std::size_t n = polygons.size();
    // How many others contain each subpath.
    std::vector<std::size_t> depth(n, 0);
    if (n > 1) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (i != j && polygons[j].area != 0 && Contains(polygons[j], polygons[i])) ++depth[i];
            }
        }
    }
    // The way the first outermost subpath runs is the way of all those at
    // an even depth.
    double way = 0;
    for (std::size_t i = 0; i < n && way == 0; ++i) {
        if (depth[i] % 2 == 0 && polygons[i].area != 0) way = polygons[i].area > 0 ? 1 : -1;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (polygons[i].area == 0) continue;
        double wanted = depth[i] % 2 == 0 ? way : -way;
        if ((polygons[i].area > 0 ? 1 : -1) != wanted) (*outline)[i] = Reversed((*outline)[i]);
    }
    return Crossings(polygons, limit);
}

bool PaintsAsEvenOdd(const Outline& outline, const Outline& area) {
    // Points across, points down; off the grid's round numbers, where
    // edges along the axes lie.
    constexpr int GRID = 40;
    constexpr int MOST_DIFFERING = GRID * GRID / 50;
    std::vector<Polygon> given, candidate;
    for (const Subpath& subpath : outline) given.push_back(PolygonOf(subpath));
    for (const Subpath& subpath : area) candidate.push_back(PolygonOf(subpath));
    if (given.empty()) return candidate.empty();
    double minX = given[0].minX, maxX = given[0].maxX, minY = given[0].minY, maxY = given[0].maxY;
    for (const Polygon& polygon : given) {
        minX = std::min(minX, polygon.minX);
        maxX = std::max(maxX, polygon.maxX);
        minY = std::min(minY, polygon.minY);
        maxY = std::max(maxY, polygon.maxY);
    }
    auto winding = [](const std::vector<Polygon>& polygons, Point p) {
        int sum = 0;
        for (const Polygon& polygon : polygons) sum += Winding(polygon, p);
        return sum;
    };
    int differing = 0;
    for (int i = 0; i < GRID; ++i) {
        for (int j = 0; j < GRID; ++j) {
            Point p{minX + (maxX - minX) * (i + 0.5123) / GRID, minY + (maxY - minY) * (j + 0.4871) / GRID};
            differing += (winding(given, p) % 2 != 0) != (winding(candidate, p) != 0);
        }
    }
    return differing <= MOST_DIFFERING;
}

}  // namespace host::svg
