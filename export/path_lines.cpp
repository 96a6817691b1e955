// The lines of a path, each built in place by the line emitter.
#include "export/path_lines.h"

#include "export/number_format.h"
#include "export/write_primitives.h"

void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    PutCurveLine(p0, p1, p2, p3, upper);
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
    EndLine(line);
}

void WritePaintOp(bool closed) {
    OutputLine line = StartLine();
    AppendChar(&line, closed ? 'n' : 'N');
    EndLine(line);
}
