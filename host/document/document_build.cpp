// Checks a document description and builds the host's Document from it.
#include "host/document/document_build.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "entry/host_records.h"
#include "host/document/document_fields.h"
#include "host/document/document_name.h"

namespace host {

namespace {

// Checks a document description field by field and turns it into the Document the host holds, with
// knots packed into path records and resolutions into 16.16 fixed point. BuildDocument and
// CheckDocument share BuildOrCheck; a null target runs the same checks and conversions but keeps
// nothing, so both refuse the same input with the same message. Knot paths go through
// BuildPathRecords, which bounds the whole path, and AppendSubpathRecords, which converts and
// packs one subpath. The first refusal ends the work, with the place of the field in *error.
__extension__ typedef __int128 Int128;

// Path coordinates are signed 32-bit numbers with 24 fraction bits, measured in image widths or
// heights: 2^24 is one full width, so the range runs from -128 to just under 128.
constexpr std::int64_t PATH_COORD_MIN = -(std::int64_t{1} << 31);
constexpr std::int64_t PATH_COORD_MAX = (std::int64_t{1} << 31) - 1;
constexpr int PATH_COORD_FRACTION_BITS = 24;
constexpr int FIX_FRACTION_BITS = 16;
// Magnitudes from 2^32 on are refused before any integer is formed.
constexpr double ROUNDING_LIMIT = 4294967296.0;

// The PathCoords of one point, vertical first as the records hold them.
struct RecordPoint {
    std::int32_t v = 0;
    std::int32_t h = 0;
};

void PutPoint(std::uint8_t* at, RecordPoint point) {
    PutRecordLong(at, point.v);
    PutRecordLong(at + 4, point.h);
}

// The new record is zeroed, so fields the caller does not write stay 0. The pointer holds only
// until the next append, because resize may move the buffer.
std::uint8_t* AppendRecord(std::vector<std::uint8_t>* records, std::int16_t type) {
    records->resize(records->size() + PATH_RECORD_SIZE, 0);
    std::uint8_t* record = records->data() + records->size() - PATH_RECORD_SIZE;
    PutRecordWord(record + PathRecordLayout::recordType, type);
    return record;
}

std::string Join(const std::string& place, const std::string& field) {
    return place.empty() ? field : place + "." + field;
}

std::string Indexed(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
}

// Converts one point, or tells that it does not fit.
bool ConvertPoint(PixelPoint point, const PathCoordConverter& rows, const PathCoordConverter& columns,
                  RecordPoint* converted) {
    std::optional<std::int32_t> h = columns(point.x);
    std::optional<std::int32_t> v = rows(point.y);
    // Both axes must fit before *converted is touched.
    if (!h || !v) return false;
    converted->v = *v;
    converted->h = *h;
    return true;
}

// Converts one point; names the axis that does not fit.
bool ConvertPoint(PixelPoint point, std::int64_t rows, std::int64_t columns, const std::string& place,
                  RecordPoint* converted, std::string* error) {
    // x is judged before y, so a point that is out of range on both axes is reported for x.
    std::optional<std::int32_t> h = PixelsToPathCoord(point.x, columns);
    if (!h) {
        *error = place + ": x = " + FormatNumber(point.x) +
                 " is outside the representable range (-128 to under 128 image widths, " +
                 std::to_string(-128 * columns) + " to under " + std::to_string(128 * columns) + " pixels)";
        return false;
    }
    std::optional<std::int32_t> v = PixelsToPathCoord(point.y, rows);
    if (!v) {
        *error = place + ": y = " + FormatNumber(point.y) +
                 " is outside the representable range (-128 to under 128 image heights, " +
                 std::to_string(-128 * rows) + " to under " + std::to_string(128 * rows) + " pixels)";
        return false;
    }
    converted->v = *v;
    converted->h = *h;
    return true;
}

// With records null this only checks. After a failure *records may hold the subpaths that came
// before the refused one; BuildOrCheck keeps them in a local that it then drops.
bool BuildPathRecords(const PathDescription& path, std::int64_t rows, std::int64_t columns,
                      const std::string& place, std::vector<std::uint8_t>* records, std::string* error) {
    // Each subpath takes one length record and one record per knot: subpaths of 3 and 4 knots need
    // 4 + 5 = 9 records, 234 bytes. The sum has to be tested here, since AppendSubpathRecords sees
    // one subpath at a time.
    std::size_t needed = 0;
    for (const SubpathDescription& subpath : path.subpaths) needed += 1 + subpath.knots.size();
    if (needed > PATH_MAX_RECORDS) {
        *error = place + ": the path needs " + std::to_string(needed) + " records (" +
                 std::to_string(needed * PATH_RECORD_SIZE) + " bytes); a path holds at most " +
                 std::to_string(PATH_MAX_RECORDS) + " records (" + std::to_string(PATH_MAX_BYTES) + " bytes)";
        return false;
    }
    if (records != nullptr) {
        records->clear();
        // With the exact total reserved, the appends below do not reallocate.
        records->reserve(needed * PATH_RECORD_SIZE);
    }
    for (std::size_t i = 0; i < path.subpaths.size(); ++i) {
        const std::string subpathPlace = Indexed(Join(place, field::path::SUBPATHS), i);
        if (!AppendSubpathRecords(path.subpaths[i], rows, columns, subpathPlace, records, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Says "more than" without a count; BuildOrCheck, which knows the number of paths, words its own
// refusal with it.
std::string TooManyPathsRefusal() {
    return std::string(field::document::PATHS) + ": more than " + std::to_string(DOCUMENT_MAX_PATHS) +
           " paths; the host counts at most " + std::to_string(DOCUMENT_MAX_PATHS);
}

// path counts from zero, so the third path is shown with [2].
std::string TooManyRecordsRefusal(std::size_t path) {
    return Indexed(field::document::PATHS, path) + ": more than " + std::to_string(PATH_MAX_RECORDS) +
           " records; a path holds at most " + std::to_string(PATH_MAX_RECORDS) + " records (" +
           std::to_string(PATH_MAX_BYTES) + " bytes)";
}

// A size of 0 stands for an unknown one: the text then says "more than" the limit.
std::string TooLargeRefusal(std::uintmax_t size) {
    return "the document: " + (size == 0 ? "more than " + std::to_string(MAX_DOCUMENT_BYTES) : std::to_string(size)) +
           " bytes; the host reads documents of at most " + std::to_string(MAX_DOCUMENT_BYTES) + " bytes";
}

// Length is tested before content, so a name that fails both is refused for its length. Document
// names and path names both come through here; the document's name must pass CheckDocumentName as
// well.
bool CheckName(const std::string& name, const std::string& place, std::string* error) {
    if (name.size() > DOCUMENT_MAX_NAME) {
        *error = place + ": " + std::to_string(name.size()) + " characters; at most " +
                 std::to_string(DOCUMENT_MAX_NAME);
        return false;
    }
    if (!CheckNoControlCharacter(name, place, error)) return false;
    return true;
}

bool CheckPixels(std::int64_t pixels, const std::string& place, std::string* error) {
    if (pixels < 1 || pixels > DOCUMENT_MAX_PIXELS) {
        *error = place + ": " + std::to_string(pixels) + " is outside 1 to " + std::to_string(DOCUMENT_MAX_PIXELS) +
                 " pixels";
        return false;
    }
    return true;
}

bool ConvertResolution(double pixelsPerInch, const std::string& place, std::int32_t* fix, std::string* error) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative numbers.
    if (!(pixelsPerInch > 0)) {
        *error = place + ": " + FormatNumber(pixelsPerInch) + " is not a positive number of pixels per inch";
        return false;
    }
    // A positive number can still fail: 0.000005 x 65536 is about 0.33 and rounds to 0, which is
    // refused. 72 becomes 4718592.
    std::optional<std::int32_t> converted = ResolutionToFix(pixelsPerInch);
    if (!converted) {
        *error = place + ": " + FormatNumber(pixelsPerInch) +
                 " pixels per inch does not fit 16.16 fixed point (more than 0 after rounding to 1/65536, "
                 "below 32768)";
        return false;
    }
    *fix = *converted;
    return true;
}

// Answers value x 2^shift / divisor rounded to the nearest integer, halves away from zero, so that
// a value and its negative round alike. It tries a plain integer division, then doubles, then
// 128-bit integers, and each way gives the same result where it applies. The bounds below count on
// a divisor from 1 to under 2^15 and a shift of at most 24.
std::optional<std::int64_t> RoundScaledQuotient(double value, int shift, std::int64_t divisor) {
    // NaN needs the isfinite test: it would pass the size comparison, and casting it to an integer
    // below is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= ROUNDING_LIMIT) return std::nullopt;
    if (value == 0) return 0;
    // Most documents' numbers are whole multiples of 2^-shift (pixels and
    // fractions such as 1/64): then value x 2^shift is an integer below
    // 2^56, and one integer division rounds it.
    const double scaled = value * static_cast<double>(std::int64_t{1} << shift);
    if (scaled == std::trunc(scaled)) {
        const auto numerator = static_cast<std::int64_t>(scaled);
        std::int64_t quotient = numerator / divisor;
        const std::int64_t remainder = numerator % divisor;
        // Division truncates towards zero and the remainder takes the numerator's sign, so the
        // step goes away from zero. With value 2, shift 24 and divisor 3, 33554432 / 3 gives
        // 11184810, remainder 2; 2 x 2 >= 3 makes it 11184811, and for -2 it is -11184811.
        if (2 * (remainder < 0 ? -remainder : remainder) >= divisor) quotient += numerator < 0 ? -1 : 1;
        return quotient;
    }
    // Most other values round the same in doubles. scaled is exact (a
    // power of two times value), so t = scaled / divisor carries one
    // rounding: within 2^-53 |t| of the true quotient, which is within
    // 2^-13 for |t| below 2^40. When t lies more than 2^-10 from the
    // nearest half, the true quotient lies on the same side of it and
    // rounds to the same integer. Near a half, the exact quotient below.
    {
        const double t = scaled / static_cast<double>(divisor);
        if (std::fabs(t) < 0x1p40) {
            // Truncating t + 1/2 (- 1/2 below zero) rounds halves away
            // from zero, and anything far from a half correctly.
            const auto nearest = static_cast<std::int64_t>(t < 0 ? t - 0.5 : t + 0.5);
            // The left side is how far t lies from the nearest half. For 0.1 with shift 24 and
            // divisor 1, t is 1677721.6 and nearest 1677722; they differ by 0.4, which leaves 0.1,
            // far more than 2^-10, so nearest is returned.
            if (0.5 - std::fabs(t - static_cast<double>(nearest)) > 0x1p-10) return nearest;
        }
    }
    // value = mantissa x 2^exponent exactly, with a 53-bit integer mantissa.
    int exponent = 0;
    double fraction = std::frexp(value, &exponent);
    auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    // The power of two still owed to the mantissa. For 0.1, which is 0.8 x 2^-3, and shift 24 it
    // is -3 - 53 + 24 = -32; a negative scale goes into the denominator, so no bit of the mantissa
    // is lost.
    int scale = exponent - 53 + shift;
    Int128 numerator = mantissa;
    Int128 denominator = divisor;
    if (scale >= 0) {
        // |value| < 2^32 and shift <= 24 keep this below 2^56.
        numerator <<= scale;
    } else if (scale < -100) {
        // |value x 2^shift| < 2^53 x 2^-100: far below one half.
        return 0;
    } else {
        // divisor < 2^15, so the denominator stays below 2^115.
        denominator <<= -scale;
    }
    Int128 quotient = numerator / denominator;
    Int128 remainder = numerator % denominator;
    Int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    // Doubling the remainder stays below 2^116 and so fits. Equality is an exact half, rounded
    // away from zero as in the integer division above.
    if (twice >= denominator) quotient += numerator < 0 ? -1 : 1;
    return static_cast<std::int64_t>(quotient);
}

std::optional<std::int32_t> PixelsToPathCoordExactly(double pixels, std::int64_t size) {
    // size is the image's width for an x and its height for a y. It becomes the divisor, so the
    // range is tested before the division.
    if (size < 1 || size > DOCUMENT_MAX_PIXELS) return std::nullopt;
    std::optional<std::int64_t> coord = RoundScaledQuotient(pixels, PATH_COORD_FRACTION_BITS, size);
    // The range applies to the rounded number. With size 100, 12800 pixels give 2^31, one past the
    // maximum, and are refused, while -12800 give -2^31 and are taken.
    if (!coord || *coord < PATH_COORD_MIN || *coord > PATH_COORD_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*coord);
}

std::optional<std::int32_t> ResolutionToFix(double pixelsPerInch) {
    std::optional<std::int64_t> fix = RoundScaledQuotient(pixelsPerInch, FIX_FRACTION_BITS, 1);
    // The upper bound is also tested after rounding: 32767.999999 is below 32768 but rounds up to
    // 2^31, one too many, and is refused.
    if (!fix || *fix < 1 || *fix > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(*fix);
}

// All points are converted before anything is appended, so a refused knot leaves *records as it
// was.
bool AppendSubpathRecords(const SubpathDescription& subpath, std::int64_t rows, std::int64_t columns,
                          const std::string& subpathPlace, std::vector<std::uint8_t>* records,
                          std::string* error) {
    // The length record takes one of the path's records, hence the - 1. BuildPathRecords has
    // already tested its total, so this matters to callers that come here directly.
    if (subpath.knots.size() > PATH_MAX_RECORDS - 1) {
        *error = subpathPlace + ": " + std::to_string(subpath.knots.size()) + " knots; a path holds at most " +
                 std::to_string(PATH_MAX_RECORDS - 1);
        return false;
    }
    // Without records to fill, each knot's points are converted into the
    // same three places and dropped: the check is the conversion.
    std::vector<RecordPoint> points(records != nullptr ? 3 * subpath.knots.size() : 3);
    // The place of a point is named only when it is refused.
    auto place = [&](std::size_t i, const char* name) {
        return Join(Indexed(Join(subpathPlace, field::subpath::KNOTS), i), name);
    };
    const PathCoordConverter toV(rows), toH(columns);
    for (std::size_t i = 0; i < subpath.knots.size(); ++i) {
        const KnotDescription& knot = subpath.knots[i];
        RecordPoint* knotPoints = &points[records != nullptr ? 3 * i : 0];
        if (!ConvertPoint(knot.anchor, toV, toH, &knotPoints[1])) {
            // The converter has already refused this point; the longer overload goes over it again
            // to word the message. The controls below do the same.
            return ConvertPoint(knot.anchor, rows, columns, place(i, field::knot::ANCHOR), &knotPoints[1], error);
        }
        // The three places are the preceding control, the anchor and the leaving control. A
        // control that the description leaves out coincides with the anchor.
        knotPoints[0] = knotPoints[1];
        knotPoints[2] = knotPoints[1];
        if (knot.in && !ConvertPoint(*knot.in, toV, toH, &knotPoints[0])) {
            return ConvertPoint(*knot.in, rows, columns, place(i, field::knot::IN), &knotPoints[0], error);
        }
        if (knot.out && !ConvertPoint(*knot.out, toV, toH, &knotPoints[2])) {
            return ConvertPoint(*knot.out, rows, columns, place(i, field::knot::OUT), &knotPoints[2], error);
        }
    }
    // A check ends here, with every point converted once.
    if (records == nullptr) return true;
    std::uint8_t* length = AppendRecord(records, subpath.closed ? RECORD_CLOSED_LENGTH : RECORD_OPEN_LENGTH);
    // The count must be written before the next AppendRecord, which may move the buffer that
    // length points into.
    PutRecordWord(length + PathRecordLayout::knotCount, static_cast<std::int16_t>(subpath.knots.size()));
    for (std::size_t i = 0; i < subpath.knots.size(); ++i) {
        bool smooth = subpath.knots[i].smooth;
        std::uint8_t* record = AppendRecord(records, KnotRecordType(subpath.closed, smooth));
        // Knot i owns places 3i to 3i + 2: knot 2 reads points 6, 7 and 8.
        PutPoint(record + PathRecordLayout::precedingControl, points[3 * i]);
        PutPoint(record + PathRecordLayout::anchor, points[3 * i + 1]);
        PutPoint(record + PathRecordLayout::leavingControl, points[3 * i + 2]);
    }
    return true;
}

namespace {

// Builds the document into *document, or only checks it when document is
// null.
bool BuildOrCheck(const DocumentDescription& description, Document* document, std::string* error) {
    const bool keep = document != nullptr;
    Document built;
    if (!CheckName(description.name, field::document::NAME, error) ||
        !CheckDocumentName(description.name, field::document::NAME, error)) {
        return false;
    }
    built.name = description.name;
    // Both sizes must pass before any path is looked at, because the knots are converted by
    // dividing by them.
    if (!CheckPixels(description.rows, field::document::ROWS, error) ||
        !CheckPixels(description.columns, field::document::COLUMNS, error)) {
        return false;
    }
    // CheckPixels has bounded both numbers, so narrowing to 16 bits keeps their values.
    built.rows = static_cast<std::int16_t>(description.rows);
    built.columns = static_cast<std::int16_t>(description.columns);
    // One number for both resolutions is reported under its own name.
    bool single = description.hResolution == description.vResolution;
    const std::string resolution = field::document::RESOLUTION;
    const std::string hPlace = single ? resolution : Join(resolution, field::resolution::HORIZONTAL);
    const std::string vPlace = single ? resolution : Join(resolution, field::resolution::VERTICAL);
    if (!ConvertResolution(description.hResolution, hPlace, &built.hResolution, error) ||
        !ConvertResolution(description.vResolution, vPlace, &built.vResolution, error)) {
        return false;
    }
    // Tested before the reserve and the loop, so their size is bounded by the limit.
    if (description.paths.size() > DOCUMENT_MAX_PATHS) {
        *error = std::string(field::document::PATHS) + ": " + std::to_string(description.paths.size()) +
                 " paths; the host counts at most " + std::to_string(DOCUMENT_MAX_PATHS);
        return false;
    }
    built.offersPathCount = description.offersPathCount;
    built.offersPathData = description.offersPathData;
    if (keep) built.paths.reserve(description.paths.size());
    DocumentPath unkept;
    for (std::size_t i = 0; i < description.paths.size(); ++i) {
        const PathDescription& path = description.paths[i];
        std::string place = Indexed(field::document::PATHS, i);
        if (!CheckName(path.name, Join(place, field::path::NAME), error)) return false;
        // In a check, target is the one spare DocumentPath, which stays empty because each write
        // to it is guarded by keep.
        DocumentPath& target = keep ? built.paths.emplace_back() : unkept;
        if (keep) target.name = path.name;
        switch (path.form) {
        case PathForm::Null:
            // target.records is left without a value, which differs from a Records path of zero
            // bytes: that one has a value, an empty one.
            break;
        case PathForm::Records:
            // Records given as bytes are passed on as they are; the test here is on their total
            // size alone.
            if (path.records.size() > PATH_MAX_BYTES) {
                *error = Join(place, field::path::RECORDS) + ": " + std::to_string(path.records.size()) +
                         " bytes; a path holds at most " + std::to_string(PATH_MAX_BYTES);
                return false;
            }
            if (keep) target.records = path.records;
            break;
        case PathForm::Knots: {
            std::vector<std::uint8_t> records;
            if (!BuildPathRecords(path, description.rows, description.columns, place, keep ? &records : nullptr,
                                  error)) {
                return false;
            }
            if (keep) target.records = std::move(records);
            break;
        }
        }
    }
    // The caller's document is assigned only here, so after a refusal it is as it was.
    if (keep) *document = std::move(built);
    return true;
}

}  // namespace

bool BuildDocument(const DocumentDescription& description, Document* document, std::string* error) {
    return BuildOrCheck(description, document, error);
}

bool CheckDocument(const DocumentDescription& description, std::string* error) {
    return BuildOrCheck(description, nullptr, error);
}

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Whole numbers are printed in plain digits, where %g could turn 100000 into 1e+05. Below 1e15
    // the cast fits and is exact.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char text[40];
    // Finds the fewest digits that read back as the same double: 0.125 gives 0.1, then 0.12, and
    // stops at 0.125. Seventeen digits are enough for any finite double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace host
