// The near name offered for a mistyped command or option: the edit
// distance, and the nearest name only where it is a slip of a longer one.
// Not tested here: the message that offers it (command_line_test).
#include <gtest/gtest.h>

#include <string>

#include "host/cli/near_name.h"

namespace {

using namespace tintorama;

TEST(NearName, ANearNameIsAtMostTwoEditsAway) {
    struct Case {
        const char* a;
        const char* b;
        std::size_t distance;
    };
    const Case cases[] = {
        {"output", "output", 0}, {"ouptut", "output", 1}, {"outpt", "output", 1}, {"outputt", "output", 1},
        {"oitput", "output", 1}, {"", "yes", 3},          {"jbos", "jobs", 1},    {"strokes", "sizes", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
    EXPECT_EQ(NearestName("ouptut", {"yes", "output", "output-dir"}), "output");
    EXPECT_EQ(NearestName("x", {"yes", "v"}), "");  // one letter is no slip of a longer name
    EXPECT_EQ(NearestName("verbos", {"verbose", "version"}), "verbose");
    EXPECT_EQ(NearestName("frobnicate", {"export", "view"}), "");
}

}  // namespace
