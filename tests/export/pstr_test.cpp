// PStr operations: LongToPStr, PStrDelete, PStrInsert (with its limit),
// and the tests' own PStrFromText (tests/support/pstr_text.h), on buffers
// guarded by canary bytes. Not tested here: the string table (text_list_test), writing
// (write_primitives_test) and the text of a number (number_format_test).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "export/pstr.h"
#include "tests/support/pstr_text.h"

namespace {

constexpr BYTE CANARY = 0xA5;

// A PStr buffer with a canary byte behind it, filled with noise first so
// that a missing NUL shows.
struct Buffer {
    BYTE bytes[PSTR_BUFFER_SIZE + 1];
    Buffer() {
        std::memset(bytes, 'x', sizeof bytes);
        bytes[PSTR_BUFFER_SIZE] = CANARY;
    }
    explicit Buffer(const std::string& text) : Buffer() { Set(text); }
    void Set(const std::string& text) {
        bytes[0] = static_cast<BYTE>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
        bytes[1 + text.size()] = 0;
    }
    std::string Text() const { return std::string(PStrText(bytes), PStrLength(bytes)); }
    // The length byte agrees with the NUL, and nothing ran past the buffer.
    bool Sound() const {
        return bytes[1 + bytes[0]] == 0 && std::strlen(PStrText(bytes)) == bytes[0] &&
               bytes[PSTR_BUFFER_SIZE] == CANARY;
    }
};

TEST(LongToPStr, WritesTheDecimalTextOfEveryKindOfValue) {
    struct Case {
        LONG value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {-7, "-7"},
                          {7, "7"},
                          {10, "10"},
                          {-100, "-100"},
                          {INT_MAX, "2147483647"},
                          {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        Buffer out;
        LongToPStr(c.value, out.bytes);
        EXPECT_EQ(out.Text(), c.text) << c.value;
        EXPECT_TRUE(out.Sound()) << c.value;
    }
}

TEST(PStrDelete, RemovesUpToCountCharactersFromThePosition) {
    struct Case {
        INT16 index;
        INT16 count;
        const char* result;
    };
    const Case cases[] = {
        {3, 2, "abef"},   {3, 100, "ab"},   {6, 1, "abcde"},  {1, 6, ""},     {1, 1, "bcdef"},
        {5, 2, "abcd"},   {2, 4, "af"},     {2, 5, "a"},      {6, 32767, "abcde"},
        {0, 1, "abcdef"}, {7, 1, "abcdef"}, {2, 0, "abcdef"}, {-1, 3, "abcdef"},
        {3, -2, "abcdef"}, {-32768, 32767, "abcdef"},
    };
    for (const Case& c : cases) {
        Buffer s("abcdef");
        PStrDelete(s.bytes, c.index, c.count);
        EXPECT_EQ(s.Text(), c.result) << "index " << c.index << " count " << c.count;
        EXPECT_TRUE(s.Sound());
    }
}

TEST(PStrDelete, ChangesNothingAtAllOutsideTheText) {
    // Not even the NUL is rewritten: a byte behind the text stays as it was.
    Buffer s("abcdef");
    s.bytes[7] = '!';
    for (INT16 index : {0, 7}) PStrDelete(s.bytes, index, 1);
    PStrDelete(s.bytes, 2, 0);
    EXPECT_EQ(s.bytes[0], 6);
    EXPECT_EQ(s.bytes[7], '!');
    Buffer empty("");
    PStrDelete(empty.bytes, 1, 1);
    EXPECT_EQ(empty.Text(), "");
}

TEST(PStrInsert, InsertsBeforeThePosition) {
    struct Case {
        const char* target;
        const char* source;
        INT16 index;
        const char* result;
    };
    const Case cases[] = {
        {"12.5", "-", 1, "-12.5"},   {"", ".eps", 1, ".eps"},     {"PATHS", ".eps", 6, "PATHS.eps"},
        {"abcdef", "XY", 3, "abXYcdef"}, {"abcdef", "", 3, "abcdef"}, {"abc", "XYZ", 3, "abXYZc"},
        // Outside 1 to n + 1 nothing changes.
        {"abc", "X", 0, "abc"},      {"abc", "X", 5, "abc"},      {"abc", "X", -1, "abc"},
    };
    for (const Case& c : cases) {
        Buffer target(c.target);
        Buffer source(c.source);
        PStrInsert(source.bytes, target.bytes, c.index);
        EXPECT_EQ(target.Text(), c.result) << c.target << " + " << c.source << " at " << c.index;
        EXPECT_TRUE(target.Sound());
    }
}

TEST(PStrInsert, MayInsertATextIntoItself) {
    Buffer s("abc");
    PStrInsert(s.bytes, s.bytes, 2);
    EXPECT_EQ(s.Text(), "aabcbc");
    EXPECT_TRUE(s.Sound());
}

TEST(PStrInsert, CutsAnInsertionThatWouldPassTheLimitAtTheLimit) {
    struct Case {
        const char* target;
        const char* source;
        INT16 index;
        BYTE limit;
        const char* result;
    };
    const Case cases[] = {
        // Appending: the inserted text is cut.
        {"abcd", ".eps", 5, 6, "abcd.e"},
        // At the front: the target's end falls off.
        {"abcd", "-", 1, 4, "-abc"},
        // In the middle: what would lie past the limit goes, whatever it is.
        {"abcdef", "XYZ", 3, 7, "abXYZcd"},
        {"abc", "XYZ", 2, 5, "aXYZb"},
        // Exactly at the limit nothing is lost.
        {"abcd", ".eps", 5, 8, "abcd.eps"},
        // A target already at its limit takes nothing more at its end.
        {"abcd", "XY", 5, 4, "abcd"},
    };
    for (const Case& c : cases) {
        Buffer target(c.target);
        Buffer source(c.source);
        // The byte behind the limit's NUL must stay untouched.
        target.bytes[c.limit + 2] = CANARY;
        PStrInsert(source.bytes, target.bytes, c.index, c.limit);
        EXPECT_EQ(target.Text(), c.result) << c.target << " + " << c.source << " limit " << int(c.limit);
        EXPECT_EQ(target.bytes[c.limit + 2], CANARY);
        EXPECT_TRUE(target.Sound());
    }
}

TEST(PStrInsert, NeverPassesTheWholeBuffer) {
    const std::string long250(250, 'a');
    Buffer target(long250);
    Buffer source("0123456789");
    PStrInsert(source.bytes, target.bytes, 1);
    EXPECT_EQ(target.Text(), "0123456789" + std::string(245, 'a'));
    EXPECT_TRUE(target.Sound());
}

TEST(PStrFromText, CopiesUpToTheLimit) {
    Buffer s;
    pq7test::PStrFromText("C:\\WORK\\SQUARE.EPS", s.bytes);
    EXPECT_EQ(s.Text(), "C:\\WORK\\SQUARE.EPS");
    EXPECT_TRUE(s.Sound());
    pq7test::PStrFromText("abcdef", s.bytes, 3);
    EXPECT_EQ(s.Text(), "abc");
    EXPECT_TRUE(s.Sound());
    pq7test::PStrFromText(nullptr, s.bytes);
    EXPECT_EQ(s.Text(), "");
    const std::string tooLong(300, 'z');
    pq7test::PStrFromText(tooLong.c_str(), s.bytes);
    EXPECT_EQ(s.Text(), std::string(255, 'z'));
    EXPECT_TRUE(s.Sound());
}

}  // namespace
