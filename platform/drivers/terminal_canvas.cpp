// The character grid of the terminal driver, what a text looks like in its
// cells, and its rendering.
#include "terminal_canvas.h"

#include <algorithm>
#include <cstdio>

namespace drivers {

namespace {

// Continuation bytes have the bit form 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of a valid, shortest UTF-8 sequence at offset (its length
// in *length), or -1.
long DecodeAt(const std::string& text, std::size_t offset, std::size_t* length) {
    // The lead byte tells the length and carries the top bits. 0xC0 and 0xC1 are left out because
    // they could only start overlong forms of ASCII. *length is written only on success.
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t n = 0;
    long code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        code = lead & 0x07;
    } else {
        return -1;
    }
    // A sequence cut off by the end of the text is refused before any byte past the end is read.
    if (offset + n > text.size()) return -1;
    for (std::size_t i = 1; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (!IsContinuation(byte)) return -1;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond U+10FFFF are no
    // characters.
    if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return -1;
    }
    *length = n;
    return code;
}

struct Range {
    long first;
    long last;
};

// Both ends of a range belong to it.
bool InRanges(long code, const Range* ranges, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (code >= ranges[i].first && code <= ranges[i].last) return true;
    }
    return false;
}

// Characters a terminal must not be handed: C1 controls, the marks and
// overrides that reorder text, and the other invisible format controls.
constexpr Range UNSHOWN[] = {{0x80, 0x9F},     {0x061C, 0x061C}, {0x200B, 0x200F}, {0x202A, 0x202E},
                             {0x2060, 0x2069}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
// Combining marks: no cell of their own.
constexpr Range COMBINING[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                               {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};
// Characters two cells wide.
constexpr Range WIDE[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
                          {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
                          {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                          {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};

std::string Escaped(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

}  // namespace

// Splits the text into pieces whose [start, end) spans follow each other without gaps, so callers
// can cut the source at any glyph border.
std::vector<Glyph> GlyphsOf(const std::string& text) {
    std::vector<Glyph> glyphs;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            glyphs.push_back(Glyph{std::string(1, static_cast<char>(byte)), 1, at, at + 1});
            ++at;
            continue;
        }
        std::size_t length = 0;
        // Control bytes and 0x7F never reach the decoder; they get -1 like a malformed byte and
        // are escaped below.
        const long code = byte >= 0x80 ? DecodeAt(text, at, &length) : -1;
        if (code < 0 || InRanges(code, UNSHOWN, std::size(UNSHOWN))) {
            // Each byte escaped: a valid but unshown character too, so that
            // what is seen is exactly what the name holds.
            const std::size_t bytes = code < 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i) {
                glyphs.push_back(Glyph{Escaped(static_cast<unsigned char>(text[at + i])), 4, at + i, at + i + 1});
            }
            at += bytes;
            continue;
        }
        const std::string bytes = text.substr(at, length);
        // The mark extends the previous glyph without adding width: "e" and U+0301 become one
        // glyph of 1 cell spanning 3 bytes. The size limit stops a long run of marks from piling
        // up in one cell. A glyph starting with a backslash is not joined, because Put spreads an
        // escape over cells byte by byte and would lose the mark.
        if (InRanges(code, COMBINING, std::size(COMBINING)) && !glyphs.empty() && glyphs.back().shown.size() < 16 &&
            glyphs.back().shown[0] != '\\') {
            glyphs.back().shown += bytes;
            glyphs.back().end = at + length;
        } else if (InRanges(code, COMBINING, std::size(COMBINING))) {
            // A mark with nothing to join shows on a blank.
            glyphs.push_back(Glyph{" " + bytes, 1, at, at + length});
        } else {
            glyphs.push_back(Glyph{bytes, InRanges(code, WIDE, std::size(WIDE)) ? 2 : 1, at, at + length});
        }
        at += length;
    }
    return glyphs;
}

// Counts cells, not bytes: "a", one CJK character and a 0x07 byte take 1 + 2 + 4 = 7.
int WidthOf(const std::string& text) {
    int width = 0;
    for (const Glyph& glyph : GlyphsOf(text)) width += glyph.width;
    return width;
}

// Sizes below 1 are raised to 1, so there is at least one cell. cells_ is sized from the adjusted
// members, which works because they are declared before it in the class.
Canvas::Canvas(int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

// Cells are stored row by row: column 3 of row 2 on 80 columns is index 163. There is no range
// check, so callers must clip first.
Canvas::Cell& Canvas::At(int column, int row) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
}

// Must run before the cell is overwritten, since it reads the old content to find the other half.
// An empty cell is a right half, so its left neighbour is blanked; a cell followed by an empty one
// is a left half, so the right neighbour is blanked. Only the text changes; the neighbour keeps
// its look.
void Canvas::Detach(int column, int row) {
    Cell& cell = At(column, row);
    if (cell.text.empty() && column > 0) At(column - 1, row).text = " ";
    if (!cell.text.empty() && column + 1 < columns_ && At(column + 1, row).text.empty()) At(column + 1, row).text = " ";
}

void Canvas::Put(int column, int row, const std::string& text, unsigned char look, int width) {
    if (row < 0 || row >= rows_) return;
    // A negative width means no limit but the canvas edge. A width larger than the text does not
    // pad it.
    const int limit = width < 0 ? columns_ : width;
    // Printable ASCII, the most of what is drawn: a cell a byte.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        const int count = std::min(limit, static_cast<int>(text.size()));
        for (int i = 0; i < count; ++i) {
            const int c = column + i;
            // Cells left of the canvas are skipped but still count against the limit: "abcd" at
            // column -2 draws "cd" in columns 0 and 1.
            if (c < 0) continue;
            if (c >= columns_) break;
            Detach(c, row);
            Cell& cell = At(c, row);
            cell.text.assign(1, text[static_cast<std::size_t>(i)]);
            cell.look = look;
        }
        return;
    }
    int used = 0;
    for (const Glyph& glyph : GlyphsOf(text)) {
        // With a limit of 3, two wide characters give the first one in cells 0 and 1 and a blank
        // in cell 2, so no half character and no old content remains there.
        if (used + glyph.width > limit) {
            // What is left of the room, blank.
            for (; used < limit; ++used) {
                const int c = column + used;
                if (c < 0) continue;
                if (c >= columns_) break;
                Detach(c, row);
                At(c, row) = Cell{" ", look};
            }
            break;
        }
        const int c = column + used;
        used += glyph.width;
        // A wide character that would start in the last column is replaced by a blank.
        if (c + glyph.width > columns_) {
            if (c < columns_ && c >= 0) {
                Detach(c, row);
                At(c, row) = Cell{" ", look};
            }
            break;
        }
        // A glyph that starts left of the canvas is dropped whole, after its width was counted, so
        // the ones after it keep their places.
        if (c < 0) continue;
        if (glyph.width == 2) {
            // Both cells are detached before either is written. Detaching the second one after
            // writing the first could take an old right half there for part of the new character
            // and blank it.
            Detach(c, row);
            Detach(c + 1, row);
            At(c, row) = Cell{glyph.shown, look};
            At(c + 1, row) = Cell{"", look};
        } else if (glyph.width == 1) {
            Detach(c, row);
            At(c, row) = Cell{glyph.shown, look};
        } else {
            // An escaped byte: one ASCII character a cell.
            for (int i = 0; i < glyph.width && c + i < columns_; ++i) {
                Detach(c + i, row);
                At(c + i, row) = Cell{std::string(1, glyph.shown[static_cast<std::size_t>(i)]), look};
            }
        }
    }
}

// Drawing goes through Put, so the rectangle is clipped to the canvas and wide characters on its
// border are blanked properly. A negative width counts as 0.
void Canvas::Fill(int column, int row, int width, int height, unsigned char look) {
    for (int r = row; r < row + height; ++r) Put(column, r, std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), look);
}

void Canvas::Frame(int column, int row, int width, int height, const std::string& title) {
    // Smaller rectangles have no room for two corners each way, and width - 2 would turn into a
    // huge length for the string.
    if (width < 2 || height < 2) return;
    const std::string inner(static_cast<std::size_t>(width - 2), '-');
    Put(column, row, "+" + inner + "+");
    Put(column, row + height - 1, "+" + inner + "+");
    for (int r = row + 1; r < row + height - 1; ++r) {
        Put(column, r, "|");
        Fill(column + 1, r, width - 2, 1);
        Put(column + width - 1, r, "|");
    }
    if (!title.empty() && width > 6) {
        const std::string shown = " " + title + " ";
        // The title, with a blank on each side, is held to width - 4 cells, so the corner and at
        // least one dash remain at both ends. In a width of 20, "Save" takes 6 cells and starts 7
        // cells from the left corner.
        const int shownWidth = std::min(WidthOf(shown), width - 4);
        Put(column + (width - shownWidth) / 2, row, shown, LOOK_BOLD, shownWidth);
    }
}

// Any position is accepted here; Render shows the cursor only when it lies on the canvas.
void Canvas::SetCursor(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
}

std::string Canvas::Render() const {
    // The cursor is hidden and sent home first, so it is not seen running over the screen during
    // painting.
    std::string out = "\x1b[?25l\x1b[H";
    // No combination of the look bits equals 0xFF, so the first cell always sets its attributes,
    // whatever state the terminal was in.
    unsigned char current = 0xFF;
    for (int r = 0; r < rows_; ++r) {
        // Each row is positioned explicitly instead of relying on line wrap, so a terminal that
        // measures some character differently can't shift the rows below.
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>(c)];
            if (cell.look != current) {
                // Every change of look starts from a reset, as the codes only switch attributes
                // on; bold with reverse becomes "0;1;7".
                out += "\x1b[0";
                if (cell.look & LOOK_BOLD) out += ";1";
                if (cell.look & LOOK_UNDERLINE) out += ";4";
                if (cell.look & LOOK_REVERSE) out += ";7";
                out += "m";
                current = cell.look;
            }
            // The right half of a wide character adds nothing, as the terminal has already moved
            // past it.
            out += cell.text;
        }
    }
    out += "\x1b[0m";
    if (cursorColumn_ >= 0 && cursorRow_ >= 0 && cursorColumn_ < columns_ && cursorRow_ < rows_) {
        // Terminal positions are row first and count from 1: column 4, row 2 is sent as "3;5H".
        out += "\x1b[" + std::to_string(cursorRow_ + 1) + ";" + std::to_string(cursorColumn_ + 1) + "H\x1b[?25h";
    }
    return out;
}

unsigned char Canvas::LookAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return LOOK_PLAIN;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)]
        .look;
}

std::string Canvas::CellText(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return "";
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)]
        .text;
}

std::string Canvas::RowText(int row) const {
    std::string text;
    if (row < 0 || row >= rows_) return text;
    // A wide character appears once, because its second cell is empty, so the text may hold fewer
    // characters than there are columns.
    for (int c = 0; c < columns_; ++c) text += CellText(c, row);
    return text;
}

}  // namespace drivers
