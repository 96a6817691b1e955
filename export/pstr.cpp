// The few operations that build text in a PStr.
#include "export/pstr.h"

#include <cstring>

void LongToPStr(LONG value, BYTE* out) {
    // The magnitude as an unsigned number, so that -2147483648 has one.
    DWORD magnitude = value < 0 ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int n = 0;
    if (value < 0) out[1 + n++] = '-';
    while (count > 0) out[1 + n++] = static_cast<BYTE>(digits[--count]);
    out[0] = static_cast<BYTE>(n);
    out[1 + n] = 0;
}

void PStrDelete(BYTE* s, INT16 index, INT16 count) {
    const int n = s[0];
    if (index < 1 || count < 1 || index > n) return;
    int newLength;
    if (index + count > n) {
        // Everything from index on goes.
        newLength = index - 1;
    } else {
        for (int from = index + count; from <= n; ++from) s[from - count] = s[from];
        newLength = n - count;
    }
    s[0] = static_cast<BYTE>(newLength);
    s[1 + newLength] = 0;
}

void PStrInsert(const BYTE* source, BYTE* target, INT16 index, BYTE limit) {
    const int n = target[0];
    if (index < 1 || index > n + 1) return;
    // A copy of the source, since it may be the target itself.
    BYTE inserted[PSTR_MAX_LENGTH];
    const int m = source[0];
    std::memcpy(inserted, source + 1, static_cast<std::size_t>(m));

    const int whole = n + m;
    const int kept = whole < limit ? whole : limit;
    // The characters from index on move up by m, the last one first; those
    // that would land past the limit are dropped.
    for (int from = n; from >= index; --from) {
        if (from + m <= kept) target[from + m] = target[from];
    }
    for (int i = 0; i < m && index + i <= kept; ++i) target[index + i] = inserted[i];
    target[0] = static_cast<BYTE>(kept);
    target[1 + kept] = 0;
}
