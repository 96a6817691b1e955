// The line emitter: text formatted in place in the output buffer.
#include "export/line_emitter.h"

#include "output/out_file.h"

// Two more bytes for the line end.
static_assert(LINE_MAX_TEXT + 2 <= 255);

OutputLine StartLine() {
    BYTE* start = ReserveOutput(LINE_MAX_TEXT + 2);
    return OutputLine{start, start};
}

void EndLine(OutputLine* line) {
    line->end[0] = 0x0D;
    line->end[1] = 0x0A;
    CommitOutput(static_cast<WORD>(line->end + 2 - line->start));
}
