// Texts, characters, blanks and line ends into the output file.
#include "export/write_primitives.h"

#include "export/pstr.h"
#include "export/text_list.h"
#include "output/out_file.h"

INT16 WritePStr(const BYTE* s) { return WriteBytes(PStrLength(s), s + 1); }

INT16 WriteChar(WORD character) {
    const BYTE byte = static_cast<BYTE>(character & 0xFF);
    return WriteBytes(1, &byte);
}

INT16 WriteLineEnd() {
    static constexpr BYTE LINE_END[2] = {0x0D, 0x0A};
    return WriteBytes(2, LINE_END);
}

INT16 WriteSpace() { return WriteChar(' '); }

void WriteListItem(INT16 list, INT16 item) {
    BYTE text[PSTR_BUFFER_SIZE];
    GetListText(text, list, item);
    WritePStr(text);
}

void WriteList(INT16 list) {
    BYTE text[PSTR_BUFFER_SIZE];
    // The item index stays a positive 16-bit number; the string table ends
    // long before it would wrap.
    for (INT16 item = 1; item > 0; ++item) {
        GetListText(text, list, item);
        if (PStrLength(text) == 0) break;
        WritePStr(text);
        WriteLineEnd();
    }
}
