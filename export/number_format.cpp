// FIX to decimal text in a PStr, and written to the output file; the steps
// themselves are PutFixedText's (fixed_text.h).
#include "export/number_format.h"

#include "export/pstr.h"
#include "export/write_primitives.h"

void FormatFixed(FIX value, INT16 decimals, BYTE trim, BYTE* out) {
    const int n = PutFixedText(value, decimals, trim != 0, out + 1);
    out[0] = static_cast<BYTE>(n);
    out[1 + n] = 0;
}

void WriteFixed(FIX value, INT16 decimals) {
    BYTE text[PSTR_BUFFER_SIZE];
    FormatFixed(value, decimals, 1, text);
    WritePStr(text);
}
