// The host's path records as move, segment and closing lines: every path,
// in order, between the host's abort and progress calls.
#pragma once

#include "entry/host_services.h"
#include "export/geometry.h"

// Every path of the document, in order.
void WriteAllPaths();
// The subpaths of one path, each opened by a length record.
void WritePath(FARPTR pathHandle);
// The subpath of the knot records first to last of a path (0 <= first <=
// last < records.count), its points mapped by mapping: the move line, a
// segment to each following knot, the closing segment back to the first
// knot when closed, and the closing line.
void WriteSubpath(const PathRecords& records, const PointMapping& mapping, int first, int last, bool closed);
