// The host's path records as move, segment and closing lines: every path,
// in order, between the host's abort and progress calls.
#pragma once

#include "export/geometry.h"

void WriteAllPaths();
void WritePath(FARPTR pathHandle);
void WriteSubpath(FARPTR pathHandle, INT16 first, INT16 last, bool closed);
void WriteSegment(FARPTR pathHandle, INT16 from, INT16 to);
