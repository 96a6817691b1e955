// Lines of the output file built where they will be written: numbers, each
// with the text of WriteFixed, blanks, an operator and the line end, put
// straight into the output file's buffer and handed over as one piece.
//
//   OutputLine line = StartLine();
//   AppendFixed(&line, x, 4); AppendBlank(&line); ...; AppendChar(&line, 'm');
//   EndLine(&line);
//
// A line holds at most LINE_MAX_TEXT characters before its line end; no
// other output may be written between StartLine and EndLine.
#pragma once

#include "entry/module_types.h"
#include "export/number_format.h"

// The longest line: six numbers of at most 11 characters with their blanks,
// the operator, and room for the formatter's scratch behind the last number.
constexpr int LINE_MAX_TEXT = 96;

struct OutputLine {
    BYTE* start;  // the line's first byte, in the output buffer
    BYTE* end;    // behind its last byte so far
};

OutputLine StartLine();
// value with decimals decimals, trimmed: the text WriteFixed writes.
inline void AppendFixed(OutputLine* line, FIX value, INT16 decimals) {
    line->end += PutFixedText(value, decimals, true, line->end);
}
inline void AppendBlank(OutputLine* line) { *line->end++ = ' '; }
inline void AppendChar(OutputLine* line, char c) { *line->end++ = static_cast<BYTE>(c); }
// CR LF, and the line becomes part of the file.
void EndLine(OutputLine* line);
