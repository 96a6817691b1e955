// Drawn elements as host paths.
#include "host/svg/drawing_document.h"

#include <algorithm>
#include <cmath>

#include "host/document/document_build.h"
#include "host/svg/knots.h"

namespace host::svg {

namespace {

// Whole pixels that hold a size of more than 0; a size a billionth of a
// pixel over a whole number (what unit conversions leave) is that number.
// Sizes beyond the host's are all one past its largest.
std::int64_t PixelsUp(double size) {
    if (size > static_cast<double>(DOCUMENT_MAX_PIXELS) + 1) return DOCUMENT_MAX_PIXELS + 1;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(size - 1e-9)));
}

class PointCheck {
public:
    PointCheck(std::int64_t rows, std::int64_t columns, double resolution)
        : rows_(rows), columns_(columns), pointsPerPixel_(72 / resolution) {}

    // Well inside the document's range needs no exact conversion.
    bool Check(const PixelPoint& p, const std::string& name, std::string* error) const {
        bool hostHolds = (std::fabs(p.x) < 127 * static_cast<double>(columns_) &&
                          std::fabs(p.y) < 127 * static_cast<double>(rows_)) ||
                         (PixelsToPathCoord(p.x, columns_) && PixelsToPathCoord(p.y, rows_));
        bool exportHolds = std::fabs(p.x) * pointsPerPixel_ <= EXPORT_MAX_POINTS &&
                           std::fabs(p.y) * pointsPerPixel_ <= EXPORT_MAX_POINTS;
        if (hostHolds && exportHolds) return true;
        std::string where = "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ")";
        if (!hostHolds) {
            *error = name + ": the point " + where +
                     " lies outside what the document can hold (-128 to under 128 times its size, " +
                     std::to_string(128 * columns_) + " by " + std::to_string(128 * rows_) +
                     " pixels from its corner)";
        } else {
            *error = name + ": the point " + where + " lies outside what the export can place (" +
                     FormatNumber(EXPORT_MAX_POINTS) + " points from the image's corner at " +
                     FormatNumber(72 / pointsPerPixel_) + " pixels per inch)";
        }
        return false;
    }

    bool Check(const SubpathDescription& subpath, const std::string& name, std::string* error) const {
        for (const KnotDescription& knot : subpath.knots) {
            if (!Check(knot.anchor, name, error)) return false;
            if (knot.in && !Check(*knot.in, name, error)) return false;
            if (knot.out && !Check(*knot.out, name, error)) return false;
        }
        return true;
    }

private:
    std::int64_t rows_;
    std::int64_t columns_;
    double pointsPerPixel_;
};

std::string PartName(const std::string& name, std::size_t part, std::size_t parts) {
    if (parts == 1) return HostPathName(name);
    std::string suffix = " (part " + std::to_string(part) + " of " + std::to_string(parts) + ")";
    return HostPathName(HostPathName(name).substr(0, DOCUMENT_MAX_NAME - suffix.size())) + suffix;
}

}  // namespace

std::vector<SubpathDescription> SplitSubpath(SubpathDescription subpath, std::size_t maxKnots) {
    std::vector<SubpathDescription> pieces;
    if (subpath.knots.size() <= maxKnots || maxKnots < 2) {
        pieces.push_back(std::move(subpath));
        return pieces;
    }
    std::vector<KnotDescription>& knots = subpath.knots;
    // A closed subpath opened at its first knot: the segment that closed
    // it ends at a copy of that knot.
    if (subpath.closed && !knots.empty()) {
        KnotDescription first = knots.front();
        KnotDescription last = first;
        first.in.reset();
        first.smooth = false;
        last.out.reset();
        last.smooth = false;
        knots.front() = first;
        knots.push_back(last);
    }
    // Each piece starts at the knot the one before ends at.
    for (std::size_t from = 0; from + 1 < knots.size(); from += maxKnots - 1) {
        std::size_t to = std::min(knots.size(), from + maxKnots);
        SubpathDescription& piece = pieces.emplace_back();
        piece.closed = false;
        piece.knots.assign(knots.begin() + static_cast<std::ptrdiff_t>(from),
                           knots.begin() + static_cast<std::ptrdiff_t>(to));
        KnotDescription& head = piece.knots.front();
        head.in.reset();
        head.smooth = false;
        KnotDescription& tail = piece.knots.back();
        tail.out.reset();
        tail.smooth = false;
    }
    return pieces;
}

double DrawingMaxPixels(double resolution) {
    return std::min(static_cast<double>(DOCUMENT_MAX_PIXELS), EXPORT_MAX_POINTS * resolution / 72);
}

namespace {

// The length of the well-formed UTF-8 sequence at text[at], 0 when the
// bytes there are none (a stray continuation byte, a lead byte without its
// continuations, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t Utf8SequenceAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::string HostPathName(const std::string& name) {
    // Control characters and bytes that are no UTF-8 text become "?", one
    // byte each, so that the name is written into a document as it is and
    // reads back the same, within the same length.
    std::string cleaned = name;
    for (std::size_t at = 0; at < cleaned.size();) {
        const auto byte = static_cast<unsigned char>(cleaned[at]);
        const std::size_t length = Utf8SequenceAt(cleaned, at);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            cleaned[at] = '?';
            ++at;
        } else {
            at += length;
        }
    }
    if (cleaned.size() <= DOCUMENT_MAX_NAME) return cleaned;
    std::size_t cut = DOCUMENT_MAX_NAME;
    // Back to the start of the UTF-8 sequence the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(cleaned[cut]) & 0xC0) == 0x80) --cut;
    return cleaned.substr(0, cut);
}

bool BuildDrawingDocument(std::vector<DrawnElement> drawn, double width, double height,
                          const DrawingDocumentOptions& options, DocumentDescription* document,
                          std::vector<std::string>* notes, std::string* error) {
    DocumentDescription built;
    built.name = options.name;  // checked with the rest by BuildDocument
    built.columns = PixelsUp(width);
    built.rows = PixelsUp(height);
    if (built.columns > DOCUMENT_MAX_PIXELS || built.rows > DOCUMENT_MAX_PIXELS) {
        *error = "the drawing is " + FormatNumber(width) + " x " + FormatNumber(height) +
                 " pixels; a document is at most " + std::to_string(DOCUMENT_MAX_PIXELS) + " pixels each way";
        return false;
    }
    built.hResolution = built.vResolution = options.resolution;
    PointCheck check(built.rows, built.columns, options.resolution);

    for (DrawnElement& element : drawn) {
        // Subpaths packed into as few paths as hold them.
        std::vector<std::vector<SubpathDescription>> parts(1);
        std::size_t records = 0;
        for (Subpath& subpath : element.outline) {
            SubpathDescription knots = SubpathKnots(subpath);
            std::vector<Segment>().swap(subpath.segments);
            if (!check.Check(knots, element.name, error)) return false;
            std::vector<SubpathDescription> pieces;
            if (knots.knots.size() + 1 > PATH_MAX_RECORDS) {
                const std::size_t count = knots.knots.size();
                const bool closed = knots.closed;
                pieces = SplitSubpath(std::move(knots), PATH_MAX_RECORDS - 1);
                notes->push_back(element.name + ": " + (closed ? "a closed" : "an open") + " subpath of " +
                                 std::to_string(count) + " knots split into " + std::to_string(pieces.size()) +
                                 " open subpaths meeting end to end (a host path's subpath holds at most " +
                                 std::to_string(PATH_MAX_RECORDS - 1) + " knots)" +
                                 (closed ? "; each piece is closed on its own where it is filled" : ""));
            } else {
                pieces.push_back(std::move(knots));
            }
            for (SubpathDescription& piece : pieces) {
                std::size_t needed = 1 + piece.knots.size();
                if (records + needed > PATH_MAX_RECORDS) {
                    parts.emplace_back();
                    records = 0;
                }
                parts.back().push_back(std::move(piece));
                records += needed;
            }
        }
        if (parts.size() > 1) {
            notes->push_back(element.name + ": split into " + std::to_string(parts.size()) +
                             " paths of at most " + std::to_string(PATH_MAX_RECORDS) +
                             " records (holes that lie in another part fill)");
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            PathDescription& path = built.paths.emplace_back();
            path.name = PartName(element.name, i + 1, parts.size());
            path.form = PathForm::Knots;
            path.subpaths = std::move(parts[i]);
        }
        if (built.paths.size() > DOCUMENT_MAX_PATHS) {
            *error = element.name + ": the drawing needs more than " + std::to_string(DOCUMENT_MAX_PATHS) +
                     " paths from here on; the host counts at most that many";
            return false;
        }
    }
    *document = std::move(built);
    return true;
}

}  // namespace host::svg
