// Transform lists: every kind, lists applied right to left, exact results
// where the numbers allow them, and bad lists with their offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/svg/transform.h"

namespace {

using host::svg::Matrix;
using host::svg::Point;

// Parses transform lists into a matrix and checks the result by where it sends a point, or by the
// offset and reason given for a bad list. The two tests of good lists go through this helper,
// which parses and then applies the matrix. Its check does not stop the test, so after a failed
// parse the point is still mapped and the caller's own checks fail as well. The test of bad lists
// calls the parser directly, since it needs the offset, the reason and the matrix left behind.
Point Transformed(const std::string& list, Point p) {
    Matrix m;
    std::size_t offset = 0;
    std::string reason;
    EXPECT_TRUE(host::svg::ParseTransformList(list, &m, &offset, &reason)) << list << ": " << offset << " " << reason;
    return host::svg::Apply(m, p);
}

TEST(Transform, EachKindMapsAPointAsSvgSays) {
    struct KindCase {
        const char* list;
        Point to;  // of (1, 2)
    };
    const double t30 = std::tan(std::acos(-1.0) / 6);
    // The six matrix numbers run column by column: x is 1*1 + 3*2 + 5 = 12 and y is 2*1 + 4*2 + 6
    // = 16. A rotation with three arguments turns about the point given last, so (1, 2) about (1,
    // 1) lands on (1, 0).
    const KindCase cases[] = {
        {"matrix(1 2 3 4 5 6)", {1 + 6 + 5, 2 + 8 + 6}},
        {"translate(10)", {11, 2}},
        {"translate(10,-5)", {11, -3}},
        {"scale(3)", {3, 6}},
        {"scale(3 -1)", {3, -2}},
        {"rotate(90)", {-2, 1}},
        {"rotate(-270)", {-2, 1}},
        {"rotate(180 1 1)", {1, 0}},
        {"skewX(30)", {1 + 2 * t30, 2}},
        {"skewY(30)", {1, 2 + t30}},
    };
    for (const KindCase& c : cases) {
        Point p = Transformed(c.list, {1, 2});
        EXPECT_NEAR(p.x, c.to.x, 1e-12) << c.list;
        EXPECT_NEAR(p.y, c.to.y, 1e-12) << c.list;
    }
}

TEST(Transform, AChainAppliesItsLastItemFirstExactly) {
    // (1, 2) -> matrix: (4, 6) -> rotate(90): (-6, 4) -> scale(2): (-12, 8)
    // -> translate: (-2, 28). Quarter turns are exact.
    Point p = Transformed("translate(10 20) scale(2),rotate(90)\n matrix(1 0 0 1 3 4)", {1, 2});
    // Applied first to last instead, the same list would give (-41, 26), so the order cannot be
    // wrong unnoticed.
    EXPECT_EQ(p.x, -2);
    EXPECT_EQ(p.y, 28);
}

TEST(Transform, BadListsNameTheirOffset) {
    struct BadCase {
        const char* list;
        std::size_t offset;
        const char* reason;
    };
    // Offsets count from 0 and skip spaces. A wrong number of arguments is noticed at the closing
    // parenthesis, 11 in rotate(10 5), and a list cut short is reported at its length.
    const BadCase cases[] = {
        {"translate(1,)", 12, "expected a number"},
        {"scale(1 2 3)", 10, "expected \")\""},
        {"rotate(10 5)", 11, "rotate with 2 arguments"},
        {"matrix(1 2 3)", 12, "matrix with 3 arguments"},
        {"translate(1) spin(3)", 13, "expected matrix, translate"},
        {"translate 5", 10, "expected \"(\""},
        {"scale(2", 7, "expected a number, found the end"},
    };
    for (const BadCase& c : cases) {
        // Starts as a scaling by 2, so that finding 1 afterwards shows the parser reset it.
        Matrix m{2, 0, 0, 2, 0, 0};
        std::size_t offset = 0;
        std::string reason;
        EXPECT_FALSE(host::svg::ParseTransformList(c.list, &m, &offset, &reason)) << c.list;
        EXPECT_EQ(offset, c.offset) << c.list << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.list << ": " << reason;
        EXPECT_EQ(m.a, 1) << "the identity after a bad list";
    }
}

}  // namespace
