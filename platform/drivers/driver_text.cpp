// Texts shared by the user drivers.
#include "driver_text.h"

#include <cstdio>

#include "platform/user.h"
#include "terminal_canvas.h"

namespace drivers {

// Works byte by byte: bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable in
// the log, while 0x1B is written as \x1B.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // The unsigned copy matters where char is signed: a byte such as 0xC3 would be negative
        // there and pass the "below 0x20" test.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out += "\"";
    return out;
}

std::string HandleText(HWND handle) { return Hex4(handle); }

// Only the low 16 bits are kept, so 0x12345 is shown as 0x2345; Hex8 is the one for full 32-bit
// values such as dialog styles.
std::string Hex4(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value & 0xFFFFu));
    return text;
}

std::string Hex8(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Only the type bits of the style choose the buttons; icon and default-button bits are masked off.
// Style 0x0021 has type 1, so it gives OK and Cancel. A type not listed gets a lone OK, so the
// result is never empty, and the functions below index it and call front() relying on that.
std::vector<BoxButton> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int DefaultAnswerOf(UINT style) {
    const std::vector<BoxButton> buttons = ButtonsOf(style);
    // The size test keeps index 1 valid: a lone OK box with MB_DEFBUTTON2 still answers IDOK,
    // while Yes/No with it answers IDNO.
    const bool second = (style & MB_DEFBUTTON2) != 0 && buttons.size() > 1;
    return buttons[second ? 1 : 0].answer;
}

int CancelAnswerOf(UINT style) {
    const std::vector<BoxButton> buttons = ButtonsOf(style);
    // The order of the wanted answers is the priority: Yes/No/Cancel gives IDCANCEL, and Yes/No
    // gives IDNO. A box with neither falls back to its first button, which is Abort for
    // Abort/Retry/Ignore.
    for (int wanted : {IDCANCEL, IDNO}) {
        for (const BoxButton& b : buttons) {
            if (b.answer == wanted) return wanted;
        }
    }
    return buttons.front().answer;
}

std::string AnswerName(int answer) {
    switch (answer) {
    case IDOK: return "IDOK";
    case IDCANCEL: return "IDCANCEL";
    case IDABORT: return "IDABORT";
    case IDRETRY: return "IDRETRY";
    case IDIGNORE: return "IDIGNORE";
    case IDYES: return "IDYES";
    case IDNO: return "IDNO";
    default: return std::to_string(answer);
    }
}

std::string BoxLogLine(const MessageBoxView& box, int answer) {
    return "box owner=" + HandleText(box.owner) + " style=" + Hex4(box.style) + " caption=" + Quoted(box.caption) +
           " text=" + Quoted(box.text) + " -> " + AnswerName(answer);
}

std::string DialogLogLine(const DialogView& dialog) {
    const int width = dialog.rect.right - dialog.rect.left;
    const int height = dialog.rect.bottom - dialog.rect.top;
    return "dialog owner=" + HandleText(dialog.owner) + " caption=" + Quoted(dialog.caption) +
           " style=" + Hex8(dialog.style) + " at=" + std::to_string(dialog.rect.left) + "," +
           std::to_string(dialog.rect.top) + " size=" + std::to_string(width) + "x" + std::to_string(height);
}

std::string DialogEndLogLine(int result) { return "dialog-end result=" + std::to_string(result); }

// Lines are filled greedily, one paragraph at a time. With width 7, "ab cdefg h" first holds "ab";
// adding "cdefg" would need 2+1+5 = 8 cells, so "ab" is closed, and then "cdefg h" fits in exactly
// 7. Spaces at the start or end of a paragraph are dropped, and a run between words shrinks to
// one. Width 0 gives no lines, while empty text gives one empty line.
std::vector<std::string> WrapText(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Text with CR LF line ends would otherwise keep the CR as part of its last word, where it
        // would count as four cells.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        std::string line;
        std::size_t lineCells = 0;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            while (at < paragraph.size() && paragraph[at] == ' ') ++at;
            std::size_t wordEnd = paragraph.find(' ', at);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            const std::string word = paragraph.substr(at, wordEnd - at);
            at = wordEnd;
            // Only trailing spaces were left in the paragraph, so there is no further word to
            // place.
            if (word.empty()) break;
            const auto wordCells = static_cast<std::size_t>(WidthOf(word));
            // The 1 is the space that would join the word to the line.
            if (!line.empty() && lineCells + 1 + wordCells > width) {
                lines.push_back(line);
                line.clear();
                lineCells = 0;
            }
            if (wordCells <= width) {
                if (!line.empty()) {
                    line += ' ';
                    ++lineCells;
                }
                line += word;
                lineCells += wordCells;
                continue;
            }
            // A word wider than a line is cut between its characters (a
            // character with its combining marks, or an escaped byte, is
            // never cut); its last piece starts the next line. A single
            // character wider than the line has a line of its own.
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
                lineCells = 0;
            }
            // With width 4, "abcdefghij" becomes "abcd" and "efgh", and "ij" stays open with 2
            // cells, so a following "k" still joins it as "ij k".
            for (const Glyph& glyph : GlyphsOf(word)) {
                const auto cells = static_cast<std::size_t>(glyph.width);
                // Testing lineCells first avoids an empty line before a glyph that is itself wider
                // than the line.
                if (lineCells > 0 && lineCells + cells > width) {
                    lines.push_back(line);
                    line.clear();
                    lineCells = 0;
                }
                // The source bytes are copied, not the glyph's shown form; otherwise an escaped
                // byte would be expanded here and its escape measured and drawn as ordinary text
                // later.
                line.append(word, glyph.start, glyph.end - glyph.start);
                lineCells += cells;
            }
        }
        // This is pushed even when empty, so blank lines in the text survive and a final line
        // break yields a last empty line.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace drivers
