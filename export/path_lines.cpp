// The lines of a path, each built in place by the line emitter.
#include "export/path_lines.h"

#include "export/line_emitter.h"
#include "export/number_format.h"
#include "export/write_primitives.h"

namespace {

bool SamePoint(OutputPoint a, OutputPoint b) { return a.x == b.x && a.y == b.y; }

// x and y, each with up to four decimals and followed by a blank.
void AppendPoint(OutputLine* line, FIX x, FIX y) {
    AppendFixed(line, x, 4);
    AppendBlank(line);
    AppendFixed(line, y, 4);
    AppendBlank(line);
}

}  // namespace

void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    const bool first = !SamePoint(p1, p0);
    const bool second = !SamePoint(p2, p3);
    OutputLine line = StartLine();
    if (first) AppendPoint(&line, p1.x, p1.y);
    if (second) AppendPoint(&line, p2.x, p2.y);
    AppendPoint(&line, p3.x, p3.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!upper) op = static_cast<char>(op + 32);
    AppendChar(&line, op);
    EndLine(&line);
}

void WritePoint(FIX x, FIX y) {
    WriteFixed(x, 4);
    WriteSpace();
    WriteFixed(y, 4);
    WriteSpace();
}

void WriteMoveTo(FIX x, FIX y) {
    OutputLine line = StartLine();
    AppendPoint(&line, x, y);
    AppendChar(&line, 'm');
    EndLine(&line);
}

void WritePaintOp(bool closed) {
    OutputLine line = StartLine();
    AppendChar(&line, closed ? 'n' : 'N');
    EndLine(&line);
}
