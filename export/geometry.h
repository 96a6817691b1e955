// Document size in points and the mapping of host path points.
#pragma once

#include "entry/module_types.h"

WORD Swap16(WORD value);
DWORD Swap32(DWORD value);
FIX PixelsToPoints(INT16 pixels, FIX resolution);
void ComputeDocumentSize();
// An output point.
struct OutputPoint {
    FIX x;
    FIX y;
};
// Takes the two PathCoords as stored (big-endian bytes read as a native
// 32-bit value).
OutputPoint MapPoint(DWORD vertical, DWORD horizontal);
void CheckCoordinateRange(LONG coordinate, FIX size);
