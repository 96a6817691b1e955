// The terminal driver's layout and key handling as pure functions: the
// file dialog's real view (made by the platform's file dialog) and a
// terminal size in, the cells out; a state and a key in, what the user did
// out. No terminal is needed.
// Not tested here: the escape sequences reaching a terminal, raw mode and
// SIGWINCH (terminal_driver_test through a pseudo-terminal, and
// tests/host/cli/cli_terminal_test under tmux).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/drivers/driver_text.h"
#include "platform/drivers/terminal_input.h"
#include "platform/drivers/terminal_layout.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "tests/support/file_request.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

namespace {

namespace fs = std::filesystem;
using namespace drivers;

Key Press(Key::Kind kind, char character = 0) {
    Key key;
    key.kind = kind;
    key.character = character;
    return key;
}

// The file dialog's view for a directory holding one folder and one file.
class TerminalLayout : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(root_ / "inner");
        std::ofstream(root_ / "OLD.EPS") << "x";

        pq7test::ScriptedDriver driver;
        driver.PressEscape();
        SetUserDriver(&driver);
        pq7test::FileRequest request;
        request.request.lpstrTitle = "Export paths to file:";
        request.Ask();
        SetUserDriver(nullptr);
        ASSERT_EQ(driver.Dialogs().size(), 1u);
        state_.view = driver.Dialogs()[0];
        state_.focus = InitialFocus(state_.view);
    }
    void TearDown() override {
        EXPECT_TRUE(here_.Leave());
    }
    int IndexOf(int id) const {
        for (std::size_t i = 0; i < state_.view.controls.size(); ++i) {
            if (state_.view.controls[i].id == id) return static_cast<int>(i);
        }
        return -1;
    }
    // The row on which text first appears, or -1.
    static int RowWith(const Canvas& canvas, const std::string& text) {
        for (int row = 0; row < canvas.Rows(); ++row) {
            if (canvas.RowText(row).find(text) != std::string::npos) return row;
        }
        return -1;
    }

    pq7test::ScratchCurrentDirectory here_;
    const fs::path root_{here_.Path()};
    DialogState state_;
};

TEST_F(TerminalLayout, TheFileDialogFitsAnOrdinaryTerminalWithTheKeysBelow) {
    const ScreenLayout layout = LayOutScreen({state_}, nullptr, 80, 24);
    const Canvas& canvas = layout.canvas;
    ASSERT_FALSE(layout.tooSmall);
    // 268 x 136 dialog units: 67 x 17 cells inside a frame, centred above
    // the status line.
    ASSERT_EQ(layout.places.size(), 1u);
    EXPECT_EQ(layout.places[0].width, 69);
    EXPECT_EQ(layout.places[0].height, 19);
    EXPECT_EQ(layout.places[0].left, 5);
    EXPECT_EQ(layout.places[0].top, 2);
    EXPECT_NE(canvas.RowText(2).find(" Export paths to file: "), std::string::npos) << canvas.RowText(2);
    // The parent first, then the folder, then the file.
    const int parent = RowWith(canvas, "[..]");
    EXPECT_GT(parent, 0);
    EXPECT_EQ(RowWith(canvas, "[inner]"), parent + 1);
    EXPECT_EQ(RowWith(canvas, "OLD.EPS"), parent + 2);
    // The name field has the focus: the cursor stands after the name.
    const int field = RowWith(canvas, "PHOTO.eps");
    EXPECT_EQ(canvas.CursorRow(), field);
    EXPECT_EQ(canvas.CursorColumn(), static_cast<int>(canvas.RowText(field).find("PHOTO.eps")) + 9);
    // The last row names the keys.
    EXPECT_NE(canvas.RowText(23).find("Escape: Cancel"), std::string::npos) << canvas.RowText(23);
    EXPECT_NE(canvas.RowText(23).find("Tab"), std::string::npos);
    EXPECT_EQ(canvas.LookAt(0, 23), LOOK_REVERSE);
}

TEST_F(TerminalLayout, TheFocusShowsInTheListWithOrWithoutAChoice) {
    state_.focus = IndexOf(FILEDLG_LST1);
    const Canvas none = LayOutScreen({state_}, nullptr, 80, 24).canvas;
    const int first = RowWith(none, "[..]");
    const int column = static_cast<int>(none.RowText(first).find("[..]"));
    EXPECT_EQ(none.CursorRow(), first);
    EXPECT_EQ(none.CursorColumn(), column);
    EXPECT_EQ(none.LookAt(column, first), LOOK_UNDERLINE);

    state_.selection = 2;
    const Canvas chosen = LayOutScreen({state_}, nullptr, 80, 24).canvas;
    EXPECT_EQ(chosen.CursorRow(), first + 2);
    EXPECT_EQ(chosen.LookAt(column, first + 2), LOOK_REVERSE | LOOK_UNDERLINE);
    EXPECT_EQ(chosen.LookAt(column, first), LOOK_PLAIN);
}

// The focus shows in reverse video and underlined, whichever control has
// it; the others show neither both.
TEST_F(TerminalLayout, TheFocusedControlIsInReverseVideoAndUnderlined) {
    for (int id : {FILEDLG_EDT1, IDOK, IDCANCEL}) {
        SCOPED_TRACE(id);
        state_.focus = IndexOf(id);
        const Canvas canvas = LayOutScreen({state_}, nullptr, 80, 24).canvas;
        const unsigned char focused = canvas.LookAt(canvas.CursorColumn(), canvas.CursorRow());
        EXPECT_EQ(focused & (LOOK_REVERSE | LOOK_UNDERLINE), LOOK_REVERSE | LOOK_UNDERLINE);
        int both = 0;
        for (int row = 0; row + 1 < canvas.Rows(); ++row) {
            for (int column = 0; column < canvas.Columns(); ++column) {
                const unsigned char look = canvas.LookAt(column, row);
                if ((look & (LOOK_REVERSE | LOOK_UNDERLINE)) == (LOOK_REVERSE | LOOK_UNDERLINE)) ++both;
            }
        }
        // One control's cells: the field's row, or a button's label.
        EXPECT_GT(both, 0);
        EXPECT_LE(both, 67);
    }
}

// Names are shown as they are, in UTF-8, one cell a character; a byte that
// cannot be shown (no UTF-8, a control, a character that reorders text) is
// shown escaped, never dropped or sent raw.
TEST_F(TerminalLayout, NamesAreShownAsTheyAreAndUnshowableBytesEscaped) {
    state_.view.listItems = {"[..]", "[été]", "caf\xE9.EPS", "a\xE2\x80\xAE" "b.EPS", "\xE6\x97\xA5.EPS"};
    const Canvas canvas = LayOutScreen({state_}, nullptr, 80, 24).canvas;
    const int parent = RowWith(canvas, "[..]");
    ASSERT_GT(parent, 0);
    const int column = static_cast<int>(canvas.RowText(parent).find("[..]"));
    struct Case {
        int row;
        std::string shown;  // from the list's first column on
        int cells;          // the cells it takes
    };
    const Case cases[] = {
        {parent + 1, "[été]", 5},
        {parent + 2, "caf\\xE9.EPS", 11},
        {parent + 3, "a\\xE2\\x80\\xAEb.EPS", 18},
        {parent + 4, "\xE6\x97\xA5.EPS", 6},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (int cell = 0; cell < c.cells; ++cell) shown += canvas.CellText(column + cell, c.row);
        EXPECT_EQ(shown, c.shown) << c.row;
        EXPECT_EQ(canvas.CellText(column + c.cells, c.row), " ") << c.row;
    }
    // The wide character takes two cells, the second of them empty.
    EXPECT_EQ(canvas.CellText(column + 1, parent + 4), "");
    // No byte outside printable ASCII reaches the terminal but as part of a
    // whole character.
    const std::string rendered = canvas.Render();
    EXPECT_EQ(rendered.find("\xE9."), std::string::npos);
    EXPECT_EQ(rendered.find("\xE2\x80\xAE"), std::string::npos);
}

// A name longer than the field scrolls so that the cursor is in view, and
// the cursor stands where the editing left it.
TEST_F(TerminalLayout, TheNameFieldKeepsItsCursorInView) {
    const int edit = IndexOf(FILEDLG_EDT1);
    ControlView& field = state_.view.controls[static_cast<std::size_t>(edit)];
    field.text = "é" + std::string(80, 'x') + "END";
    state_.cursorText = field.text;
    struct Case {
        std::size_t cursor;
        std::string seen;  // what the cell under the cursor shows
    };
    const Case cases[] = {{0, "é"}, {2, "x"}, {field.text.size() - 3, "E"}, {field.text.size(), " "}};
    for (const Case& c : cases) {
        state_.cursor = c.cursor;
        const Canvas canvas = LayOutScreen({state_}, nullptr, 80, 24).canvas;
        EXPECT_EQ(canvas.CellText(canvas.CursorColumn(), canvas.CursorRow()), c.seen) << c.cursor;
    }
    // A text the dialog put there itself: the cursor goes to its end.
    state_.cursor = 0;
    field.text = "OTHER.eps";
    const Canvas canvas = LayOutScreen({state_}, nullptr, 80, 24).canvas;
    EXPECT_EQ(canvas.CursorColumn(), static_cast<int>(canvas.RowText(canvas.CursorRow()).find("OTHER.eps")) + 9);
}

TEST_F(TerminalLayout, ALongListFollowsTheChoice) {
    for (int i = 0; i < 20; ++i) state_.view.listItems.push_back("F" + std::to_string(i) + ".EPS");
    state_.selection = 15;
    const ScreenLayout layout = LayOutScreen({state_}, nullptr, 80, 24);
    // The list is 8 rows high (64 dialog units): item 15 (F12.EPS, after
    // the two folders and OLD.EPS) is its last line.
    EXPECT_EQ(layout.listTops[0], 8);
    EXPECT_EQ(RowWith(layout.canvas, "F12.EPS"), RowWith(layout.canvas, "F5.EPS") + 7);
    EXPECT_EQ(RowWith(layout.canvas, "F4.EPS"), -1);
    EXPECT_EQ(RowWith(layout.canvas, "[..]"), -1);
}

// The request for a bigger terminal is shown whole at every width from 20
// columns, and on a single row: never a wording cut off.
TEST_F(TerminalLayout, ATerminalTooSmallAsksForABiggerOneInWordsThatFit) {
    const ScreenLayout layout = LayOutScreen({state_}, nullptr, 60, 16);
    EXPECT_TRUE(layout.tooSmall);
    EXPECT_EQ(layout.canvas.RowText(7), "Make the terminal at least 69 x 20 (it is 60 x 16); Escape  ");
    EXPECT_EQ(layout.canvas.RowText(8), "cancels." + std::string(52, ' '));
    for (int row = 0; row < 16; ++row) {
        if (row != 7 && row != 8) {
            EXPECT_EQ(layout.canvas.RowText(row), std::string(60, ' ')) << row;
        }
    }
    EXPECT_FALSE(LayOutScreen({state_}, nullptr, 69, 20).tooSmall);
    EXPECT_TRUE(LayOutScreen({state_}, nullptr, 69, 19).tooSmall);

    for (int columns = 20; columns <= 68; ++columns) {
        for (int rows : {1, 2, 3, 5, 16, 40}) {
            const ScreenLayout small = LayOutScreen({state_}, nullptr, columns, rows);
            ASSERT_TRUE(small.tooSmall);
            std::string said;
            for (int row = 0; row < rows; ++row) {
                std::string text = small.canvas.RowText(row);
                text.erase(text.find_last_not_of(' ') + 1);
                if (!text.empty()) said += (said.empty() ? "" : " ") + text;
            }
            const std::string have = std::to_string(columns) + " x " + std::to_string(rows);
            const std::string wordings[] = {
                "Make the terminal at least 69 x 20 (it is " + have + "); Escape cancels.",
                "Make the terminal at least 69 x 20; Escape cancels.", "Needs 69 x 20; Esc cancels", "Needs 69 x 20"};
            EXPECT_NE(std::find(std::begin(wordings), std::end(wordings), said), std::end(wordings))
                << columns << " x " << rows << ": " << said;
            if (rows >= 4) {
                EXPECT_NE(said.find("cancels"), std::string::npos) << columns << " x " << rows;
            }
        }
    }
}

// The key line is one whole wording at every width from 20 columns: it
// names Enter and Escape, and is never cut.
TEST_F(TerminalLayout, TheKeyLineFitsEveryWidth) {
    DialogView about;
    about.controls.push_back(ControlView{-1, "STATIC", "version 1.0", WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 16}});
    BoxState box;
    box.box = MessageBoxView{0, "The File exists. Overwrite it?", "Paths", MB_OKCANCEL | MB_ICONQUESTION};
    for (int columns = 20; columns <= 130; ++columns) {
        const std::string lines[] = {DialogKeysLine(state_.view, columns), DialogKeysLine(about, columns),
                                     BoxKeysLine(columns)};
        for (const std::string& line : lines) {
            EXPECT_LE(static_cast<int>(line.size()), columns) << line;
            EXPECT_NE(line.find("Enter"), std::string::npos) << line;
            EXPECT_NE(line.find("Esc"), std::string::npos) << line;
        }
        if (columns >= 69) {
            // Drawn on the last row as it is.
            std::string shown = LayOutScreen({state_}, nullptr, columns, 24).canvas.RowText(23);
            shown.erase(shown.find_last_not_of(' ') + 1);
            EXPECT_EQ(shown, lines[0]);
        }
    }
    // The widest terminals get the full wording.
    EXPECT_NE(DialogKeysLine(state_.view, 100).find("Tab/Shift-Tab: next/previous"), std::string::npos);
}

TEST_F(TerminalLayout, ABoxOverTheDialogShowsItsButtonsAndItsKeys) {
    BoxState box;
    box.box = MessageBoxView{0, "The File exists. Overwrite it?", "Paths", MB_OKCANCEL | MB_ICONQUESTION};
    box.chosen = 1;
    const ScreenLayout layout = LayOutScreen({state_}, &box, 80, 24);
    const Canvas& canvas = layout.canvas;
    ASSERT_EQ(layout.boxButtons.size(), 2u);
    const CellRect& cancel = layout.boxButtons[1];
    EXPECT_EQ(canvas.RowText(cancel.row).substr(static_cast<std::size_t>(cancel.column), 10), "< Cancel >");
    EXPECT_EQ(canvas.LookAt(cancel.column, cancel.row), LOOK_REVERSE);
    EXPECT_NE(RowWith(canvas, "[?] The File exists. Overwrite it?"), -1);
    EXPECT_NE(canvas.RowText(23).find("Left/Right"), std::string::npos);

    // Keys on the box: a click on OK presses it, Escape is Cancel.
    Key click;
    click.kind = Key::Kind::Click;
    click.column = layout.boxButtons[0].column;
    click.row = layout.boxButtons[0].row;
    EXPECT_EQ(TranslateBoxKey(box, click, layout.boxButtons), IDOK);
    Key escape;
    escape.kind = Key::Kind::Escape;
    EXPECT_EQ(TranslateBoxKey(box, escape, layout.boxButtons), IDCANCEL);
    Key left;
    left.kind = Key::Kind::Left;
    EXPECT_EQ(TranslateBoxKey(box, left, layout.boxButtons), 0);
    EXPECT_EQ(box.chosen, 0);
}

// Enter on the list opens the folder the focus shows, chosen or not: "[..]"
// is never taken for OK.
TEST_F(TerminalLayout, EnterOnTheParentFolderOpensItAndDoesNotSave) {
    const DialogPlace place = LayOutScreen({state_}, nullptr, 80, 24).places[0];
    state_.focus = IndexOf(FILEDLG_LST1);
    for (int selection : {-1, 0}) {
        state_.selection = selection;
        state_.freshChoice = false;
        UserInput input;
        ASSERT_TRUE(TranslateDialogKey(state_, Press(Key::Kind::Enter), place, &input)) << selection;
        EXPECT_EQ(input.kind, UserInput::Kind::OpenItem) << selection;
        EXPECT_EQ(input.item, 0) << selection;
    }
}

// Keys in the file dialog, one after the other, from the dialog's start.
TEST_F(TerminalLayout, KeysChooseOpenAndTypeAsAPersonExpects) {
    const DialogPlace place = LayOutScreen({state_}, nullptr, 80, 24).places[0];
    struct Step {
        Key key;
        bool isInput;
        UserInput::Kind kind;
        std::string text;  // TypeText: the text
        int item;          // OpenItem: the item
    };
    const int list = IndexOf(FILEDLG_LST1);
    const int edit = IndexOf(FILEDLG_EDT1);
    const Step steps[] = {
        // Down chooses the parent folder: the name stays, nothing is sent.
        {Press(Key::Kind::Down), false, UserInput::Kind::GiveUp, "", 0},
        // Enter opens the folder just chosen.
        {Press(Key::Kind::Enter), true, UserInput::Kind::OpenItem, "", 0},
        // (The view stays as it was.) Down: the folder; Down: a file,
        // whose name goes into the field.
        {Press(Key::Kind::Down), false, UserInput::Kind::GiveUp, "", 0},
        {Press(Key::Kind::Down), true, UserInput::Kind::TypeText, "OLD.EPS", 0},
        // Enter on a file is OK.
        {Press(Key::Kind::Enter), true, UserInput::Kind::PressEnter, "", 0},
        // Tab: the focus goes to OK; then to the list.
        {Press(Key::Kind::Tab), false, UserInput::Kind::GiveUp, "", 0},
        {Press(Key::Kind::Tab), false, UserInput::Kind::GiveUp, "", 0},
        // A letter typed in the list goes to the name field.
        {Press(Key::Kind::Character, 'X'), true, UserInput::Kind::TypeText, "PHOTO.epsX", 0},
        {Press(Key::Kind::Backspace), true, UserInput::Kind::TypeText, "PHOTO.eps", 0},
        {Press(Key::Kind::Escape), true, UserInput::Kind::PressEscape, "", 0},
    };
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        // The platform's dialog would show the typed text: the test plays
        // it back into the view.
        UserInput input;
        const bool isInput = TranslateDialogKey(state_, step.key, place, &input);
        EXPECT_EQ(isInput, step.isInput) << "step " << number;
        if (!isInput) continue;
        EXPECT_EQ(input.kind, step.kind) << "step " << number;
        if (step.kind == UserInput::Kind::TypeText) {
            EXPECT_EQ(input.text, step.text) << "step " << number;
            EXPECT_EQ(input.control, FILEDLG_EDT1);
        }
        if (step.kind == UserInput::Kind::OpenItem) {
            EXPECT_EQ(input.item, step.item) << "step " << number;
            EXPECT_EQ(input.control, FILEDLG_LST1);
        }
        if (number == 8) {
            EXPECT_EQ(state_.focus, edit);
            state_.view.controls[static_cast<std::size_t>(edit)].text = input.text;
        }
        if (number == 7) {
            EXPECT_EQ(state_.focus, list);
        }
    }
}

// A text is wrapped by the cells it takes, as the canvas draws it: a
// character of several bytes takes one cell, a wide one two, a combining
// mark none, an unshowable byte four (\x01). A word wider than the line is
// cut between characters, never inside one.
TEST(WrapText, WrapsByCellsAndNeverCutsACharacter) {
    struct Case {
        std::string text;
        std::size_t width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 cr\xC3\xA8me", 10, {"caf\xC3\xA9 cr\xC3\xA8me"}},
        {"caf\xC3\xA9 cr\xC3\xA8me", 9, {"caf\xC3\xA9", "cr\xC3\xA8me"}},
        {"cafe\xCC\x81 bar", 8, {"cafe\xCC\x81 bar"}},
        {"cafe\xCC\x81", 4, {"cafe\xCC\x81"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D", 5,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE3\x81\xAE", "\xE5\x90\x8D"}},
        {"ab \xE6\x97\xA5\xE6\x9C\xAC", 4, {"ab", "\xE6\x97\xA5\xE6\x9C\xAC"}},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5,
         {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
        {"\xE6\x97\xA5", 1, {"\xE6\x97\xA5"}},
        {"x\x01y", 5, {"x\x01", "y"}},
        {"one\ntwo  three", 5, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width), c.lines) << Quoted(c.text) << " in " << c.width;
    }
}

// A message box in a narrow terminal: its lines hold every character of
// the text whole, inside its frame (each line's right edge in one column).
TEST(MessageBoxLayout, WideAndAccentedTextFitsANarrowTerminal) {
    const std::string text =
        "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4"
        "\xE3\x83\xAB\xE5\x90\x8D \xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80 exists";
    BoxState box;
    box.box = MessageBoxView{0, text, "Caf\xC3\xA9", MB_OK | MB_ICONQUESTION};
    const int columns = 24;
    const ScreenLayout layout = LayOutScreen({}, &box, columns, 24);
    ASSERT_FALSE(layout.tooSmall);
    const Canvas& canvas = layout.canvas;
    int top = -1;
    for (int row = 0; row < canvas.Rows() && top < 0; ++row) {
        if (canvas.RowText(row).find("+-") != std::string::npos) top = row;
    }
    ASSERT_GE(top, 0);
    int left = -1;
    int right = -1;
    for (int column = 0; column < columns; ++column) {
        if (canvas.CellText(column, top) != "+") continue;
        if (left < 0) left = column;
        right = column;
    }
    ASSERT_LT(left, right);
    std::string shown;
    for (int row = top + 1; canvas.CellText(left, row) == "|"; ++row) {
        EXPECT_EQ(canvas.CellText(right, row), "|") << row;
        std::string inside;
        for (int column = left + 1; column < right; ++column) inside += canvas.CellText(column, row);
        const std::size_t first = inside.find_first_not_of(' ');
        if (first == std::string::npos || inside.find("< OK >") != std::string::npos) continue;
        inside.erase(inside.find_last_not_of(' ') + 1);
        inside.erase(0, first);
        // The question mark's icon leads the first line.
        if (inside.rfind("[?] ", 0) == 0) inside.erase(0, 4);
        shown += inside;
    }
    // Line ends fall between words or, in the long word, between
    // characters; without the blanks the text is as it was.
    std::string unbroken = text;
    std::erase(unbroken, ' ');
    std::erase(shown, ' ');
    EXPECT_EQ(shown, unbroken) << Quoted(shown);
}

}  // namespace
