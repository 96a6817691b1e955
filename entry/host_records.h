// The host's records, a wire format read and written byte by byte at fixed
// offsets, little-endian (the path data, big-endian, is export/'s business).
// The module and the stand-in host both take the offsets from here.
#pragma once

#include <cstdint>

namespace HostBlockLayout {
// Far procedure, no arguments. Host writes; the module calls it between paths.
constexpr unsigned abortCallback = 4;
// Far procedure (done, total: signed 32-bit). Host writes.
constexpr unsigned progressCallback = 8;
// Signed 32-bit. Host writes; the prepare selector limits it to 32768.
constexpr unsigned bufferSize = 12;
// Signed 16-bit pixels. Host writes.
constexpr unsigned imageRows = 18;
constexpr unsigned imageColumns = 20;
// FIX pixels per inch. Host writes.
constexpr unsigned hResolution = 26;
constexpr unsigned vResolution = 30;
// Six 16-bit words a completed export sets to 0; never read.
constexpr unsigned clearedWords = 802;
constexpr unsigned clearedWordCount = 6;
// PStr: the open document's name. Host writes.
constexpr unsigned documentName = 822;
// Far procedure (service: signed 16-bit, p: far pointer). Host writes.
constexpr unsigned serviceCallback = 1093;
// Far pointer to an OwnerInfo. Host writes.
constexpr unsigned ownerInfo = 1143;
// The smallest block that holds every field above.
constexpr unsigned minimumSize = 1147;
}  // namespace HostBlockLayout

namespace AboutBlockLayout {
// Far pointer to an OwnerInfo.
constexpr unsigned ownerInfo = 0;
constexpr unsigned minimumSize = 4;
}  // namespace AboutBlockLayout

namespace OwnerInfoLayout {
// 16-bit window handle that owns the module's dialogs and boxes.
constexpr unsigned window = 0;
constexpr unsigned minimumSize = 2;
}  // namespace OwnerInfoLayout

// On the module's stack for SERVICE_GET_PATH.
namespace PathQueryLayout {
constexpr unsigned pathNumber = 0;   // signed 16-bit, 1-based; module writes
constexpr unsigned pathHandle = 258; // far pointer; host writes
constexpr unsigned size = 262;
}  // namespace PathQueryLayout

// On the module's stack for SERVICE_DATA_SIZE.
namespace SizeQueryLayout {
constexpr unsigned pathHandle = 0;  // far pointer; module writes
constexpr unsigned byteCount = 4;   // signed 32-bit; host writes
constexpr unsigned size = 8;
}  // namespace SizeQueryLayout

// Service numbers.
constexpr std::int16_t SERVICE_QUERY = 0;
constexpr std::int16_t SERVICE_PATH_COUNT = 5;
constexpr std::int16_t SERVICE_GET_PATH = 6;
constexpr std::int16_t SERVICE_DATA_SIZE = 18;

// Selectors of ENTRYPOINT1.
constexpr std::int16_t SEL_ABOUT = 0;
constexpr std::int16_t SEL_START = 1;
constexpr std::int16_t SEL_CONTINUE = 2;
constexpr std::int16_t SEL_FINISH = 3;
constexpr std::int16_t SEL_PREPARE = 4;

// Result codes as the host receives them.
constexpr std::int16_t RESULT_OK = 0;
constexpr std::int16_t RESULT_STOPPED = 1;
constexpr std::int16_t RESULT_WRITE_ERROR = -20;
constexpr std::int16_t RESULT_NO_MEMORY = -108;
constexpr std::int16_t RESULT_BAD_SELECTOR = -30200;

// A path record: 26 bytes, big-endian.
namespace PathRecordLayout {
constexpr unsigned recordType = 0;
constexpr unsigned knotCount = 2;
constexpr unsigned precedingControl = 2;
constexpr unsigned anchor = 10;
constexpr unsigned leavingControl = 18;
constexpr unsigned size = 26;
}  // namespace PathRecordLayout

// Record types: a length record opens a subpath; a knot record's type says
// whether the knot is smooth or a corner.
constexpr std::int16_t RECORD_CLOSED_LENGTH = 0;
constexpr std::int16_t RECORD_CLOSED_SMOOTH = 1;
constexpr std::int16_t RECORD_CLOSED_CORNER = 2;
constexpr std::int16_t RECORD_OPEN_LENGTH = 3;
constexpr std::int16_t RECORD_OPEN_SMOOTH = 4;
constexpr std::int16_t RECORD_OPEN_CORNER = 5;
