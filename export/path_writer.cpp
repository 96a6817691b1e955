// The host's path records written as move, segment and closing lines.
//
// A path's data is reached through its PathHandle, a far pointer to a far
// pointer to the first record. The walk resolves the path's records once,
// after the size query (the host services check that the block holds every
// one of them), and reads them where they lie: nothing calls the host while
// a path is written, so the data cannot move before the walk is done, and
// nothing outside the block that the host gave for the path is ever read.
#include "export/path_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "export/line_emitter.h"
#include "export/number_format.h"
#include "export/write_primitives.h"

namespace {

constexpr DWORD RECORD_SIZE = PathRecordLayout::size;

// The bytes of record index of the path, as stored (big-endian); index lies
// between 0 and records.count - 1.
const BYTE* Record(const PathRecords& records, int index) {
    return records.first + static_cast<std::size_t>(index) * RECORD_SIZE;
}

INT16 RecordType(const BYTE* record) {
    WORD stored;
    std::memcpy(&stored, record + PathRecordLayout::recordType, 2);
    return static_cast<INT16>(Swap16(stored));
}

INT16 KnotCount(const BYTE* record) {
    WORD stored;
    std::memcpy(&stored, record + PathRecordLayout::knotCount, 2);
    return static_cast<INT16>(Swap16(stored));
}

// The PathPoint at offset of a knot record, mapped to points.
[[gnu::always_inline]] inline OutputPoint MapRecordPoint(const PointMapping& mapping, const BYTE* record, unsigned offset) {
    DWORD vertical;
    DWORD horizontal;
    std::memcpy(&vertical, record + offset, 4);
    std::memcpy(&horizontal, record + offset + 4, 4);
    return MapPoint(mapping, vertical, horizontal);
}

bool SamePoint(OutputPoint a, OutputPoint b) { return a.x == b.x && a.y == b.y; }

// x and y, each with up to four decimals and followed by a blank.
[[gnu::always_inline]] inline void AppendPoint(OutputLine* line, FIX x, FIX y) {
    AppendFixed(line, x, 4);
    AppendBlank(line);
    AppendFixed(line, y, 4);
    AppendBlank(line);
}

// The segment line of WriteCurveOp, inline where the segments of a subpath
// are written one after another.
[[gnu::always_inline]] inline void PutCurveLine(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3,
                                                bool upper) {
    const bool first = !SamePoint(p1, p0);
    const bool second = !SamePoint(p2, p3);
    OutputLine line = StartLine();
    if (first) AppendPoint(&line, p1.x, p1.y);
    if (second) AppendPoint(&line, p2.x, p2.y);
    AppendPoint(&line, p3.x, p3.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!upper) op = static_cast<char>(op + 32);
    AppendChar(&line, op);
    EndLine(line);
}

// The segment from the knot of start, whose anchor maps to p0, to the knot
// of end: maps the other three points in the segment's order (start's
// leaving control, end's preceding control, end's anchor), writes the line
// and returns end's mapped anchor. The end knot decides the case.
[[gnu::always_inline]] inline OutputPoint PutSegment(const PointMapping& mapping, OutputPoint p0, const BYTE* start,
                                                     const BYTE* end) {
    const OutputPoint p1 = MapRecordPoint(mapping, start, PathRecordLayout::leavingControl);
    const OutputPoint p2 = MapRecordPoint(mapping, end, PathRecordLayout::precedingControl);
    const OutputPoint p3 = MapRecordPoint(mapping, end, PathRecordLayout::anchor);
    const INT16 endType = RecordType(end);
    const bool upper = endType == RECORD_CLOSED_CORNER || endType == RECORD_OPEN_CORNER;
    PutCurveLine(p0, p1, p2, p3, upper);
    return p3;
}

// PutSegment where one segment stands alone (a subpath's closing segment).
OutputPoint WriteSegmentFrom(const PointMapping& mapping, OutputPoint p0, const BYTE* start, const BYTE* end) {
    return PutSegment(mapping, p0, start, end);
}

// The subpath of the knot records first to last (0 <= first <= last <
// records.count): the move line, a segment to each following knot, the
// closing segment back to the first knot when closed, and the closing line.
void WriteKnots(const PathRecords& records, int first, int last, bool closed) {
    const PointMapping mapping = CurrentPointMapping();
    const BYTE* firstKnot = Record(records, first);
    const OutputPoint start = MapRecordPoint(mapping, firstKnot, PathRecordLayout::anchor);
    WriteMoveTo(start.x, start.y);
    // Each segment starts on the knot where the one before it ended: that
    // knot's mapped anchor is kept, so a segment maps only the three points
    // it does not share with the segment before.
    const BYTE* from = firstKnot;
    OutputPoint fromAnchor = start;
    for (int knot = first + 1; knot <= last; ++knot) {
        const BYTE* to = Record(records, knot);
        fromAnchor = PutSegment(mapping, fromAnchor, from, to);
        from = to;
    }
    if (closed) WriteSegmentFrom(mapping, fromAnchor, from, firstKnot);
    WritePaintOp(closed);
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
    const PathRecords records = ResolvePathRecords(pathHandle);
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
        if (first <= last) WriteKnots(records, first, last, type == RECORD_CLOSED_LENGTH);
        index = index + knots + 1;
    }
}

void WriteSubpath(FARPTR pathHandle, INT16 first, INT16 last, bool closed) {
    // Knots past the path's last record are not there: the subpath takes
    // those that are, and one whose first knot is missing writes nothing.
    const PathRecords records = ResolvePathRecords(pathHandle);
    if (first < 0 || first > last || first >= records.count) return;
    WriteKnots(records, first, std::min<int>(last, records.count - 1), closed);
}

void WriteSegment(FARPTR pathHandle, INT16 from, INT16 to) {
    const PathRecords records = ResolvePathRecords(pathHandle);
    if (from < 0 || to < 0 || from >= records.count || to >= records.count) return;
    const PointMapping mapping = CurrentPointMapping();
    const BYTE* start = Record(records, from);
    WriteSegmentFrom(mapping, MapRecordPoint(mapping, start, PathRecordLayout::anchor), start, Record(records, to));
}

void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    PutCurveLine(p0, p1, p2, p3, upper);
}

void WritePoint(FIX x, FIX y) {
    WriteFixed(x, 4);
    WriteSpace();
    WriteFixed(y, 4);
    WriteSpace();
}

void WriteMoveTo(FIX x, FIX y) {
    OutputLine line = StartLine();
    AppendPoint(&line, x, y);
    AppendChar(&line, 'm');
    EndLine(line);
}

void WritePaintOp(bool closed) {
    OutputLine line = StartLine();
    AppendChar(&line, closed ? 'n' : 'N');
    EndLine(line);
}
