// The TextList id rule and GetListText on the built module's string table.
// Not tested here: the cut of a text longer than 253 characters (the
// module's longest string has 59; the cut rests on LoadString's limit).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "export/pstr.h"
#include "export/text_list.h"
#include "tests/support/module_resources.h"

namespace {

TEST(TextListId, NamesTenIdsPerList) {
    struct Case {
        INT16 list;
        INT16 item;
        INT16 id;
    };
    const Case cases[] = {
        {17000, 1, 17000}, {17000, 3, 17002}, {17001, 1, 17010}, {17003, 10, 17039},
        {17003, 11, 17040}, {17005, 2, 17051}, {17009, 1, 17090},
        // Beyond 17009 the rule still stands as written: (L div 10 + L mod 10) x 10.
        {17010, 1, 17010}, {17019, 1, 17100}, {0, 1, 0}, {5, 1, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextListId(c.list, c.item), c.id) << c.list << " item " << c.item;
    }
}

class ListText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(resources_.Loaded()); }
    std::string Item(INT16 list, INT16 item) {
        BYTE out[PSTR_BUFFER_SIZE];
        std::memset(out, 'x', sizeof out);
        GetListText(out, list, item);
        EXPECT_EQ(out[1 + out[0]], 0) << list << " item " << item;
        return std::string(PStrText(out), PStrLength(out));
    }
    pq7test::ModuleResources resources_;
};

TEST_F(ListText, LoadsTheItemsOfEachList) {
    EXPECT_EQ(Item(17000, 1), "Export paths to file:");
    EXPECT_EQ(Item(17000, 2), ".eps");
    EXPECT_EQ(Item(17000, 5), "%%BoundingBox: ");
    EXPECT_EQ(Item(17000, 6), "%VQ3_Cropmarks: ");
    EXPECT_EQ(Item(17001, 2), "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1");
    EXPECT_EQ(Item(17003, 1), "%%DocumentPreview: None");
    EXPECT_EQ(Item(17003, 10), "%%Note:");
    EXPECT_EQ(Item(17005, 2), "%%EOF");
}

TEST_F(ListText, AbsentItemsAreEmpty) {
    // The end marks of the lists, and ids the table does not name.
    for (INT16 list : {17000, 17001, 17002, 17003, 17004, 17005}) {
        INT16 first = list == 17000 ? 7 : list == 17003 ? 11 : list == 17004 ? 1 : 3;
        EXPECT_EQ(Item(list, first), "") << list;
    }
    EXPECT_EQ(Item(17009, 1), "");
    EXPECT_EQ(Item(-32768, 1), "");
}

TEST(ListTextWithoutResources, GivesTheEmptyText) {
    moduleGlobals.instance = 0;
    BYTE out[PSTR_BUFFER_SIZE];
    std::memset(out, 'x', sizeof out);
    GetListText(out, 17000, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

}  // namespace
