// Path records for tests, built the way the host stores them: 26 bytes
// each, big-endian.
#pragma once

#include <vector>

#include "platform/types.h"

namespace pq7test {

// The path records of one test path, built record by record.
struct RecordBuilder {
    std::vector<BYTE> bytes;
    // A length record: type 0 (closed) or 3 (open) and a knot count.
    RecordBuilder& Length(INT16 type, INT16 knotCount);
    // A knot record; points are (vertical, horizontal) raw PathCoords.
    RecordBuilder& Knot(INT16 type, LONG preV, LONG preH, LONG anchorV, LONG anchorH, LONG leaveV,
                        LONG leaveH);
    // A knot whose control points lie on the anchor.
    RecordBuilder& Corner(INT16 type, LONG v, LONG h);
    // Any 26 bytes with the given type and the rest filled with fill.
    RecordBuilder& Other(INT16 type, BYTE fill = 0x55);
};

// The PathCoord (24 fraction bits) of a fraction of the document's size,
// rounded to the nearest 2^-24.
LONG Coord(double fraction);

}  // namespace pq7test
