// The document's size in points and the mapping of the host's path points
// (fractions of the image, from the top left) to points from the lower left.
#include "export/geometry.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "entry/host_records.h"
#include "entry/host_services.h"
#include "entry/messages.h"
#include "entry/module_globals.h"
#include "output/out_file.h"

// MapPoint receives the host's big-endian coordinates as the bytes were read
// into a native 32-bit value; Swap32 turns them around on this byte order.
static_assert(std::endian::native == std::endian::little);

namespace {

// The largest side, in points, that the output's coordinate space holds.
constexpr double LARGEST_SIDE = 32767.0;

[[noreturn]] void StopTooBig(INT16 messageCode) {
    ShowError(messageCode);
    FinishExport(RESULT_STOPPED);
}

}  // namespace

void StopCoordinateTooBig() { StopTooBig(MSG_COORDINATE_TOO_BIG); }

namespace {

// Beyond every coordinate of 32 bits and every 1 - v: no bound.
constexpr std::int64_t UNBOUNDED = std::int64_t{1} << 40;

// The largest |coordinate| that passes the whole-unit test against size.
// The test fails when whole sizes k = floor(|c| / 2^24) times whole points
// s reach 32768, that is when k >= K = ceil(32768 / s); so |c| may be up to
// K x 2^24 - 1. With s of 0 or less every coordinate passes.
std::int64_t LargestWholeUnitCoordinate(FIX size) {
    const std::int64_t wholePoints = size >> 16;
    if (wholePoints <= 0) return UNBOUNDED;
    const std::int64_t k = (32768 + wholePoints - 1) / wholePoints;
    return k * geometry::PATH_COORD_ONE - 1;
}

// The largest |coordinate| whose product with sizeShifted lies strictly
// inside +-2^47, where the point in FIX stays below 32768 points: the
// product passes while |c| x |size| <= 2^47 - 1.
std::int64_t LargestMappedCoordinate(FIX sizeShifted) {
    const std::int64_t magnitude = sizeShifted < 0 ? -std::int64_t{sizeShifted} : sizeShifted;
    if (magnitude == 0) return UNBOUNDED;
    return ((std::int64_t{1} << 47) - 1) / magnitude;
}

}  // namespace

PointMapping CurrentPointMapping() {
    const FIX width = moduleGlobals.documentWidth;
    const FIX height = moduleGlobals.documentHeight;
    PointMapping mapping;
    // The sizes are whole points, so shifting out 8 of their 16 fraction
    // bits (arithmetically) loses nothing; h (24 fraction bits) times width
    // (8) over 2^16 is x in FIX points.
    mapping.widthShifted = width >> 8;
    mapping.heightShifted = height >> 8;
    // h: |h| within both bounds (the mapped bound alone would do, for a
    // coordinate of k whole widths maps to at least k x width points).
    const std::int64_t h = std::min(LargestWholeUnitCoordinate(width), LargestMappedCoordinate(mapping.widthShifted));
    mapping.horizontal = {-h, h};
    // v: |v| within the whole-unit bound, and 1 - v within the mapped bound,
    // so v within 1 +- that bound. The two intervals overlap: each holds 0
    // to 1.0 - 2^-24 for every size of the FIX range.
    const std::int64_t whole = LargestWholeUnitCoordinate(height);
    const std::int64_t mapped = LargestMappedCoordinate(mapping.heightShifted);
    mapping.vertical = {std::max(-whole, geometry::PATH_COORD_ONE - mapped),
                        std::min(whole, geometry::PATH_COORD_ONE + mapped)};
    return mapping;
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
