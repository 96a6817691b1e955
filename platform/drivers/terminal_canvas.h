// A grid of character cells that the terminal driver draws into and then
// sends to the terminal in one write, as ANSI escape sequences.
//
// Texts are UTF-8. Each character takes one cell, a wide one (CJK, most
// emoji) two, a combining mark none (it joins the character before it). A
// byte that can not be shown as it is (a control character, a byte of no
// valid UTF-8 sequence, C1 controls and the characters that reorder text,
// U+202A to U+202E and U+2066 to U+2069) is shown escaped, as \xNN in four
// cells: nothing of a text is ever dropped or passed to the terminal raw.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drivers {

enum CellLook : unsigned char {
    LOOK_PLAIN = 0,
    LOOK_BOLD = 1,
    LOOK_REVERSE = 2,
    LOOK_UNDERLINE = 4,
};

// One shown piece of a text: the bytes that go to the terminal, the cells
// they take, and the bytes of the text they stand for [start, end).
struct Glyph {
    std::string shown;
    int width = 1;
    std::size_t start = 0;
    std::size_t end = 0;
};
std::vector<Glyph> GlyphsOf(const std::string& text);
// The cells a text takes.
int WidthOf(const std::string& text);

class Canvas {
public:
    Canvas(int columns, int rows);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Writes text from (column, row) on, cut at the canvas's edge and at
    // width cells when width >= 0 (a wide character that would be cut
    // leaves a blank).
    void Put(int column, int row, const std::string& text, unsigned char look = LOOK_PLAIN, int width = -1);
    // Fills a rectangle with blanks of a look.
    void Fill(int column, int row, int width, int height, unsigned char look = LOOK_PLAIN);
    // A frame of "+", "-" and "|" around the rectangle, its inside blank,
    // and title centred in the top edge.
    void Frame(int column, int row, int width, int height, const std::string& title);
    // Where the terminal's cursor goes, shown; (-1, -1): hidden.
    void SetCursor(int column, int row);
    // The escape sequences that paint the whole canvas from its top left.
    std::string Render() const;
    // What a row holds (UTF-8), what one cell shows ("" for the second
    // cell of a wide character), and a cell's look, for tests of the
    // layout.
    std::string RowText(int row) const;
    std::string CellText(int column, int row) const;
    unsigned char LookAt(int column, int row) const;
    int CursorColumn() const { return cursorColumn_; }
    int CursorRow() const { return cursorRow_; }

private:
    struct Cell {
        std::string text = " ";  // empty: the second half of a wide character
        unsigned char look = LOOK_PLAIN;
    };
    Cell& At(int column, int row);
    // Makes a cell a whole one of its own before it is written: a wide
    // character it was part of is blanked.
    void Detach(int column, int row);
    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int cursorColumn_ = -1;
    int cursorRow_ = -1;
};

}  // namespace drivers
