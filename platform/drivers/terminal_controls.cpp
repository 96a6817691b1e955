// One drawing function per control class.
#include "terminal_controls.h"

#include <algorithm>

#include "driver_text.h"
#include "platform/user.h"

namespace drivers {

namespace {

using DrawFunction = void (*)(Canvas&, const ControlView&, const std::string&, const CellRect&, ControlContext&);

void DrawStatic(Canvas& canvas, const ControlView& control, const std::string& text, const CellRect& cells,
                ControlContext&) {
    const std::vector<std::string> lines = WrapText(text, static_cast<std::size_t>(cells.width));
    for (int line = 0; line < cells.height && line < static_cast<int>(lines.size()); ++line) {
        const std::string& shown = lines[static_cast<std::size_t>(line)];
        const int spare = cells.width - WidthOf(shown);
        int offset = 0;
        if ((control.style & 0x03) == SS_CENTER) offset = spare / 2;
        if ((control.style & 0x03) == SS_RIGHT) offset = spare;
        canvas.Put(cells.column + offset, cells.row + line, shown);
    }
}

void DrawButton(Canvas& canvas, const ControlView& control, const std::string& text, const CellRect& cells,
                ControlContext& context) {
    const std::string label = "< " + text + " >";
    // A label wider than the cells starts at their left edge, not before it. "OK" in 12 cells
    // gives the label "< OK >", 6 wide, at offset 3; the cursor goes 2 further, past "< ", onto
    // the O.
    const int offset = std::max(0, (cells.width - WidthOf(label)) / 2);
    unsigned char look = IsDefaultButton(control) ? LOOK_BOLD : LOOK_PLAIN;
    if (context.focused) look = LOOK_FOCUS;
    canvas.Put(cells.column + offset, cells.row, label, look, cells.width);
    if (context.focused) canvas.SetCursor(cells.column + offset + 2, cells.row);
}

void DrawEdit(Canvas& canvas, const ControlView&, const std::string& text, const CellRect& cells,
              ControlContext& context) {
    // The field shows as much of the text as fits, with room for the
    // cursor after it; a text longer than the field scrolls so that the
    // cursor is always in view.
    const std::vector<Glyph> glyphs = GlyphsOf(text);
    // npos comes down to the text's size here, and so does an offset past the end.
    const std::size_t cursor = std::min(context.cursor, text.size());
    // The glyph the cursor stands before: the first that ends past it, so an offset inside a
    // multi-byte glyph counts as the start of that glyph. With the cursor at the end there is
    // none, and the count of glyphs stays.
    std::size_t cursorGlyph = glyphs.size();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].end > cursor) {
            cursorGlyph = i;
            break;
        }
    }
    const int room = std::max(1, cells.width - 1);
    // The first glyph shown: as far left as lets the cursor be seen.
    std::size_t first = 0;
    // The cells between the first glyph shown and the cursor. In a field 10 wide, room is 9: with
    // 12 one-cell glyphs and the cursor at the end, three are dropped, before falls to 9 and the
    // cursor takes the field's last cell.
    int before = 0;
    for (std::size_t i = 0; i < cursorGlyph; ++i) before += glyphs[i].width;
    while (first < cursorGlyph && before > room) before -= glyphs[first++].width;
    std::string shown;
    for (std::size_t i = first; i < glyphs.size(); ++i) {
        shown.append(text, glyphs[i].start, glyphs[i].end - glyphs[i].start);
    }
    const unsigned char look = context.focused ? LOOK_FOCUS : LOOK_UNDERLINE;
    // Filled first, so that the look covers the whole width and not just the text.
    canvas.Fill(cells.column, cells.row, cells.width, 1, look);
    canvas.Put(cells.column, cells.row, shown, look, cells.width);
    if (context.focused) canvas.SetCursor(cells.column + before, cells.row);
}

void DrawList(Canvas& canvas, const ControlView&, const std::string&, const CellRect& cells,
              ControlContext& context) {
    static const std::vector<std::string> none;
    const std::vector<std::string>& items = context.items != nullptr ? *context.items : none;
    const int count = static_cast<int>(items.size());
    // A choice past the end counts as the last item; in an empty list that is -1, no choice.
    const int selection = context.selection < count ? context.selection : count - 1;
    int& top = context.listTop;
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs it no lower
    // than the lower one.
    top = std::clamp(top, 0, std::max(0, count - 1));
    if (selection >= 0 && selection < top) top = selection;
    // Scrolls just far enough for the chosen item to be on the last line: with 5 rows and item 7
    // chosen, top becomes 3 and items 3 to 7 show.
    if (selection >= top + cells.height) top = selection - cells.height + 1;
    if (items.empty()) canvas.Put(cells.column, cells.row, "(none)", LOOK_PLAIN, cells.width);
    for (int line = 0; line < cells.height && top + line < count; ++line) {
        const int item = top + line;
        unsigned char look = LOOK_PLAIN;
        if (item == selection) look = context.focused ? LOOK_FOCUS : LOOK_BOLD;
        // A focused list without a choice shows where the focus is on its
        // first line (and Enter opens that item).
        if (context.focused && selection < 0 && line == 0) look = LOOK_UNDERLINE;
        canvas.Fill(cells.column, cells.row + line, cells.width, 1, look);
        canvas.Put(cells.column, cells.row + line, items[static_cast<std::size_t>(item)], look, cells.width);
    }
    if (context.focused) {
        const int line = selection >= 0 ? selection - top : 0;
        canvas.SetCursor(cells.column, cells.row + line);
    }
}

void DrawCombo(Canvas& canvas, const ControlView&, const std::string& text, const CellRect& cells,
               ControlContext& context) {
    const unsigned char look = context.focused ? LOOK_FOCUS : LOOK_UNDERLINE;
    canvas.Fill(cells.column, cells.row, cells.width, 1, look);
    // The text is held two cells short of the width: one stays blank, the last takes the "v".
    canvas.Put(cells.column, cells.row, text, look, std::max(0, cells.width - 2));
    canvas.Put(cells.column + cells.width - 1, cells.row, "v", look);
    if (context.focused) canvas.SetCursor(cells.column, cells.row);
}

void DrawPlain(Canvas& canvas, const ControlView&, const std::string& text, const CellRect& cells, ControlContext&) {
    canvas.Put(cells.column, cells.row, text, LOOK_PLAIN, cells.width);
}

struct ClassDrawing {
    const char* className;
    DrawFunction draw;
};

constexpr ClassDrawing DRAWINGS[] = {
    {"STATIC", DrawStatic}, {"BUTTON", DrawButton}, {"EDIT", DrawEdit},
    {"LISTBOX", DrawList},  {"COMBOBOX", DrawCombo},
};

}  // namespace

// A "&" is skipped and the character after it copied whatever it is, which is how "&&" leaves one.
// A "&" at the very end has nothing after it and stays: "Save && &Quit&" shows as "Save & Quit&".
std::string WithoutMnemonics(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

void DrawControl(Canvas& canvas, const ControlView& control, const CellRect& cells, ControlContext& context) {
    DrawFunction draw = DrawPlain;
    for (const ClassDrawing& drawing : DRAWINGS) {
        if (control.className == drawing.className) draw = drawing.draw;
    }
    draw(canvas, control, WithoutMnemonics(control.text), cells, context);
}

}  // namespace drivers
