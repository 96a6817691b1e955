// The document's size in points and the mapping of the host's path points
// (fractions of the image, from the top left) to points from the lower left.
#include "export/geometry.h"

#include <bit>
#include <cstdint>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_globals.h"
#include "fixmath/exports/fixmath_exports.h"
#include "output/out_file.h"

// MapPoint receives the host's big-endian coordinates as the bytes were read
// into a native 32-bit value; Swap32 turns them around on this byte order.
static_assert(std::endian::native == std::endian::little);

namespace {

// 1.0 as a PathCoord (24 fraction bits).
constexpr std::int64_t PATH_COORD_ONE = 0x01000000;
// The largest side, in points, that the output's coordinate space holds.
constexpr double LARGEST_SIDE = 32767.0;
// |product| of a PathCoord (24 fraction bits) and a size with 8 fraction
// bits, which has 32 fraction bits, at which the point in FIX would reach
// 32768 points: 32768 * 2^32 = 2^47.
constexpr std::int64_t MAPPED_LIMIT = std::int64_t{1} << 47;

[[noreturn]] void StopTooBig(INT16 messageCode) {
    ShowError(messageCode);
    FinishExport(RESULT_STOPPED);
}

// A point whose mapped value would leave the FIX range stops the export, as
// the whole-unit test does: |coordinate x size| of 32768 points or more.
// coordinate has 24 fraction bits and may lie outside the 32-bit range (1 - v
// is taken without wrapping); sizeShifted is the size with 8 fraction bits.
void CheckMappedRange(std::int64_t coordinate, FIX sizeShifted) {
    const std::int64_t product = coordinate * sizeShifted;
    if (product >= MAPPED_LIMIT || product <= -MAPPED_LIMIT) {
        StopTooBig(MSG_COORDINATE_TOO_BIG);
    }
}

// The product of a coordinate (24 fraction bits) and a size (8 fraction
// bits) as a FIX, truncated toward zero: FIXMUL's result for every product
// that fits. Used only where the coordinate itself has no 32-bit form.
FIX TruncatedProduct(std::int64_t coordinate, FIX sizeShifted) {
    const std::int64_t product = coordinate * sizeShifted;
    return static_cast<FIX>(product / 65536);
}

}  // namespace

WORD Swap16(WORD value) { return static_cast<WORD>((value << 8) | (value >> 8)); }

DWORD Swap32(DWORD value) {
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
           (value << 24);
}

FIX PixelsToPoints(INT16 pixels, FIX resolution) {
    // A resolution of 0 or below, or a negative pixel count, gives no size
    // in the output's space: refused like a side that is too long.
    if (resolution <= 0 || pixels < 0) StopTooBig(MSG_DOCUMENT_TOO_BIG);
    // Points = pixels / (pixels per inch) x 72, in double precision; the
    // resolution's raw value times 2^-16 is exact.
    const double pixelsPerInch = static_cast<double>(resolution) * 0x1p-16;
    const double points = static_cast<double>(pixels) / pixelsPerInch * 72.0;
    if (points > LARGEST_SIDE) StopTooBig(MSG_DOCUMENT_TOO_BIG);
    // Round to whole points, halves up, through the single-precision steps
    // that decide the values just below a half.
    const float single = static_cast<float>(points);
    const float scaled = single * 65536.0f + 32768.0f;
    const auto raw = static_cast<std::int32_t>(scaled);
    return static_cast<FIX>(static_cast<std::uint32_t>(raw) & 0xFFFF0000u);
}

void ComputeDocumentSize() {
    const auto rows = static_cast<INT16>(GetHostWord(HostBlockLayout::imageRows));
    const auto columns = static_cast<INT16>(GetHostWord(HostBlockLayout::imageColumns));
    const auto vResolution = static_cast<FIX>(GetHostLong(HostBlockLayout::vResolution));
    const auto hResolution = static_cast<FIX>(GetHostLong(HostBlockLayout::hResolution));
    moduleGlobals.documentHeight = PixelsToPoints(rows, vResolution);
    moduleGlobals.documentWidth = PixelsToPoints(columns, hResolution);
}

void CheckCoordinateRange(LONG coordinate, FIX size) {
    // Whole document sizes in the magnitude (0 to 128; 0x80000000 is 128.0)
    // times whole points of the size.
    const std::uint32_t magnitude = coordinate < 0
                                        ? 0u - static_cast<std::uint32_t>(coordinate)
                                        : static_cast<std::uint32_t>(coordinate);
    const auto wholeUnits = static_cast<std::int32_t>(magnitude >> 24);
    const std::int32_t wholePoints = size >> 16;
    if (wholeUnits * wholePoints >= 32768) StopTooBig(MSG_COORDINATE_TOO_BIG);
}

OutputPoint MapPoint(DWORD vertical, DWORD horizontal) {
    const auto v = static_cast<LONG>(Swap32(vertical));
    const auto h = static_cast<LONG>(Swap32(horizontal));
    const FIX width = moduleGlobals.documentWidth;
    const FIX height = moduleGlobals.documentHeight;
    CheckCoordinateRange(v, height);
    CheckCoordinateRange(h, width);
    // The sizes are whole points, so shifting out 8 of their 16 fraction
    // bits loses nothing; h (24 fraction bits) times width (8) over 2^16 is
    // x in FIX points.
    const FIX widthShifted = width >> 8;
    const FIX heightShifted = height >> 8;
    // 1 - v flips the vertical axis: the top edge (v = 0) is y = height.
    const std::int64_t rise = PATH_COORD_ONE - v;
    CheckMappedRange(rise, heightShifted);
    CheckMappedRange(h, widthShifted);
    OutputPoint point;
    point.x = FIXMUL(h, widthShifted);
    // 1 - v leaves the 32-bit range only for v below -127.0, where it no
    // longer fits FIXMUL's argument; the product itself has been checked.
    point.y = rise <= INT32_MAX ? FIXMUL(static_cast<FIX>(rise), heightShifted)
                                : TruncatedProduct(rise, heightShifted);
    return point;
}
