// The lines of a path, one at a time: through the line queue, or built in
// place by the line emitter.
#include "export/path_lines.h"

#include "export/line_emitter.h"
#include "export/number_format.h"
#include "export/write_primitives.h"

void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    LineQueue queue{};
    WriteLineQueue(&queue, QueueCurveLine(queue.number, p0, p1, p2, p3, upper));
}

void WritePoint(FIX x, FIX y) {
    WriteFixed(x, 4);
    WriteSpace();
    WriteFixed(y, 4);
    WriteSpace();
}

void WriteMoveTo(FIX x, FIX y) {
    LineQueue queue{};
    WriteLineQueue(&queue, QueueMoveLine(queue.number, OutputPoint{x, y}));
}

void WritePaintOp(bool closed) {
    OutputLine line = StartLine();
    AppendChar(&line, closed ? 'n' : 'N');
    EndLine(line);
}
