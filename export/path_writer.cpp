// The walk over the host's path records: each path, each subpath of it,
// each segment of a subpath, written as move, segment and closing lines.
// Reading the records is path_records.cpp's, writing the lines
// path_lines.cpp's.
#include "export/path_writer.h"

#include <algorithm>

#include "entry/host_services.h"
#include "export/path_lines.h"
#include "export/path_records.h"

namespace {

// The segment from the knot of start, whose anchor maps to p0, to the knot
// of end: maps the other three points in the segment's order (start's
// leaving control, end's preceding control, end's anchor), writes the line
// and returns end's mapped anchor. The end knot decides the case.
OutputPoint WriteSegmentFrom(OutputPoint p0, const PathRecordBytes& start,
                             const PathRecordBytes& end) {
    const OutputPoint p1 = MapRecordPoint(start, PathRecordLayout::leavingControl);
    const OutputPoint p2 = MapRecordPoint(end, PathRecordLayout::precedingControl);
    const OutputPoint p3 = MapRecordPoint(end, PathRecordLayout::anchor);
    WriteCurveOp(p0, p1, p2, p3, IsCornerKnot(end));
    return p3;
}

}  // namespace

void WriteAllPaths() {
    const int count = CountPaths();
    for (int number = 1; number <= count; ++number) {
        TestAbort();
        const FARPTR handle = GetPath(static_cast<INT16>(number));
        if (handle != 0) WritePath(handle);
        ReportProgress(number, count);
    }
}

void WritePath(FARPTR pathHandle) {
    const int count = CountPathRecords(pathHandle);
    int index = 0;
    while (index < count) {
        PathRecordBytes record;
        if (!ReadRecordBytes(pathHandle, index, &record)) return;
        if (!IsLengthRecord(record)) {
            ++index;
            continue;
        }
        const int knots = KnotCount(record);
        if (knots <= 0) {
            // A subpath without knots writes nothing; the walk goes on with
            // the next record.
            ++index;
            continue;
        }
        // Knots that would lie past the last record are not there: the
        // subpath takes those that are.
        const int first = index + 1;
        const int last = std::min(index + knots, count - 1);
        if (first <= last) {
            WriteSubpath(pathHandle, static_cast<INT16>(first), static_cast<INT16>(last),
                         RecordType(record) == RECORD_CLOSED_LENGTH);
        }
        index = index + knots + 1;
    }
}

void WriteSubpath(FARPTR pathHandle, INT16 first, INT16 last, bool closed) {
    PathRecordBytes firstKnot;
    if (!ReadRecordBytes(pathHandle, first, &firstKnot)) return;
    const OutputPoint start = MapRecordPoint(firstKnot, PathRecordLayout::anchor);
    WriteMoveTo(start.x, start.y);
    // Each segment starts on the knot where the one before it ended: that
    // knot's record and mapped anchor are kept, so every knot is read once
    // and a segment maps only the three points it does not share with the
    // segment before.
    PathRecordBytes from = firstKnot;
    OutputPoint fromAnchor = start;
    bool haveFrom = true;
    for (int knot = first + 1; knot <= last; ++knot) {
        PathRecordBytes to;
        // Both knots lie inside the records counted for the path; a read can
        // fail only if the host's data has shrunk since, and then the
        // segments that end or start on the knot are left out.
        const bool haveTo = ReadRecordBytes(pathHandle, knot, &to);
        OutputPoint toAnchor{};
        if (haveFrom && haveTo) toAnchor = WriteSegmentFrom(fromAnchor, from, to);
        else if (haveTo) toAnchor = MapRecordPoint(to, PathRecordLayout::anchor);
        from = to;
        fromAnchor = toAnchor;
        haveFrom = haveTo;
    }
    if (closed && haveFrom) WriteSegmentFrom(fromAnchor, from, firstKnot);
    WritePaintOp(closed);
}

void WriteSegment(FARPTR pathHandle, INT16 from, INT16 to) {
    PathRecordBytes start;
    PathRecordBytes end;
    if (!ReadRecordBytes(pathHandle, from, &start) || !ReadRecordBytes(pathHandle, to, &end)) {
        return;
    }
    WriteSegmentFrom(MapRecordPoint(start, PathRecordLayout::anchor), start, end);
}
