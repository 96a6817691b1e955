// The line emitter: text formatted in place in the output buffer. Every step
// is inline (line_emitter.h); this file keeps its checks of the line's room.
#include "export/line_emitter.h"

// The buffer is emptied before it has less room than a whole line.
static_assert(LINE_MAX_TEXT + 2 <= OUT_BUFFER_SIZE);
