// The name field's line editing.
#include "terminal_line_edit.h"

namespace drivers {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of a valid UTF-8 sequence at offset, or 1 for a byte that
// starts none (it then stands alone).
std::size_t SequenceAt(const std::string& text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (offset + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[offset + i]))) return 1;
    }
    return length;
}

bool IsWordEnd(char c) { return c == ' ' || c == '/' || c == '\\'; }

}  // namespace

std::size_t NextCharacter(const std::string& text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return offset + SequenceAt(text, offset);
}

std::size_t PreviousCharacter(const std::string& text, std::size_t offset) {
    if (offset == 0) return 0;
    if (offset > text.size()) return text.size();
    // Back over up to three continuation bytes to a lead byte whose
    // sequence ends exactly here; otherwise the last byte stands alone.
    for (std::size_t back = 2; back <= 4 && back <= offset; ++back) {
        const std::size_t start = offset - back;
        if (!IsContinuation(static_cast<unsigned char>(text[start + 1]))) break;
        if (SequenceAt(text, start) == back) return start;
    }
    return offset - 1;
}

// A character typed next to stray bytes may make a whole character of them
// around the cursor: the cursor then goes to that character's end, so that
// it always stands at a character's start.
void SettleCursor(LineEdit& line) {
    std::size_t at = 0;
    while (at < line.cursor) at = NextCharacter(line.text, at);
    line.cursor = at;
}

bool ApplyKey(LineEdit& line, const Key& key);

bool EditLine(LineEdit& line, const Key& key) {
    if (!ApplyKey(line, key)) return false;
    SettleCursor(line);
    return true;
}

bool ApplyKey(LineEdit& line, const Key& key) {
    std::string& text = line.text;
    std::size_t& cursor = line.cursor;
    if (cursor > text.size()) cursor = text.size();
    switch (key.kind) {
    case Key::Kind::Character: {
        const std::string inserted = key.text.empty() ? std::string(1, key.character) : key.text;
        text.insert(cursor, inserted);
        cursor += inserted.size();
        return true;
    }
    case Key::Kind::Left:
        cursor = PreviousCharacter(text, cursor);
        return true;
    case Key::Kind::Right:
        cursor = NextCharacter(text, cursor);
        return true;
    case Key::Kind::Home:
        cursor = 0;
        return true;
    case Key::Kind::End:
        cursor = text.size();
        return true;
    case Key::Kind::Backspace: {
        const std::size_t from = PreviousCharacter(text, cursor);
        text.erase(from, cursor - from);
        cursor = from;
        return true;
    }
    case Key::Kind::Delete:
        text.erase(cursor, NextCharacter(text, cursor) - cursor);
        return true;
    case Key::Kind::KillToStart:
        text.erase(0, cursor);
        cursor = 0;
        return true;
    case Key::Kind::KillWord: {
        std::size_t from = cursor;
        while (from > 0 && IsWordEnd(text[from - 1])) --from;
        while (from > 0 && !IsWordEnd(text[from - 1])) from = PreviousCharacter(text, from);
        text.erase(from, cursor - from);
        cursor = from;
        return true;
    }
    case Key::Kind::KillToEnd:
        text.erase(cursor);
        return true;
    default:
        return false;
    }
}

}  // namespace drivers
