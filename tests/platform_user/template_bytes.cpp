/*
 * Turns a DialogSpec into the bytes of a Win32 dialog template, so that tests can feed the dialog
 * code both well-formed and miscounted input. BuildTemplate appends the fields strictly in order
 * to one growing vector through the small writers, which put the low byte first. The position in
 * that vector also decides the padding before each item.
 */
#include "template_bytes.h"

namespace usertest {

namespace {

void Word(std::vector<BYTE>& out, WORD v) {
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>(v >> 8));
}
void DoubleWord(std::vector<BYTE>& out, DWORD v) {
    Word(out, static_cast<WORD>(v & 0xFFFF));
    Word(out, static_cast<WORD>(v >> 16));
}
// Widens each byte to one 16-bit unit, so text is limited to characters below 256. Reading it as
// unsigned char keeps 0xE9 at 0x00E9 instead of 0xFFE9.
void Utf16(std::vector<BYTE>& out, const std::string& text) {
    for (unsigned char c : text) Word(out, c);
    Word(out, 0);
}

}  // namespace

std::vector<BYTE> BuildTemplate(const DialogSpec& spec) {
    std::vector<BYTE> out;
    DoubleWord(out, spec.style);
    DoubleWord(out, 0);
    // An override changes the count in the header but not the items written, so the two can
    // disagree on purpose.
    Word(out, spec.countOverride ? *spec.countOverride : static_cast<WORD>(spec.items.size()));
    Word(out, static_cast<WORD>(spec.x));
    Word(out, static_cast<WORD>(spec.y));
    Word(out, static_cast<WORD>(spec.cx));
    Word(out, static_cast<WORD>(spec.cy));
    Word(out, 0);  // menu
    Word(out, 0);  // class
    Utf16(out, spec.caption);
    // The font fields exist just when this style bit is set; a reader would otherwise take them
    // for the first item.
    if (spec.style & 0x40) {
        Word(out, spec.pointSize);
        Utf16(out, spec.face);
    }
    // Items start on a multiple of 4 from the template's start. Without a font, the caption "A"
    // ends the header at byte 26, so two zeros follow and the item starts at 28.
    for (const ItemSpec& item : spec.items) {
        while (out.size() % 4 != 0) out.push_back(0);
        DoubleWord(out, item.style);
        DoubleWord(out, 0);
        Word(out, static_cast<WORD>(item.x));
        Word(out, static_cast<WORD>(item.y));
        Word(out, static_cast<WORD>(item.cx));
        Word(out, static_cast<WORD>(item.cy));
        Word(out, item.id);
        if (item.classOrdinal != 0) {
            // 0xFFFF in place of the first character says that a class ordinal follows instead of
            // a name.
            Word(out, 0xFFFF);
            Word(out, item.classOrdinal);
        } else {
            Utf16(out, item.className);
        }
        Utf16(out, item.title);
        Word(out, static_cast<WORD>(item.extra.size()));
        out.insert(out.end(), item.extra.begin(), item.extra.end());
    }
    return out;
}

DialogSpec AboutLikeDialog() {
    DialogSpec spec;
    spec.cx = 115;
    spec.cy = 64;
    const DWORD centred = 0x50020001;
    spec.items = {
        {centred, 5, 10, 105, 12, 0xFFFF, 0, "STATIC", "Export Paths", {}},
        {centred, 5, 25, 105, 20, 0xFFFF, 0, "STATIC", "A copyright line that is long enough to wrap", {}},
        {centred, 5, 48, 105, 12, 0xFFFF, 0, "STATIC", "version 1.0", {}},
    };
    return spec;
}

}  // namespace usertest
