// The local heap of a data segment. Nothing here needs a heap of its own:
// LocalInit only checks that the heap would fit its segment.
#include "platform/farptr.h"
#include "platform/kernel.h"

BOOL LocalInit(WORD segment, WORD start, WORD end) {
    DWORD limit = SelectorLimit(segment);
    if (limit == 0 || start >= end || end > limit) return FALSE;
    return TRUE;
}

void UnlockSegment(WORD /*segment*/) {}
