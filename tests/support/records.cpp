/*
 * Appends big-endian path records to a byte vector. Each builder call adds one 26-byte record and
 * returns the builder, so chained calls give the records in their stored order.
 */
#include "records.h"

#include <cmath>

namespace pq7test {

namespace {

void PutBE16(std::vector<BYTE>& out, INT16 value) {
    out.push_back(static_cast<BYTE>(static_cast<WORD>(value) >> 8));
    out.push_back(static_cast<BYTE>(value));
}

void PutBE32(std::vector<BYTE>& out, LONG value) {
    const auto v = static_cast<DWORD>(value);
    // High byte first: 0x01020304 is appended as 01 02 03 04, and -1 as FF FF FF FF.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<BYTE>(v >> shift));
}

}  // namespace

RecordBuilder& RecordBuilder::Length(INT16 type, INT16 knotCount) {
    PutBE16(bytes, type);
    PutBE16(bytes, knotCount);
    // Type 2, count 2 and these 22 zero bytes make 26.
    bytes.insert(bytes.end(), 22, 0);
    return *this;
}

RecordBuilder& RecordBuilder::Knot(INT16 type, LONG preV, LONG preH, LONG anchorV, LONG anchorH,
                                   LONG leaveV, LONG leaveH) {
    PutBE16(bytes, type);
    for (LONG value : {preV, preH, anchorV, anchorH, leaveV, leaveH}) PutBE32(bytes, value);
    return *this;
}

RecordBuilder& RecordBuilder::Corner(INT16 type, LONG v, LONG h) {
    return Knot(type, v, h, v, h, v, h);
}

RecordBuilder& RecordBuilder::Other(INT16 type, BYTE fill) {
    PutBE16(bytes, type);
    bytes.insert(bytes.end(), 24, fill);
    return *this;
}

// 2^24 stands for 1.0, so 0.5 gives 8388608 and -0.25 gives -4194304.
LONG Coord(double fraction) { return static_cast<LONG>(std::lround(fraction * 16777216.0)); }

}  // namespace pq7test
