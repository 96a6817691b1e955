// Reading the host's path records: through the host services, then byte by
// byte from the copy.
#include "export/path_records.h"

#include <cstring>

#include "entry/host_services.h"

namespace {

// ReadRecordBytes has the host services fill a copy of one record, and the other functions decode
// that copy, so it must be filled first.
WORD StoredWord(const PathRecordBytes& record, unsigned offset) {
    WORD stored;
    std::memcpy(&stored, record.bytes + offset, 2);
    // Stored bytes 00 02 load as 0x0200 on a little-endian machine and swap to 2.
    return Swap16(stored);
}

}  // namespace

bool ReadRecordBytes(FARPTR pathHandle, int index, PathRecordBytes* out) {
    return ReadPathRecord(pathHandle, index, out->bytes);
}

INT16 RecordType(const PathRecordBytes& record) {
    return static_cast<INT16>(StoredWord(record, PathRecordLayout::recordType));
}

INT16 KnotCount(const PathRecordBytes& record) {
    // A stored count from 0x8000 up comes out negative.
    return static_cast<INT16>(StoredWord(record, PathRecordLayout::knotCount));
}

bool IsLengthRecord(const PathRecordBytes& record) {
    const INT16 type = RecordType(record);
    return type == RECORD_CLOSED_LENGTH || type == RECORD_OPEN_LENGTH;
}

bool IsCornerKnot(const PathRecordBytes& record) {
    const INT16 type = RecordType(record);
    return type == RECORD_CLOSED_CORNER || type == RECORD_OPEN_CORNER;
}

OutputPoint MapRecordPoint(const PathRecordBytes& record, unsigned offset) {
    DWORD vertical;
    DWORD horizontal;
    // Vertical comes first, horizontal four bytes on; both go to MapPoint in stored byte order,
    // unlike the words StoredWord swaps.
    std::memcpy(&vertical, record.bytes + offset, 4);
    std::memcpy(&horizontal, record.bytes + offset + 4, 4);
    return MapPoint(vertical, horizontal);
}
