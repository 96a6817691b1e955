// Lines of the output file built where they will be written: numbers, each
// with the text of WriteFixed, blanks, an operator and the line end, put
// straight into the output file's buffer and handed over as one piece.
//
//   OutputLine line = StartLine();
//   AppendFixed(&line, x, 4); AppendBlank(&line); ...; AppendChar(&line, 'm');
//   EndLine(line);
//
// A line holds at most LINE_MAX_TEXT characters before its line end; no
// other output may be written between StartLine and EndLine. Every step is
// inline and the line is a plain value of the caller's, so that a line is
// built in registers and stored byte after byte, with no call between.
#pragma once

#include "entry/module_types.h"
#include "export/number_format.h"
#include "output/out_file.h"

// The longest line: six numbers of at most 11 characters with their blanks,
// the operator, and room for the formatter's scratch behind the last number.
constexpr int LINE_MAX_TEXT = 96;
// Six numbers of at most 11 characters, each with its blank, and the
// operator; the last number starts at most 5 x 12 characters in and may
// write FIXED_TEXT_ROOM bytes from there. Two more bytes for the line end.
static_assert(6 * (11 + 1) + 1 <= LINE_MAX_TEXT && 5 * (11 + 1) + FIXED_TEXT_ROOM <= LINE_MAX_TEXT);
static_assert(LINE_MAX_TEXT + 2 <= 255);

struct OutputLine {
    BYTE* start;  // the line's first byte, in the output buffer
    BYTE* end;    // behind its last byte so far
};

inline OutputLine StartLine() {
    BYTE* start = ReserveOutput(LINE_MAX_TEXT + 2);
    return OutputLine{start, start};
}
// value with decimals decimals, trimmed: the text WriteFixed writes.
[[gnu::always_inline]] inline void AppendFixed(OutputLine* line, FIX value, INT16 decimals) {
    line->end = PutFixedText(value, decimals, true, line->end);
}
inline void AppendBlank(OutputLine* line) { *line->end++ = ' '; }
inline void AppendChar(OutputLine* line, char c) { *line->end++ = static_cast<BYTE>(c); }
// CR LF, and the line becomes part of the file.
inline void EndLine(OutputLine line) {
    line.end[0] = 0x0D;
    line.end[1] = 0x0A;
    CommitOutput(static_cast<WORD>(line.end + 2 - line.start));
}
