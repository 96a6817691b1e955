// FIX to decimal text in a PStr, and written to the output file; the steps
// themselves are PutFixedText's (fixed_text.h).
#include "export/number_format.h"

#include <cstring>

#include "export/pstr.h"
#include "export/write_primitives.h"

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out) {
    // The text is built where the formatter may write its whole words, then
    // copied: out need only hold the PStr.
    BYTE text[FIXED_TEXT_ROOM];
    const auto n = static_cast<int>(PutFixedText(value, decimals, trim != 0, text) - text);
    out[0] = static_cast<BYTE>(n);
    std::memcpy(out + 1, text, static_cast<std::size_t>(n));
    out[1 + n] = 0;
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
