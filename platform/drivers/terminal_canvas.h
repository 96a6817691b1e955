// A grid of character cells that the terminal driver draws into and then
// sends to the terminal in one write, as ANSI escape sequences.
#pragma once

#include <string>
#include <vector>

namespace drivers {

enum CellLook : unsigned char {
    LOOK_PLAIN = 0,
    LOOK_BOLD = 1,
    LOOK_REVERSE = 2,
    LOOK_UNDERLINE = 4,
};

class Canvas {
public:
    Canvas(int columns, int rows);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Writes text from (column, row) on, cut at the canvas's edge and at
    // width cells when width >= 0. Bytes outside printable ASCII show as
    // "?".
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
    // What a row holds, and a cell's look, for tests of the layout.
    std::string RowText(int row) const;
    unsigned char LookAt(int column, int row) const;
    int CursorColumn() const { return cursorColumn_; }
    int CursorRow() const { return cursorRow_; }

private:
    struct Cell {
        char character = ' ';
        unsigned char look = LOOK_PLAIN;
    };
    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    int cursorColumn_ = -1;
    int cursorRow_ = -1;
};

}  // namespace drivers
