// The walk over the host's path records: each path (WritePath), each
// subpath of it (WriteSubpath), each segment of a subpath (WriteSegment),
// written as move, segment and closing lines. Reading the records is
// path_records.h's, writing the lines path_lines'.
#include "export/path_writer.h"

#include <algorithm>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "export/path_lines.h"
#include "export/path_records.h"

namespace {

// The segment from the knot of start, whose anchor maps to *anchor, to
// the knot of end: maps the other three points in the segment's order
// (start's leaving control, end's preceding control, end's anchor), queues
// the line at queued and sets *anchor to end's mapped anchor; returns the
// queue's new end. The end knot decides the case. Inline in the walk, so
// that a subpath's segments are queued one after another with no call
// between.
[[gnu::always_inline]] inline QueuedNumber* WriteSegment(LineQueue* queue, QueuedNumber* queued,
                                                         const PointMapping& mapping, OutputPoint* anchor,
                                                         const BYTE* start, const BYTE* end) {
    const PathCoords c1 = RecordPoint(start, PathRecordLayout::leavingControl);
    const PathCoords c2 = RecordPoint(end, PathRecordLayout::precedingControl);
    const PathCoords c3 = RecordPoint(end, PathRecordLayout::anchor);
    // One test for the three: a point that does not fit stops the export
    // before the line is written, whichever it is; the lines before it are
    // written first.
    if (!(FitsMapping(mapping, c1) & FitsMapping(mapping, c2) & FitsMapping(mapping, c3))) [[unlikely]] {
        WriteLineQueue(queue, queued);
        StopCoordinateTooBig();
    }
    const OutputPoint p1 = MapFittingPoint(mapping, c1);
    const OutputPoint p2 = MapFittingPoint(mapping, c2);
    const OutputPoint p3 = MapFittingPoint(mapping, c3);
    queued = QueueCurveLine(queued, *anchor, p1, p2, p3, IsCornerKnot(end));
    *anchor = p3;
    return queued;
}

}  // namespace

void WriteSubpath(const PathRecords& records, const PointMapping& pathMapping, int first, int last, bool closed) {
    // The queue's stores may alias anything of the caller's, so the walk
    // keeps its own copy of the mapping.
    const PointMapping mapping = pathMapping;
    const BYTE* const firstKnot = Record(records, first);
    const BYTE* const lastKnot = Record(records, last);
    OutputPoint anchor = MapRecordPoint(mapping, firstKnot, PathRecordLayout::anchor);
    LineQueue queue;
    QueuedNumber* queued = QueueMoveLine(queue.number, anchor);
    // Each segment starts on the knot where the one before it ended: that
    // knot's mapped anchor is kept, so a segment maps only the three points
    // it does not share with the segment before.
    const BYTE* from = firstKnot;
    while (from != lastKnot) {
        const BYTE* to = from + PathRecordLayout::size;
        if (!HasRoomForLine(queue, queued)) queued = WriteLineQueue(&queue, queued);
        queued = WriteSegment(&queue, queued, mapping, &anchor, from, to);
        from = to;
    }
    if (closed) {
        if (!HasRoomForLine(queue, queued)) queued = WriteLineQueue(&queue, queued);
        queued = WriteSegment(&queue, queued, mapping, &anchor, from, firstKnot);
    }
    WriteLineQueue(&queue, queued);
    WritePaintOp(closed);
}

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
    const PathRecords records = ResolvePathRecords(pathHandle);
    const PointMapping mapping = CurrentPointMapping();
    const int count = records.count;
    int index = 0;
    while (index < count) {
        const BYTE* record = Record(records, index);
        const INT16 type = RecordType(record);
        if (type != RECORD_CLOSED_LENGTH && type != RECORD_OPEN_LENGTH) {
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
        if (first <= last) WriteSubpath(records, mapping, first, last, type == RECORD_CLOSED_LENGTH);
        index = index + knots + 1;
    }
}
