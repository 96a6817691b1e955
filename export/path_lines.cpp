// The closing line of a subpath; the move and segment lines are queued
// inline (path_lines.h).
#include "export/path_lines.h"

#include "export/write_primitives.h"

void WritePaintOp(bool closed) {
    WriteChar(closed ? 'n' : 'N');
    WriteLineEnd();
}
