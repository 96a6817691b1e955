// Where markers stand: the vertices of open and closed subpaths, their
// slots and the angles there, segments of no length, and the orient
// attribute. Not tested here: the markers' content (import_test) and
// pictures (drawing_render_test draws markers.svg).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/svg/marker_places.h"
#include "host/svg/path_data.h"

namespace {

using host::svg::MarkerSlot;

std::string Places(const std::string& d) {
    host::svg::Outline outline;
    host::svg::PathDataError error;
    EXPECT_TRUE(host::svg::ParsePathData(d, 0.001, 1000, &outline, &error)) << d;
    std::string text;
    for (const host::svg::MarkerPlace& place : host::svg::MarkerPlaces(outline)) {
        char one[64];
        const char slot = place.slot == MarkerSlot::Start ? 'S' : place.slot == MarkerSlot::End ? 'E' : 'M';
        std::snprintf(one, sizeof one, "%s%c(%g,%g)%g", text.empty() ? "" : " ", slot, place.at.x, place.at.y,
                      place.angle + 0.0);
        text += one;
    }
    return text;
}

TEST(MarkerPlaces, VerticesTakeTheHalfTurnOfThePathThere) {
    struct PlaceCase {
        const char* d;
        const char* places;  // slot, point, angle in degrees
    };
    const PlaceCase cases[] = {
        {"M0 0 L10 0", "S(0,0)0 E(10,0)0"},
        {"M0 0 L10 0 L10 10", "S(0,0)0 M(10,0)45 E(10,10)90"},
        // Closed: the closing line arrives at the first vertex, which the
        // last vertex repeats.
        {"M0 0 L10 0 L10 10 z", "S(0,0)-67.5 M(10,0)45 M(10,10)157.5 E(0,0)-67.5"},
        // A curve leaves toward its first control and arrives from its second.
        {"M0 0 C0 10 10 10 10 0", "S(0,0)90 E(10,0)-90"},
        // Turning back: the half turn of 180 degrees either way.
        {"M0 0 L10 0 L0 0", "S(0,0)0 M(10,0)90 E(0,0)180"},
        // Two subpaths: one start, one end, the rest in the middle.
        {"M0 0 L10 0 M0 10 L0 20", "S(0,0)0 M(10,0)0 M(0,10)90 E(0,20)90"},
        // A segment of no length takes its neighbour's direction.
        {"M0 0 L0 0 L0 10", "S(0,0)90 M(0,0)90 E(0,10)90"},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(Places(c.d), c.places) << c.d;
}

TEST(MarkerPlaces, OrientIsAutoReversedAtTheStartOrAnAngle) {
    struct OrientCase {
        const char* text;
        bool ok;
        std::optional<double> angle;
        bool reverse;
    };
    const OrientCase cases[] = {
        {"auto", true, std::nullopt, false},  {"auto-start-reverse", true, std::nullopt, true},
        {"30", true, 30.0, false},             {"-45deg", true, -45.0, false},
        {"0.5turn", true, 180.0, false},       {"100grad", true, 90.0, false},
        {"sideways", false, std::nullopt, false}, {"30px", false, std::nullopt, false},
    };
    for (const OrientCase& c : cases) {
        std::optional<double> angle = 99.0;
        bool reverse = false;
        EXPECT_EQ(host::svg::ParseMarkerOrient(c.text, &angle, &reverse), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(angle.has_value(), c.angle.has_value()) << c.text;
        if (angle && c.angle) {
            EXPECT_NEAR(*angle, *c.angle, 1e-12) << c.text;
        }
        EXPECT_EQ(reverse, c.reverse) << c.text;
    }
    std::optional<double> angle;
    bool reverse = false;
    ASSERT_TRUE(host::svg::ParseMarkerOrient("3.14159265358979rad", &angle, &reverse));
    EXPECT_NEAR(*angle, 180, 1e-9);
}

}  // namespace
