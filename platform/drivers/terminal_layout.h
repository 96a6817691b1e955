// What the terminal driver shows, as a pure function: the open dialogs
// (with what the user has chosen in each), the message box over them if
// one is up, and the terminal's size in; the cells out. No terminal is
// needed, so the tests call it directly.
//
// A dialog's pixels become character cells by the dialog font's base
// units: a cell is 8 pixels across and 16 down (4 by 8 dialog units). The
// dialog's frame is drawn around its client area, centred on the terminal
// above the status line, which names the keys. A terminal too small for a
// dialog or a box shows one line asking for a bigger one instead.
#pragma once

#include <string>
#include <vector>

#include "platform/driver.h"
#include "terminal_canvas.h"

namespace drivers {

constexpr int PIXELS_PER_COLUMN = 8;
constexpr int PIXELS_PER_ROW = 16;
constexpr int WIDEST_BOX_TEXT = 60;

// Where a dialog lies on the terminal.
struct DialogPlace {
    int left = 0;  // the frame's top left cell
    int top = 0;
    int width = 0;  // the frame's size in cells
    int height = 0;
    int clientColumn = 0;  // the client area's first cell
    int clientRow = 0;
};

struct CellRect {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool Contains(int c, int r) const { return c >= column && c < column + width && r >= row && r < row + height; }
};

// An open dialog: its last view and what the user has chosen in it.
struct DialogState {
    DialogView view;
    int focus = -1;       // index into view.controls, -1 for none
    int selection = -1;   // in the file list, -1 for none
    int listTop = 0;      // the first item the list shows
    bool freshChoice = false;  // the selection was made after the last typing
    // The name field's cursor (a byte offset) and the text it was placed
    // in: when the field holds another text (the dialog put one there) the
    // cursor stands at its end.
    std::size_t cursor = 0;
    std::string cursorText;
};

// Where the cursor of the field stands in state.
std::size_t CursorOf(const DialogState& state, const ControlView& field);

// A message box that is up, and the button chosen so far.
struct BoxState {
    MessageBoxView box;
    int chosen = 0;  // index into ButtonsOf(box.style)
};

struct ScreenLayout {
    Canvas canvas;
    bool tooSmall = false;
    // For each dialog, in order: its place and the list's first item shown
    // (which follows the selection).
    std::vector<DialogPlace> places;
    std::vector<int> listTops;
    // The box's buttons, in order, where a click presses them.
    std::vector<CellRect> boxButtons;
};

// Dialogs are drawn in order, the last on top and active; the box, when
// given, over them all.
ScreenLayout LayOutScreen(const std::vector<DialogState>& dialogs, const BoxState* box, int columns, int rows);

DialogPlace PlaceDialog(const DialogView& view, int columns, int rows);
// A control's cells: from the cell its top left pixel is in to the cell its
// bottom right pixel reaches, at least one of each, never over the frame.
CellRect CellsOf(const RECT& rect, const DialogPlace& place);

// The status line's text for the innermost dialog, or for a box, for a
// terminal of that many columns: the longest wording that fits whole
// (every one names Enter and Escape; from 20 columns on one fits).
std::string DialogKeysLine(const DialogView& view, int columns);
std::string BoxKeysLine(int columns);
// The lines that ask for a bigger terminal, each at most columns wide and
// no more of them than rows (from 20 columns and one row on, the size
// needed is always shown whole).
std::vector<std::string> AskForRoomLines(int needColumns, int needRows, int columns, int rows);
// Whether a dialog has nothing to type in, choose or press: it is closed
// by Enter, a click, Space, Escape or q (the about box).
bool IsTextOnly(const DialogView& view);

// Which controls the user can reach, and which one has the focus first.
bool IsUsable(const ControlView& control);
bool TakesFocus(const ControlView& control);
bool IsDefaultButton(const ControlView& control);
int FirstOf(const DialogView& view, const char* className);
int InitialFocus(const DialogView& view);

}  // namespace drivers
