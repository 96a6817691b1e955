// The line emitter: text formatted in place in the output buffer.
#include "export/line_emitter.h"

#include "export/number_format.h"
#include "output/out_file.h"

// Two more bytes for the line end.
static_assert(LINE_MAX_TEXT + 2 <= 255);

OutputLine StartLine() {
    BYTE* start = ReserveOutput(LINE_MAX_TEXT + 2);
    return OutputLine{start, start};
}

void AppendFixed(OutputLine* line, FIX value, INT16 decimals) {
    line->end += PutFixedText(value, decimals, true, line->end);
}

void AppendBlank(OutputLine* line) { *line->end++ = ' '; }

void AppendChar(OutputLine* line, char c) { *line->end++ = static_cast<BYTE>(c); }

void EndLine(OutputLine* line) {
    line->end[0] = 0x0D;
    line->end[1] = 0x0A;
    CommitOutput(static_cast<WORD>(line->end + 2 - line->start));
}
