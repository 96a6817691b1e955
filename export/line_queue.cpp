// The queued numbers of a subpath's lines, formatted one after another.
#include "export/line_queue.h"

// Reserves the worst case once, formats each number over its predecessor's surplus bytes, and
// commits only what was used.
QueuedNumber* WriteLineQueue(LineQueue* queue, const QueuedNumber* end) {
    const auto count = static_cast<int>(end - queue->number);
    BYTE* const start = ReserveOutput(static_cast<WORD>(count * QUEUED_NUMBER_MAX_TEXT + QUEUED_NUMBER_ROOM));
    BYTE* at = start;
    for (const QueuedNumber* queued = queue->number; queued != end; ++queued) {
        const QueuedNumber& number = *queued;
        at = PutFixedText(number.value, 4, true, at);
        at[0] = ' ';
        std::memcpy(at + 1, &number.lineEnd, sizeof number.lineEnd);
        // A lineEnd of 0 advances by 1, past the blank; one from LineEnd advances by 4, past CR
        // LF.
        at += 1 + (number.lineEnd >> 24);
    }
    CommitOutput(static_cast<WORD>(at - start));
    return queue->number;
}
