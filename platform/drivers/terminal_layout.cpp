// The terminal's cells for what is on screen: dialogs, a box, the status
// line, or the request for a bigger terminal.
#include "terminal_layout.h"

#include <algorithm>

#include "../user/window_table.h"
#include "driver_text.h"
#include "platform/user.h"
#include "terminal_controls.h"

namespace drivers {

namespace {

// The status line takes the terminal's last row.
constexpr int STATUS_ROWS = 1;

// C++ division truncates toward zero, so negative values are rounded down by hand: with b = 8, -1
// gives -1 rather than 0, and -8 still gives -1. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Rounds up by flooring the negated value: 9 over 8 becomes -FloorDiv(-9, 8) = 2, while 8 over 8
// stays 1.
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

// The icon kinds are values within one mask, not separate flags, so the masked style is compared
// whole. A style without an icon gives an empty string, which takes no width in ShapeOfBox.
std::string IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return "[X] ";
    case MB_ICONQUESTION: return "[?] ";
    case MB_ICONEXCLAMATION: return "[!] ";
    case MB_ICONASTERISK: return "[i] ";
    default: return "";
    }
}

// A box's size and contents, before it is placed.
struct BoxShape {
    std::string icon;
    std::vector<std::string> lines;
    std::vector<std::string> labels;
    // The labels plus the two-cell gaps between them, so that DrawBox can centre the buttons as
    // one group.
    int buttonsWidth = 0;
    // The outer size, with the frame and the blank margin inside it.
    int width = 0;
    int height = 0;
};

// Measures the box without drawing it, because LayOutScreen must know whether it fits before any
// cell is written.
BoxShape ShapeOfBox(const MessageBoxView& box, int columns) {
    BoxShape shape;
    shape.icon = IconOf(box.style);
    // The icon shares the first line with the text, so its width comes off the wrapping width: 80
    // columns give 60 - 4 = 56 with an icon. The floor of 10 keeps the result at 6 or more, so the
    // cast below cannot turn a negative number into a huge width.
    const int textWidth =
        std::max(10, std::min(WIDEST_BOX_TEXT, columns - 8)) - static_cast<int>(shape.icon.size());
    shape.lines = WrapText(box.text, static_cast<std::size_t>(textWidth));
    for (const BoxButton& button : ButtonsOf(box.style)) {
        shape.labels.push_back("< " + button.label + " >");
        // The label is already in the list here, so a size above 1 means a gap comes before it. "<
        // OK >" and "< Cancel >" give 6 + 10 + 2 = 18.
        shape.buttonsWidth += static_cast<int>(shape.labels.back().size()) + (shape.labels.size() > 1 ? 2 : 0);
    }
    int inner = std::max(shape.buttonsWidth, WidthOf(box.caption) + 2);
    for (const std::string& line : shape.lines) {
        inner = std::max(inner, static_cast<int>(shape.icon.size()) + WidthOf(line));
    }
    shape.width = inner + 4;
    // Two rows above the text, then a blank row, the button row and the bottom frame. DrawBox
    // relies on this split: text starts at top + 2 and the buttons are at top + height - 2.
    shape.height = static_cast<int>(shape.lines.size()) + 5;
    return shape;
}

// rows is the height without the status line, so the box is centred above it. shape must come from
// ShapeOfBox for the same box, since state.chosen indexes its labels.
void DrawBox(Canvas& canvas, const BoxState& state, const BoxShape& shape, int rows, ScreenLayout* layout) {
    const int left = std::max(0, (canvas.Columns() - shape.width) / 2);
    const int top = std::max(0, (rows - shape.height) / 2);
    canvas.Frame(left, top, shape.width, shape.height, state.box.caption);
    for (std::size_t i = 0; i < shape.lines.size(); ++i) {
        // Later lines are indented by the icon's width, so that the text stays aligned under the
        // first line.
        const std::string lead = i == 0 ? shape.icon : std::string(shape.icon.size(), ' ');
        canvas.Put(left + 2, top + 2 + static_cast<int>(i), lead + shape.lines[i]);
    }
    const int buttonRow = top + shape.height - 2;
    int column = left + (shape.width - shape.buttonsWidth) / 2;
    for (std::size_t i = 0; i < shape.labels.size(); ++i) {
        const bool chosen = static_cast<int>(i) == state.chosen;
        const int width = static_cast<int>(shape.labels[i].size());
        canvas.Put(column, buttonRow, shape.labels[i], chosen ? LOOK_REVERSE : LOOK_PLAIN);
        // Two cells in, past "< ", is the first letter of the label.
        if (chosen) canvas.SetCursor(column + 2, buttonRow);
        // The rectangle leaves out the gap, so a click between two buttons hits neither. The order
        // matches the labels, so an index here is also a button's index.
        layout->boxButtons.push_back(CellRect{column, buttonRow, width, 1});
        column += width + 2;
    }
}

void DrawDialog(Canvas& canvas, const DialogState& state, const DialogPlace& place, bool active, int* listTop) {
    const DialogView& view = state.view;
    // WS_CAPTION is made of two bits, one of which is WS_BORDER; a plain non-zero test would take
    // a dialog with just a border for a captioned one.
    const bool captioned = (view.style & WS_CAPTION) == WS_CAPTION;
    canvas.Frame(place.left, place.top, place.width, place.height, captioned ? view.caption : "");
    // The view has one set of list items, and it goes to the first usable list box. Another list
    // box is drawn without items or selection.
    const int list = FirstOf(view, "LISTBOX");
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const ControlView& control = view.controls[i];
        if ((control.style & WS_VISIBLE) == 0) continue;
        const CellRect cells = CellsOf(control.rect, place);
        // CellsOf gives width 0 to a control that starts at or beyond the right frame.
        if (cells.width <= 0) continue;
        ControlContext context;
        context.focused = active && state.focus == static_cast<int>(i);
        if (control.className == "EDIT") context.cursor = CursorOf(state, control);
        if (control.className == "LISTBOX") {
            context.items = static_cast<int>(i) == list ? &view.listItems : nullptr;
            context.selection = static_cast<int>(i) == list ? state.selection : -1;
            context.listTop = state.listTop;
        }
        DrawControl(canvas, control, cells, context);
        // state is const, so the first item shown is handed back through listTop. Without a drawn
        // list, the value the caller put there stays.
        if (static_cast<int>(i) == list) *listTop = context.listTop;
    }
}

// The first of the wordings that fits columns; the last one when none
// does.
std::string FirstThatFits(std::initializer_list<const char*> wordings, int columns) {
    // The wordings must run from longest to shortest, and there must be at least one, or a null
    // pointer would become the returned string.
    const char* chosen = nullptr;
    for (const char* wording : wordings) {
        chosen = wording;
        if (WidthOf(wording) <= columns) break;
    }
    return chosen;
}

}  // namespace

bool IsUsable(const ControlView& c) { return (c.style & WS_VISIBLE) != 0 && (c.style & WS_DISABLED) == 0; }
// The low four bits of a button's style are its type, a number rather than flags, so they are
// compared as a whole.
bool IsDefaultButton(const ControlView& c) { return c.className == "BUTTON" && (c.style & 0x0F) == BS_DEFPUSHBUTTON; }
bool TakesFocus(const ControlView& c) {
    return IsUsable(c) && (c.className == "EDIT" || c.className == "BUTTON" || c.className == "LISTBOX");
}

std::size_t CursorOf(const DialogState& state, const ControlView& field) {
    // The stored offset counts just for the text it was set in. With cursor 1 in "abc", a field
    // still holding "abc" gives 1, but one now holding "notes.txt" gives 9, its end. The min keeps
    // the offset inside the text.
    return field.text == state.cursorText ? std::min(state.cursor, field.text.size()) : field.text.size();
}

// Hidden and disabled controls are passed over, so a result other than -1 can take the focus if
// its class does.
int FirstOf(const DialogView& view, const char* className) {
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        if (view.controls[i].className == className && IsUsable(view.controls[i])) return static_cast<int>(i);
    }
    return -1;
}

// A usable name field comes first, then the default button, then the first usable button. A list
// box is not considered, so a dialog whose sole usable control is a list starts with -1.
int InitialFocus(const DialogView& view) {
    const int edit = FirstOf(view, "EDIT");
    if (edit >= 0) return edit;
    int firstButton = -1;
    for (std::size_t i = 0; i < view.controls.size(); ++i) {
        const ControlView& c = view.controls[i];
        if (c.className != "BUTTON" || !IsUsable(c)) continue;
        if (IsDefaultButton(c)) return static_cast<int>(i);
        if (firstButton < 0) firstButton = static_cast<int>(i);
    }
    return firstButton;
}

DialogPlace PlaceDialog(const DialogView& view, int columns, int rows) {
    const user::FrameInsets frame = user::DialogFrameOf(view.style);
    // view.rect includes the pixel frame, which is replaced by a frame one cell thick; hence the
    // insets come off here and 2 is added below. A client area of 300 by 100 pixels becomes 38 + 2
    // = 40 columns and 7 + 2 = 9 rows, placed at left 20, top 7 on an 80 by 24 terminal.
    const int clientWidth = std::max(0, view.rect.right - view.rect.left - 2 * frame.side);
    const int clientHeight = std::max(0, view.rect.bottom - view.rect.top - frame.top - frame.side);
    DialogPlace place;
    place.width = CeilDiv(clientWidth, PIXELS_PER_COLUMN) + 2;
    place.height = CeilDiv(clientHeight, PIXELS_PER_ROW) + 2;
    place.left = std::max(0, (columns - place.width) / 2);
    place.top = std::max(0, (rows - STATUS_ROWS - place.height) / 2);
    place.clientColumn = place.left + 1;
    place.clientRow = place.top + 1;
    return place;
}

CellRect CellsOf(const RECT& r, const DialogPlace& place) {
    const int column = FloorDiv(r.left, PIXELS_PER_COLUMN);
    const int row = FloorDiv(r.top, PIXELS_PER_ROW);
    // The edges are rounded outward, not the size: left 12 and right 60 give column 1 and end 8,
    // so 7 cells, where rounding the 48 pixels alone would give 6 and lose the last one.
    const int width = std::max(1, CeilDiv(r.right, PIXELS_PER_COLUMN) - column);
    const int height = std::max(1, CeilDiv(r.bottom, PIXELS_PER_ROW) - row);
    // The cells from the control's first column up to the one before the right frame; negative
    // when the control starts beyond it, which the max below turns into width 0.
    const int room = place.left + place.width - 1 - (place.clientColumn + column);
    return CellRect{place.clientColumn + column, place.clientRow + row, std::max(0, std::min(width, room)), height};
}

// Disabled or hidden buttons and fields do not count, and a dialog without controls is text only.
bool IsTextOnly(const DialogView& view) {
    for (const ControlView& control : view.controls) {
        if (TakesFocus(control)) return false;
    }
    return true;
}

// The text-only case must be tested first, since such a dialog has no field or list either and
// would get the wording for buttons.
std::string DialogKeysLine(const DialogView& view, int columns) {
    if (IsTextOnly(view)) {
        return FirstThatFits({" Enter, Escape, q, Space or a click: close", " Enter, Escape or q: close",
                              "Enter/Esc/q: close"},
                             columns);
    }
    if (FirstOf(view, "EDIT") < 0 && FirstOf(view, "LISTBOX") < 0) {
        return FirstThatFits({" Enter: OK   Escape: Cancel   Tab/Shift-Tab: next/previous", " Enter: OK   Escape: Cancel",
                              "Enter OK  Esc Cancel"},
                             columns);
    }
    return FirstThatFits({" Enter: OK or open folder   Escape: Cancel   Tab/Shift-Tab: next/previous   Up/Down: choose",
                          " Enter: OK/open   Escape: Cancel   Tab: next   Up/Down: choose",
                          " Enter: OK/open  Esc: Cancel  Tab: next", " Enter OK  Esc Cancel  Tab",
                          "Enter OK  Esc Cancel"},
                         columns);
}

std::string BoxKeysLine(int columns) {
    return FirstThatFits({" Enter: press   Escape: Cancel   Left/Right/Tab: choose a button   a letter: its button",
                          " Enter: press   Escape: Cancel   Left/Right: choose",
                          " Enter: press  Esc: Cancel", "Enter:go  Esc:Cancel"},
                         columns);
}

std::vector<std::string> AskForRoomLines(int needColumns, int needRows, int columns, int rows) {
    // A size is never cut in two: its blanks are no-break spaces (one cell
    // each) while the text is wrapped.
    const std::string HELD = "\xC2\xA0";
    const std::string need = std::to_string(needColumns) + HELD + "x" + HELD + std::to_string(needRows);
    const std::string have = std::to_string(columns) + HELD + "x" + HELD + std::to_string(rows);
    const std::string wordings[] = {
        "Make the terminal at least " + need + " (it is " + have + "); Escape cancels.",
        "Make the terminal at least " + need + "; Escape cancels.",
        "Needs " + need + "; Esc cancels",
        "Needs " + need,
    };
    std::vector<std::string> lines;
    // Stops at the first wording whose wrapped lines fit the height; if none does, lines keeps the
    // last and shortest one.
    for (const std::string& wording : wordings) {
        lines = WrapText(wording, static_cast<std::size_t>(std::max(columns, 1)));
        if (static_cast<int>(lines.size()) <= std::max(rows, 1)) break;
    }
    for (std::string& line : lines) {
        // After a replacement, at points to the new blank, so the next search carries on from
        // there.
        for (std::size_t at = line.find(HELD); at != std::string::npos; at = line.find(HELD, at)) {
            line.replace(at, HELD.size(), " ");
        }
    }
    return lines;
}

// Sizes everything first and draws afterwards: one dialog or box that does not fit replaces the
// whole screen with the request. In that case places and listTops are still filled, one entry per
// dialog, but boxButtons stays empty.
ScreenLayout LayOutScreen(const std::vector<DialogState>& dialogs, const BoxState* box, int columns, int rows) {
    ScreenLayout layout{Canvas(columns, rows), false, {}, {}, {}};
    Canvas& canvas = layout.canvas;
    const int room = rows - STATUS_ROWS;
    int needColumns = 0;
    int needRows = 0;
    for (const DialogState& state : dialogs) {
        layout.places.push_back(PlaceDialog(state.view, columns, rows));
        // Starts from the stored value, which DrawDialog may then update.
        layout.listTops.push_back(state.listTop);
        needColumns = std::max(needColumns, layout.places.back().width);
        needRows = std::max(needRows, layout.places.back().height);
    }
    BoxShape shape;
    if (box != nullptr) {
        shape = ShapeOfBox(box->box, columns);
        needColumns = std::max(needColumns, shape.width);
        needRows = std::max(needRows, shape.height);
    }
    if (needColumns > columns || needRows > room) {
        layout.tooSmall = true;
        // The status row is added back because the user resizes the whole terminal: a dialog 9
        // rows high on 9 rows has room for 8, and the request names 10 rows.
        const std::vector<std::string> lines = AskForRoomLines(needColumns, needRows + STATUS_ROWS, columns, rows);
        const int first = std::max(0, (rows - static_cast<int>(lines.size()) + 1) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            canvas.Put(0, first + static_cast<int>(i), lines[i], LOOK_BOLD, columns);
        }
        return layout;
    }
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        // A box takes the focus from every dialog, so no control behind it is drawn as focused.
        const bool active = box == nullptr && i + 1 == dialogs.size();
        DrawDialog(canvas, dialogs[i], layout.places[i], active, &layout.listTops[i]);
    }
    if (box != nullptr) DrawBox(canvas, *box, shape, room, &layout);
    // The box's keys take precedence, and the empty check must come before back(), which needs at
    // least one dialog.
    const std::string keys = box != nullptr ? BoxKeysLine(columns)
                             : dialogs.empty() ? std::string()
                                               : DialogKeysLine(dialogs.back().view, columns);
    // The row is filled first so that the reversed bar spans the full width even where the text is
    // shorter.
    canvas.Fill(0, rows - 1, columns, 1, LOOK_REVERSE);
    canvas.Put(0, rows - 1, keys, LOOK_REVERSE, columns);
    return layout;
}

}  // namespace drivers
