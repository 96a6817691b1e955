// The host's path records as the export reads them: one record's 26 bytes
// at a time, its type, its knot count and its points mapped to the page.
//
// A path's data is reached through its PathHandle, a far pointer to a far
// pointer to the first record; the host services read each record afresh
// through it, resolved for its 26 bytes, so nothing outside the block that
// the host gave for the path is ever read.
#pragma once

#include "entry/host_records.h"
#include "export/geometry.h"

// A copy of one record's bytes, as stored (big-endian).
struct PathRecordBytes {
    BYTE bytes[PathRecordLayout::size];
};

// Copies record index (0-based) of the path into out. False when the path's
// data, as the handle names it now, does not hold that record.
bool ReadRecordBytes(FARPTR pathHandle, int index, PathRecordBytes* out);
INT16 RecordType(const PathRecordBytes& record);
INT16 KnotCount(const PathRecordBytes& record);
// A length record opens a subpath.
bool IsLengthRecord(const PathRecordBytes& record);
// A corner knot (record type 2 or 5) ends its segment with an upper-case
// operator.
bool IsCornerKnot(const PathRecordBytes& record);
// The PathPoint at offset of a knot record, mapped to points.
OutputPoint MapRecordPoint(const PathRecordBytes& record, unsigned offset);
