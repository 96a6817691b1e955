// Turning a document description into the Document the host serves: sizes
// and resolutions checked and converted, knots turned into the host's path
// records.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/document/document.h"
#include "host/document/document_description.h"

namespace host {

// Limits of what the host can hand over.
constexpr std::int64_t DOCUMENT_MAX_PIXELS = 32767;         // imageRows, imageColumns: signed 16-bit
constexpr std::size_t DOCUMENT_MAX_NAME = 255;              // a PStr's length byte
constexpr std::size_t DOCUMENT_MAX_PATHS = 32767;           // the path count: signed 16-bit
constexpr std::size_t PATH_RECORD_SIZE = PathRecordLayout::size;
constexpr std::size_t PATH_MAX_BYTES = 65535;               // records addressed by 16-bit offsets
constexpr std::size_t PATH_MAX_RECORDS = PATH_MAX_BYTES / PATH_RECORD_SIZE;  // 2520
// The largest document text the host reads (256 MiB).
constexpr std::uintmax_t MAX_DOCUMENT_BYTES = std::uintmax_t{1} << 28;

// The refusals of a text that goes beyond a limit, worded alike wherever
// the limit is found before the whole text is read.
std::string TooManyPathsRefusal();                    // a path after the 32767th
std::string TooManyRecordsRefusal(std::size_t path);  // a record after a path's 2520th
std::string TooLargeRefusal(std::uintmax_t size = 0);  // a text beyond 256 MiB (0: size not known)


// value x 2^shift / divisor, rounded to the nearest integer, halves away
// from zero, computed exactly from the binary value of the double. No value
// when value is not finite or its magnitude is 2^32 or more (beyond anything
// a document can use). divisor is 1 to 32767, shift 0 to 24.
std::optional<std::int64_t> RoundScaledQuotient(double value, int shift, std::int64_t divisor);

// A coordinate in pixels as a PathCoord (24 fraction bits, in units of the
// document's size along its axis): pixels / size, rounded to the nearest
// 2^-24. No value when it falls outside -128.0 to just under 128.0.
std::optional<std::int32_t> PixelsToPathCoordExactly(double pixels, std::int64_t size);

// The image's size along one axis (1 to 32767 pixels), with the factors a
// coordinate is multiplied by: scale[k] = 2^24 / (size x 10^k), the nearest
// double (size x 10^k is exact: below 2^53), for a coordinate in pixels
// (k = 0) or in units of 10^-k pixels (the digits of a decimal number).
struct PathCoordAxis {
    std::int64_t size = 1;
    double scale[8] = {};
};
inline PathCoordAxis MakePathCoordAxis(std::int64_t size) {
    PathCoordAxis axis;
    axis.size = size;
    double divisor = static_cast<double>(size);
    for (double& factor : axis.scale) {
        factor = 16777216.0 / divisor;
        divisor *= 10;
    }
    return axis;
}

// The integer nearest t when t lies more than 2^-10 from the nearest half
// and below 2^31 in magnitude; false otherwise (and for what is not a
// number).
inline bool RoundAwayFromHalves(double t, std::int32_t* nearest) {
    if (!(t > -2147483000.0 && t < 2147483000.0)) return false;
    // t + 1/2 toward t's sign, truncated: the nearest integer but for
    // values near a half, which the test below leaves out.
    const auto n = static_cast<std::int64_t>(t + std::copysign(0.5, t));
    if (!(0.5 - std::fabs(t - static_cast<double>(n)) > 0x1p-10)) return false;
    *nearest = static_cast<std::int32_t>(n);
    return true;
}

// PixelsToPathCoordExactly's answer, quickly for all but the values that
// lie near a half. t = pixels x scale carries two roundings, so it lies
// within 2^-51 x |t| of the true quotient pixels x 2^24 / size: below
// 2^-20 for |t| under 2^31. When t lies more than 2^-10 from the nearest
// half, the true quotient rounds to the integer nearest t, whichever way
// its halves would go; the rest (halves, and what is out of range, not a
// number or infinite) take the exact path.
inline std::optional<std::int32_t> PixelsToPathCoord(double pixels, const PathCoordAxis& axis) {
    std::int32_t nearest;
    if (RoundAwayFromHalves(pixels * axis.scale[0], &nearest)) return nearest;
    return PixelsToPathCoordExactly(pixels, axis.size);
}
inline std::optional<std::int32_t> PixelsToPathCoord(double pixels, std::int64_t size) {
    return PixelsToPathCoord(pixels, MakePathCoordAxis(size));
}

// PixelsToPathCoord along one axis of a document, for many points: the
// same results, found by a product with the size's reciprocal where that
// is certain. t = pixels x (2^24 / size) carries two roundings (the
// reciprocal's and the product's), within a relative 2^-52 of the true
// quotient, so for |t| below 2^31 within 2^-21 of it; when the nearest
// half lies farther than 2^-19 from t, rounding t (truncating t + 1/2,
// - 1/2 below zero) gives the integer that rounding the true quotient
// gives. Near a half, out of that range, and for a size outside 1 to
// DOCUMENT_MAX_PIXELS, the exact conversion.
class PathCoordConverter {
public:
    explicit PathCoordConverter(std::int64_t size)
        : size_(size),
          recordsPerPixel_(size >= 1 && size <= DOCUMENT_MAX_PIXELS ? 16777216.0 / static_cast<double>(size) : 0) {}

    std::int64_t Size() const { return size_; }

    std::optional<std::int32_t> operator()(double pixels) const {
        const double t = pixels * recordsPerPixel_;
        if (recordsPerPixel_ != 0 && t > -2147483000.0 && t < 2147483000.0) {
            // Without branches on the signs: which way off goes is as
            // good as random, and a branch on it mispredicts half the time.
            const auto nearest = static_cast<std::int64_t>(t + std::copysign(0.5, t));
            const double off = t - static_cast<double>(nearest);
            if (0.5 - std::fabs(off) > 0x1p-19) return static_cast<std::int32_t>(nearest);
        }
        return PixelsToPathCoordExactly(pixels, size_);
    }

private:
    std::int64_t size_;
    double recordsPerPixel_;  // 2^24 / size, rounded; 0 for a size no document has
};

// A resolution in pixels per inch as a FIX, rounded to the nearest 2^-16.
// No value when it is not positive after rounding or does not fit a FIX.
std::optional<std::int32_t> ResolutionToFix(double pixelsPerInch);

// The records of one subpath: its length record, then one record per knot.
// The knots' points must all convert (false otherwise, with the place, below
// subpathPlace, and the reason in *error). With records null the points
// are only converted, with the same refusals, and nothing is kept.
bool AppendSubpathRecords(const SubpathDescription& subpath, std::int64_t rows, std::int64_t columns,
                          const std::string& subpathPlace, std::vector<std::uint8_t>* records,
                          std::string* error);

// The checks of single values, each false with "<place>: <reason>" in
// *error: a name (at most 255 characters, no control characters), a pixel
// count (1 to 32767) and a resolution (as ResolutionToFix, into *fix).
bool CheckName(const std::string& name, const std::string& place, std::string* error);
bool CheckPixels(std::int64_t pixels, const std::string& place, std::string* error);
bool ConvertResolution(double pixelsPerInch, const std::string& place, std::int32_t* fix, std::string* error);

// The big-endian fields of a record.
inline void PutRecordWord(std::uint8_t* at, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(bits >> 8);
    at[1] = static_cast<std::uint8_t>(bits);
}
inline void PutRecordLong(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(bits >> 24);
    at[1] = static_cast<std::uint8_t>(bits >> 16);
    at[2] = static_cast<std::uint8_t>(bits >> 8);
    at[3] = static_cast<std::uint8_t>(bits);
}

// The record type of a knot of a closed or open subpath.
inline std::int16_t KnotRecordType(bool closed, bool smooth) {
    return closed ? (smooth ? RECORD_CLOSED_SMOOTH : RECORD_CLOSED_CORNER)
                  : (smooth ? RECORD_OPEN_SMOOTH : RECORD_OPEN_CORNER);
}

// Checks every value of the description and builds the document. False,
// with "<place>: <reason>" in *error, when a value is out of range.
bool BuildDocument(const DocumentDescription& description, Document* document, std::string* error);

// The same checks, with the same refusals, keeping nothing: every point is
// converted as the records would hold it, and no record is made.
bool CheckDocument(const DocumentDescription& description, std::string* error);

// A number as short as it can be written and still be read back the same.
std::string FormatNumber(double value);

}  // namespace host
