// The host's path records written as move, segment and closing lines.
//
// A path's data is reached through its PathHandle, a far pointer to a far
// pointer to the first record; the host services read each record afresh
// through it, resolved for its 26 bytes, so nothing outside the block that
// the host gave for the path is ever read.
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

// A copy of one record's bytes, as stored (big-endian).
struct PathRecordBytes {
    BYTE bytes[RECORD_SIZE];
};

// Copies record index of the path into out. False when the path's data, as
// the handle names it now, does not hold that record.
bool ReadPathRecord(FARPTR pathHandle, int index, PathRecordBytes* out) {
    return ::ReadPathRecord(pathHandle, index, out->bytes);
}

INT16 RecordType(const PathRecordBytes& record) {
    WORD stored;
    std::memcpy(&stored, record.bytes + PathRecordLayout::recordType, 2);
    return static_cast<INT16>(Swap16(stored));
}

INT16 KnotCount(const PathRecordBytes& record) {
    WORD stored;
    std::memcpy(&stored, record.bytes + PathRecordLayout::knotCount, 2);
    return static_cast<INT16>(Swap16(stored));
}

// The PathPoint at offset of a knot record, mapped to points.
OutputPoint MapRecordPoint(const PathRecordBytes& record, unsigned offset) {
    DWORD vertical;
    DWORD horizontal;
    std::memcpy(&vertical, record.bytes + offset, 4);
    std::memcpy(&horizontal, record.bytes + offset + 4, 4);
    return MapPoint(vertical, horizontal);
}

bool SamePoint(OutputPoint a, OutputPoint b) { return a.x == b.x && a.y == b.y; }

// x and y, each with up to four decimals and followed by a blank.
void AppendPoint(OutputLine* line, FIX x, FIX y) {
    AppendFixed(line, x, 4);
    AppendBlank(line);
    AppendFixed(line, y, 4);
    AppendBlank(line);
}

// The segment from the knot of start, whose anchor maps to p0, to the knot
// of end: maps the other three points in the segment's order (start's
// leaving control, end's preceding control, end's anchor), writes the line
// and returns end's mapped anchor. The end knot decides the case.
OutputPoint WriteSegmentFrom(OutputPoint p0, const PathRecordBytes& start,
                             const PathRecordBytes& end) {
    const OutputPoint p1 = MapRecordPoint(start, PathRecordLayout::leavingControl);
    const OutputPoint p2 = MapRecordPoint(end, PathRecordLayout::precedingControl);
    const OutputPoint p3 = MapRecordPoint(end, PathRecordLayout::anchor);
    const INT16 endType = RecordType(end);
    const bool upper = endType == RECORD_CLOSED_CORNER || endType == RECORD_OPEN_CORNER;
    WriteCurveOp(p0, p1, p2, p3, upper);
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
        if (!ReadPathRecord(pathHandle, index, &record)) return;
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
        if (first <= last) {
            WriteSubpath(pathHandle, static_cast<INT16>(first), static_cast<INT16>(last),
                         type == RECORD_CLOSED_LENGTH);
        }
        index = index + knots + 1;
    }
}

void WriteSubpath(FARPTR pathHandle, INT16 first, INT16 last, bool closed) {
    PathRecordBytes firstKnot;
    if (!ReadPathRecord(pathHandle, first, &firstKnot)) return;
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
        const bool haveTo = ReadPathRecord(pathHandle, knot, &to);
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
    if (!ReadPathRecord(pathHandle, from, &start) || !ReadPathRecord(pathHandle, to, &end)) {
        return;
    }
    WriteSegmentFrom(MapRecordPoint(start, PathRecordLayout::anchor), start, end);
}

void WriteCurveOp(OutputPoint p0, OutputPoint p1, OutputPoint p2, OutputPoint p3, bool upper) {
    const bool first = !SamePoint(p1, p0);
    const bool second = !SamePoint(p2, p3);
    OutputLine line = StartLine();
    if (first) AppendPoint(&line, p1.x, p1.y);
    if (second) AppendPoint(&line, p2.x, p2.y);
    AppendPoint(&line, p3.x, p3.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!upper) op = static_cast<char>(op + 32);
    AppendChar(&line, op);
    EndLine(&line);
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
    EndLine(&line);
}

void WritePaintOp(bool closed) {
    OutputLine line = StartLine();
    AppendChar(&line, closed ? 'n' : 'N');
    EndLine(&line);
}
