// The few operations that build text in a PStr.
#include "export/pstr.h"

#include <cstring>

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
