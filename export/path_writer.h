// The host's path records as move, segment and closing lines.
#pragma once

#include "export/geometry.h"

void WriteAllPaths();
void WritePath(FARPTR pathHandle);
void WriteSubpath(FARPTR pathHandle, INT16 first, INT16 last, bool closed);
void WriteSegment(FARPTR pathHandle, INT16 from, INT16 to);
void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper);
void WritePoint(FIX x, FIX y);
void WriteMoveTo(FIX x, FIX y);
void WritePaintOp(bool closed);
