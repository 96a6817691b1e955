// Document size in points and the mapping of host path points.
//
// The mapping runs for every point of every path, so it is inline here, on
// a PointMapping worked out once from the document's size: what it does
// when a point does not fit (the message and the end of the export) is out
// of line.
#pragma once

#include <cstdint>

#include "entry/module_types.h"

inline WORD Swap16(WORD value) { return static_cast<WORD>((value << 8) | (value >> 8)); }

inline DWORD Swap32(DWORD value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
           (value << 24);
}

FIX PixelsToPoints(INT16 pixels, FIX resolution);
void ComputeDocumentSize();

// An output point.
struct OutputPoint {
    FIX x;
    FIX y;
};

// Shows "The document is too big for Vectorsmith's coordinate space" for a
// point that does not fit and ends the export (RESULT_STOPPED).
[[noreturn]] void StopCoordinateTooBig();

// The coordinates of one axis that a point may have, the range tests of
// MapPoint taken together: the whole-unit test of the coordinate (v or h)
// against the axis's size, and the test that the mapped value, (1 - v) x
// height or h x width, lies inside the FIX range. Each test lets through
// the coordinates of one interval, so both together let through one
// interval too: low to high, both included.
struct CoordinateRange {
    std::int64_t low;
    std::int64_t high;
};

// What MapPoint needs of the document's size, worked out once.
struct PointMapping {
    FIX widthShifted;   // documentWidth with 8 fraction bits (whole points)
    FIX heightShifted;  // documentHeight likewise
    CoordinateRange vertical;    // the v that pass
    CoordinateRange horizontal;  // the h that pass
};

// The mapping for the current documentWidth and documentHeight.
PointMapping CurrentPointMapping();

namespace geometry {

// 1.0 as a PathCoord (24 fraction bits).
constexpr std::int64_t PATH_COORD_ONE = 0x01000000;

// The product of a coordinate (24 fraction bits) and a size with 8 fraction
// bits has 32 fraction bits; divided by 65536 and truncated toward zero it
// is the point in FIX: FIXMUL's result for every product that fits the FIX
// range, as every product does once its coordinate has passed the range
// tests. The coordinate may lie outside the 32-bit range (1 - v is taken
// without wrapping).
inline FIX TruncatedProduct(std::int64_t coordinate, FIX sizeShifted) {
    return static_cast<FIX>(coordinate * sizeShifted / 65536);
}

inline bool InRange(LONG coordinate, CoordinateRange range) {
    return static_cast<std::uint64_t>(coordinate - range.low) <=
           static_cast<std::uint64_t>(range.high - range.low);
}

}  // namespace geometry

// A host path point: its two PathCoords (24 fraction bits), v from the top
// and h from the left.
struct PathCoords {
    LONG v;
    LONG h;
};

// The two PathCoords as stored (big-endian bytes read as a native 32-bit
// value).
inline PathCoords StoredPathCoords(DWORD vertical, DWORD horizontal) {
    return {static_cast<LONG>(Swap32(vertical)), static_cast<LONG>(Swap32(horizontal))};
}

// Whether both coordinates pass their range tests.
inline bool FitsMapping(const PointMapping& mapping, PathCoords point) {
    return geometry::InRange(point.v, mapping.vertical) & geometry::InRange(point.h, mapping.horizontal);
}

// x = h x width and y = (1 - v) x height, so that the top edge (v = 0) maps
// to y = height; for a point that FitsMapping.
inline OutputPoint MapFittingPoint(const PointMapping& mapping, PathCoords point) {
    OutputPoint mapped;
    mapped.x = geometry::TruncatedProduct(point.h, mapping.widthShifted);
    mapped.y = geometry::TruncatedProduct(geometry::PATH_COORD_ONE - point.v, mapping.heightShifted);
    return mapped;
}

// Both coordinates pass their range tests before any mapping, or the export
// stops.
inline OutputPoint MapPoint(const PointMapping& mapping, PathCoords point) {
    if (!FitsMapping(mapping, point)) [[unlikely]] StopCoordinateTooBig();
    return MapFittingPoint(mapping, point);
}
