// Dialog templates built byte by byte for the tests, and a dialog
// procedure that records what it is sent.
#include "template_bytes.h"

#include "platform/user.h"

namespace pq7test {

namespace {

// Low byte first, whatever the host's byte order: 0x1234 is written as 34 12.
void Word(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>(v >> 8));
}
// Low word first, so 0x50020001 comes out as 01 00 02 50.
void DoubleWord(std::vector<BYTE>& out, DWORD v) {
    Word(out, static_cast<WORD>(v & 0xFFFF));
    Word(out, static_cast<WORD>(v >> 16));
}
// Each byte becomes one 16-bit unit, with no decoding of multi-byte text. Reading it as unsigned
// char keeps 0xE9 as E9 00 instead of sign-extending it. An empty string is just the terminating
// zero word.
void Utf16(std::vector<BYTE>& out, const std::string& text) {
    for (unsigned char c : text) Word(out, c);
    Word(out, 0);
}
// The style and extended style that begin the dialog and each item: in the
// extended form after a help id and in the other order.
void Styles(std::vector<BYTE>& out, bool extended, DWORD style) {
    if (extended) {
        DoubleWord(out, 0);  // help id
        DoubleWord(out, 0);  // extended style
        DoubleWord(out, style);
    } else {
        DoubleWord(out, style);
        DoubleWord(out, 0);
    }
}

}  // namespace

std::vector<BYTE> BuildTemplate(const DialogLayout& layout) {
    std::vector<BYTE> out;
    if (layout.extended) {
        // These two words must come before the styles, as they are what tells a reader that the
        // extended layout follows.
        Word(out, 1);
        Word(out, 0xFFFF);
    }
    Styles(out, layout.extended, layout.style);
    // The override changes only the number in the header. The loop below still writes every item,
    // so the two can be made to disagree.
    Word(out, layout.countOverride ? *layout.countOverride : static_cast<WORD>(layout.items.size()));
    Word(out, static_cast<WORD>(layout.x));
    Word(out, static_cast<WORD>(layout.y));
    Word(out, static_cast<WORD>(layout.cx));
    Word(out, static_cast<WORD>(layout.cy));
    Word(out, 0);  // menu
    Word(out, 0);  // class
    Utf16(out, layout.caption);
    // The font fields exist only when this style bit is set. Without it the items follow the
    // caption directly, and a reader would take font bytes for an item.
    if (layout.style & 0x40) {
        Word(out, layout.pointSize);
        if (layout.extended) {
            Word(out, 400);  // weight
            out.push_back(0);  // italic
            out.push_back(1);  // character set
        }
        Utf16(out, layout.face);
    }
    // Each item starts at a multiple of 4 counted from the template's start. A plain default
    // layout with the caption "A" has 38 bytes here, so two zero bytes bring the first item to 40.
    for (const ItemLayout& item : layout.items) {
        while (out.size() % 4 != 0) out.push_back(0);
        Styles(out, layout.extended, item.style);
        Word(out, static_cast<WORD>(item.x));
        Word(out, static_cast<WORD>(item.y));
        Word(out, static_cast<WORD>(item.cx));
        Word(out, static_cast<WORD>(item.cy));
        // The id is a double word in the extended form and a single word in the plain one.
        if (layout.extended) {
            DoubleWord(out, item.id);
        } else {
            Word(out, item.id);
        }
        // 0xFFFF marks a class given by number; otherwise the class name is spelled out as a
        // string.
        if (item.classOrdinal != 0) {
            Word(out, 0xFFFF);
            Word(out, item.classOrdinal);
        } else {
            Utf16(out, item.className);
        }
        Utf16(out, item.title);
        // The count covers the extra bytes alone, not this word itself.
        Word(out, static_cast<WORD>(item.extra.size()));
        out.insert(out.end(), item.extra.begin(), item.extra.end());
    }
    return out;
}

DialogLayout AboutLikeDialog() {
    DialogLayout layout;
    layout.cx = 115;
    layout.cy = 64;
    const DWORD centred = 0x50020001;
    // The ordinal is 0 in all three, so the class goes out as the name STATIC, and they share the
    // id 0xFFFF.
    layout.items = {
        {centred, 5, 10, 105, 12, 0xFFFF, 0, "STATIC", "Export Paths", {}},
        {centred, 5, 25, 105, 20, 0xFFFF, 0, "STATIC", "A copyright line that is long enough to wrap", {}},
        {centred, 5, 48, 105, 12, 0xFFFF, 0, "STATIC", "version 1.0", {}},
    };
    return layout;
}

namespace {
Behaviour& CurrentBehaviour() {
    static Behaviour behaviour = nullptr;
    return behaviour;
}
}  // namespace

// One list for the whole process: it keeps growing until a caller clears it through the reference.
std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
}

void SetBehaviour(Behaviour behaviour) { CurrentBehaviour() = behaviour; }

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the behaviour runs, so messages the behaviour itself causes come later in
    // the list.
    Messages().push_back(Message{dialog, message, wParam, lParam});
    return CurrentBehaviour() != nullptr ? CurrentBehaviour()(dialog, message, wParam, lParam) : FALSE;
}

std::vector<std::string> CommandsAndClicks() {
    std::vector<std::string> seen;
    for (const Message& m : Messages()) {
        const std::string low = std::to_string(LOWORD(static_cast<DWORD>(m.lParam)));
        const std::string high = std::to_string(HIWORD(static_cast<DWORD>(m.lParam)));
        if (m.message == WM_COMMAND) {
            // A nonzero low word is written as "ctl" so that the expected text does not depend on
            // its value. With wParam 1 and lParam 0 the line is "command 1 0 0".
            seen.push_back("command " + std::to_string(m.wParam) + " " + (low == "0" ? "0" : "ctl") + " " + high);
        } else if (m.message == WM_LBUTTONDOWN) {
            seen.push_back("click " + low + "," + high + " wParam=" + std::to_string(m.wParam));
        } else if (m.message != WM_INITDIALOG) {
            seen.push_back("message " + std::to_string(m.message));
        }
    }
    return seen;
}

}  // namespace pq7test
