// Turning a document description into the Document the host serves: sizes
// and resolutions checked and converted, knots turned into the host's path
// records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/document.h"
#include "host/document_description.h"

namespace host {

// Limits of what the host can hand over.
constexpr std::int64_t DOCUMENT_MAX_PIXELS = 32767;         // imageRows, imageColumns: signed 16-bit
constexpr std::size_t DOCUMENT_MAX_NAME = 255;              // a PStr's length byte
constexpr std::size_t DOCUMENT_MAX_PATHS = 32767;           // the path count: signed 16-bit
constexpr std::size_t PATH_RECORD_SIZE = PathRecordLayout::size;
constexpr std::size_t PATH_MAX_BYTES = 65535;               // records addressed by 16-bit offsets
constexpr std::size_t PATH_MAX_RECORDS = PATH_MAX_BYTES / PATH_RECORD_SIZE;  // 2520


// value x 2^shift / divisor, rounded to the nearest integer, halves away
// from zero, computed exactly from the binary value of the double. No value
// when value is not finite or its magnitude is 2^32 or more (beyond anything
// a document can use). divisor is 1 to 32767, shift 0 to 24.
std::optional<std::int64_t> RoundScaledQuotient(double value, int shift, std::int64_t divisor);

// A coordinate in pixels as a PathCoord (24 fraction bits, in units of the
// document's size along its axis): pixels / size, rounded to the nearest
// 2^-24. No value when it falls outside -128.0 to just under 128.0.
std::optional<std::int32_t> PixelsToPathCoord(double pixels, std::int64_t size);

// A resolution in pixels per inch as a FIX, rounded to the nearest 2^-16.
// No value when it is not positive after rounding or does not fit a FIX.
std::optional<std::int32_t> ResolutionToFix(double pixelsPerInch);

// The records of one subpath: its length record, then one record per knot.
// The knots' points must all convert (false otherwise, with the place, below
// subpathPlace, and the reason in *error).
bool AppendSubpathRecords(const SubpathDescription& subpath, std::int64_t rows, std::int64_t columns,
                          const std::string& subpathPlace, std::vector<std::uint8_t>* records,
                          std::string* error);

// Checks every value of the description and builds the document. False,
// with "<place>: <reason>" in *error, when a value is out of range.
bool BuildDocument(const DocumentDescription& description, Document* document, std::string* error);

// A number as short as it can be written and still be read back the same.
std::string FormatNumber(double value);

}  // namespace host
