// A PStr made from a NUL-terminated text, for tests that hand the module a
// file name or a text as it keeps them.
#pragma once

#include "export/pstr.h"

namespace pq7test {

// Makes s the text, cut at limit characters (a null text gives the empty
// PStr). s's buffer must hold limit + 2 bytes.
inline void PStrFromText(LPCSTR text, BYTE* s, BYTE limit = PSTR_MAX_LENGTH) {
    int n = 0;
    if (text != nullptr) {
        while (n < limit && text[n] != '\0') {
            s[1 + n] = static_cast<BYTE>(text[n]);
            ++n;
        }
    }
    s[0] = static_cast<BYTE>(n);
    s[1 + n] = 0;
}

}  // namespace pq7test
