// The host's path records as the export reads them: where record index of a
// path lies, its type, its knot count and its points mapped to the page.
//
// A path's data is reached through its PathHandle, a far pointer to a far
// pointer to the first record. The walk resolves the path's records once,
// after the size query (the host services check that the block holds every
// one of them), and reads them where they lie: nothing calls the host while
// a path is written, so the data cannot move before the walk is done, and
// nothing outside the block that the host gave for the path is ever read.
// Every step is inline, so that the walk reads the records with no call
// between.
#pragma once

#include <cstddef>
#include <cstring>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "export/geometry.h"

// The bytes of record index of the path, as stored (big-endian); index lies
// between 0 and records.count - 1.
inline const BYTE* Record(const PathRecords& records, int index) {
    return records.first + static_cast<std::size_t>(index) * PathRecordLayout::size;
}

inline INT16 RecordType(const BYTE* record) {
    WORD stored;
    std::memcpy(&stored, record + PathRecordLayout::recordType, 2);
    return static_cast<INT16>(Swap16(stored));
}

inline INT16 KnotCount(const BYTE* record) {
    WORD stored;
    std::memcpy(&stored, record + PathRecordLayout::knotCount, 2);
    return static_cast<INT16>(Swap16(stored));
}

// A corner knot (record type 2 or 5) ends its segment with an upper-case
// operator.
inline bool IsCornerKnot(const BYTE* record) {
    const INT16 type = RecordType(record);
    return type == RECORD_CLOSED_CORNER || type == RECORD_OPEN_CORNER;
}

// The PathPoint at offset of a knot record.
[[gnu::always_inline]] inline PathCoords RecordPoint(const BYTE* record, unsigned offset) {
    DWORD vertical;
    DWORD horizontal;
    std::memcpy(&vertical, record + offset, 4);
    std::memcpy(&horizontal, record + offset + 4, 4);
    return StoredPathCoords(vertical, horizontal);
}

// The PathPoint at offset of a knot record, mapped to points.
[[gnu::always_inline]] inline OutputPoint MapRecordPoint(const PointMapping& mapping, const BYTE* record,
                                                         unsigned offset) {
    return MapPoint(mapping, RecordPoint(record, offset));
}
