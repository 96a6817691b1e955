// The character grid of the terminal driver and its rendering.
#include "terminal_canvas.h"

#include <algorithm>

namespace drivers {

Canvas::Canvas(int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

void Canvas::Put(int column, int row, const std::string& text, unsigned char look, int width) {
    if (row < 0 || row >= rows_) return;
    const int limit = width < 0 ? static_cast<int>(text.size()) : std::min(width, static_cast<int>(text.size()));
    for (int i = 0; i < limit; ++i) {
        const int c = column + i;
        if (c < 0) continue;
        if (c >= columns_) break;
        const auto u = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        Cell& cell = cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                            static_cast<std::size_t>(c)];
        cell.character = (u >= 0x20 && u < 0x7F) ? static_cast<char>(u) : '?';
        cell.look = look;
    }
}

void Canvas::Fill(int column, int row, int width, int height, unsigned char look) {
    for (int r = row; r < row + height; ++r) Put(column, r, std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), look);
}

void Canvas::Frame(int column, int row, int width, int height, const std::string& title) {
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
        std::string shown = " " + title + " ";
        if (static_cast<int>(shown.size()) > width - 4) shown = shown.substr(0, static_cast<std::size_t>(width - 4));
        Put(column + (width - static_cast<int>(shown.size())) / 2, row, shown, LOOK_BOLD);
    }
}

void Canvas::SetCursor(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
}

std::string Canvas::Render() const {
    std::string out = "\x1b[?25l\x1b[H";
    unsigned char current = 0xFF;
    for (int r = 0; r < rows_; ++r) {
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>(c)];
            if (cell.look != current) {
                out += "\x1b[0";
                if (cell.look & LOOK_BOLD) out += ";1";
                if (cell.look & LOOK_UNDERLINE) out += ";4";
                if (cell.look & LOOK_REVERSE) out += ";7";
                out += "m";
                current = cell.look;
            }
            out.push_back(cell.character);
        }
    }
    out += "\x1b[0m";
    if (cursorColumn_ >= 0 && cursorRow_ >= 0 && cursorColumn_ < columns_ && cursorRow_ < rows_) {
        out += "\x1b[" + std::to_string(cursorRow_ + 1) + ";" + std::to_string(cursorColumn_ + 1) + "H\x1b[?25h";
    }
    return out;
}

unsigned char Canvas::LookAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return LOOK_PLAIN;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)]
        .look;
}

std::string Canvas::RowText(int row) const {
    std::string text;
    if (row < 0 || row >= rows_) return text;
    for (int c = 0; c < columns_; ++c) {
        text.push_back(cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                              static_cast<std::size_t>(c)].character);
    }
    return text;
}

}  // namespace drivers
