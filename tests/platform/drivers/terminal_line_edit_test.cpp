// The name field's line editing as a pure function: a text, a cursor and a
// key in, the text and the cursor out; and the keys as the terminal sends
// them. Not tested here: how the field is drawn (terminal_layout_test) and
// the keys reaching the dialog through a terminal (terminal_driver_test).
#include <gtest/gtest.h>

#include <string>

#include "platform/drivers/terminal_line_edit.h"

namespace {

using drivers::EditLine;
using drivers::Key;
using drivers::LineEdit;

Key Press(Key::Kind kind, std::string text = "") {
    Key key;
    key.kind = kind;
    key.text = std::move(text);
    if (key.text.size() == 1) key.character = key.text[0];
    return key;
}

// "|" marks the cursor in the texts of the table.
LineEdit Parse(const std::string& marked) {
    const std::size_t at = marked.find('|');
    return LineEdit{marked.substr(0, at) + marked.substr(at + 1), at};
}
std::string Show(const LineEdit& line) { return line.text.substr(0, line.cursor) + "|" + line.text.substr(line.cursor); }

TEST(NameFieldEditing, EachKeyEditsAsALineEditorDoes) {
    struct Case {
        const char* before;
        Key key;
        const char* after;
    };
    const Case cases[] = {
        {"PHOTO|.eps", Press(Key::Kind::Character, "2"), "PHOTO2|.eps"},
        {"caf|", Press(Key::Kind::Character, "é"), "café|"},
        {"café|", Press(Key::Kind::Left), "caf|é"},
        {"caf|é", Press(Key::Kind::Right), "café|"},
        {"café|", Press(Key::Kind::Backspace), "caf|"},
        {"caf|é.eps", Press(Key::Kind::Delete), "caf|.eps"},
        {"|", Press(Key::Kind::Backspace), "|"},
        {"ab|", Press(Key::Kind::Delete), "ab|"},
        {"|ab", Press(Key::Kind::Left), "|ab"},
        {"ab|", Press(Key::Kind::Right), "ab|"},
        {"ab|cd", Press(Key::Kind::Home), "|abcd"},
        {"ab|cd", Press(Key::Kind::End), "abcd|"},
        {"Z:\\WORK\\PH|OTO.eps", Press(Key::Kind::KillToStart), "|OTO.eps"},
        {"Z:\\WORK\\PH|OTO.eps", Press(Key::Kind::KillToEnd), "Z:\\WORK\\PH|"},
        // Ctrl-W: back over separators and blanks, then one word.
        {"Z:\\WORK\\PHOTO.eps|", Press(Key::Kind::KillWord), "Z:\\WORK\\|"},
        {"Z:\\WORK\\|", Press(Key::Kind::KillWord), "Z:\\|"},
        {"my file  |x", Press(Key::Kind::KillWord), "my |x"},
        {"é|", Press(Key::Kind::KillWord), "|"},
        // A wide character and a four-byte one are one step each.
        {"日|本", Press(Key::Kind::Backspace), "|本"},
        {"a😀|", Press(Key::Kind::Left), "a|😀"},
        // A byte of no UTF-8 sequence is a character of its own, and so is
        // a lead byte whose sequence is cut.
        {"caf\xE9|", Press(Key::Kind::Left), "caf|\xE9"},
        {"ab\xC3|", Press(Key::Kind::Backspace), "ab|"},
        {"\xC3|\xA9", Press(Key::Kind::Right), "\xC3\xA9|"},
        // A lead byte typed before a stray continuation byte makes a whole
        // character: the cursor goes past it, never inside.
        {"|\xA9", Press(Key::Kind::Character, "\xC3"), "\xC3\xA9|"},
    };
    for (const Case& c : cases) {
        LineEdit line = Parse(c.before);
        EXPECT_TRUE(EditLine(line, c.key)) << c.before;
        EXPECT_EQ(Show(line), c.after) << c.before;
    }
}

TEST(NameFieldEditing, KeysThatDoNotEditLeaveTheLineAlone) {
    for (Key::Kind kind : {Key::Kind::Enter, Key::Kind::Escape, Key::Kind::Tab, Key::Kind::Up, Key::Kind::Click}) {
        LineEdit line = Parse("ab|c");
        EXPECT_FALSE(EditLine(line, Press(kind)));
        EXPECT_EQ(Show(line), "ab|c");
    }
}

}  // namespace
