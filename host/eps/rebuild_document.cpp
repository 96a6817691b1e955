// Rebuilding a document's knots from the subpaths of an exported file.
#include "host/eps/rebuild_document.h"

#include <optional>
#include <vector>

#include "host/document/document_build.h"
#include "host/eps/module_arithmetic.h"
#include "host/eps/number_text.h"
#include "host/eps/path_groups.h"

namespace host::eps {

namespace {

constexpr double COORDINATE_ONE = 16777216.0;  // 2^24

// A point of the file resolved to path coordinates, with the FIX values
// the module maps them to.
struct ResolvedPoint {
    std::int64_t h = 0;
    std::int64_t v = 0;
    std::int64_t x = 0;  // FIX
    std::int64_t y = 0;
    PixelPoint pixels;   // what the document says, which the host turns into h and v
};

class Rebuilder {
public:
    Rebuilder(const File& file, std::int64_t rows, std::int64_t columns)
        : file_(file), rows_(rows), columns_(columns) {}

    // The point in the middle of the coordinates that give its texts; with
    // avoid, one whose FIX values differ from avoid's in x or y (a control
    // point that the line's operator says is off its anchor).
    bool Resolve(const Point& point, int line, const ResolvedPoint* avoid, ResolvedPoint* resolved,
                 ReadError* error) const {
        const std::optional<CoordinateRange> hs = Range(point.x, Axis::Horizontal, line, error);
        if (!hs) return false;
        const std::optional<CoordinateRange> vs = Range(point.y, Axis::Vertical, line, error);
        if (!vs) return false;
        // The text's own value where it gives the text (a short number in
        // the document), else the middle of the range.
        *resolved = At(hs->low + (hs->high - hs->low) / 2, vs->low + (vs->high - vs->low) / 2);
        const std::optional<ResolvedPoint> plain = PlainPoint(point, *hs, *vs);
        if (plain && (avoid == nullptr || plain->x != avoid->x || plain->y != avoid->y)) {
            *resolved = *plain;
            return true;
        }
        if (avoid == nullptr || resolved->x != avoid->x || resolved->y != avoid->y) return true;
        // Either end of a range may map to another FIX than the middle.
        for (const ResolvedPoint& other : {At(hs->low, resolved->v), At(hs->high, resolved->v),
                                           At(resolved->h, vs->low), At(resolved->h, vs->high)}) {
            if (other.x != avoid->x || other.y != avoid->y) {
                *resolved = other;
                return true;
            }
        }
        *error = {line, "a control point that differs from its anchor, as the operator says; its numbers (" +
                            NumberText(point.x) + " " + NumberText(point.y) +
                            ") give the anchor's own point in the module's arithmetic"};
        return false;
    }

    static PixelPoint Pixels(const ResolvedPoint& point) { return point.pixels; }

private:
    // The point whose pixels are the text's value scaled to pixels (y from
    // the top), when the host turns them into coordinates of the ranges.
    std::optional<ResolvedPoint> PlainPoint(const Point& point, CoordinateRange hs, CoordinateRange vs) const {
        if (file_.width <= 0 || file_.height <= 0) return std::nullopt;
        const double scaleX = static_cast<double>(columns_) / file_.width;
        const double scaleY = static_cast<double>(rows_) / file_.height;
        const double fromTop = static_cast<double>(std::int64_t{file_.height} * 10000 -
                                                   (point.y.negative ? -point.y.tenThousandths
                                                                     : point.y.tenThousandths)) /
                               10000.0;
        const PixelPoint pixels{ToDouble(point.x) * scaleX, fromTop * scaleY};
        const std::optional<std::int32_t> h = PixelsToPathCoord(pixels.x, columns_);
        const std::optional<std::int32_t> v = PixelsToPathCoord(pixels.y, rows_);
        if (!h || !v || *h < hs.low || *h > hs.high || *v < vs.low || *v > vs.high) return std::nullopt;
        ResolvedPoint resolved = At(*h, *v);
        resolved.pixels = pixels;
        return resolved;
    }

    std::optional<CoordinateRange> Range(const Number& number, Axis axis, int line, ReadError* error) const {
        const int side = axis == Axis::Horizontal ? file_.width : file_.height;
        std::optional<CoordinateRange> range = CoordinatesOfText(number, side, axis);
        if (!range) {
            *error = {line, std::string("a number the module writes for ") + (axis == Axis::Horizontal ? "x" : "y") +
                                " on a side of " + std::to_string(side) + " points, not " + NumberText(number)};
        }
        return range;
    }

    // h x columns / 2^24 is exact in a double (below 2^46 before the
    // division by a power of two), and the host rounds it back to h.
    ResolvedPoint At(std::int64_t h, std::int64_t v) const {
        return {h, v, MappedFix(h, file_.width, Axis::Horizontal), MappedFix(v, file_.height, Axis::Vertical),
                {static_cast<double>(h) * static_cast<double>(columns_) / COORDINATE_ONE,
                 static_cast<double>(v) * static_cast<double>(rows_) / COORDINATE_ONE}};
    }

    const File& file_;
    std::int64_t rows_;
    std::int64_t columns_;
};

// The knots of one subpath.
bool RebuildSubpath(const Rebuilder& rebuilder, const Subpath& subpath, SubpathDescription* description,
                    ReadError* error) {
    const std::size_t count = KnotCount(subpath);
    std::vector<ResolvedPoint> anchors(count);
    if (!rebuilder.Resolve(subpath.start, subpath.line, nullptr, &anchors[0], error)) return false;
    // A closed subpath's last segment ends on the first knot, already there.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Segment& segment = subpath.segments[i];
        if (!rebuilder.Resolve(segment.end, segment.line, nullptr, &anchors[i + 1], error)) return false;
    }
    description->closed = subpath.closed;
    description->knots.assign(count, KnotDescription{});
    for (std::size_t i = 0; i < count; ++i) description->knots[i].anchor = rebuilder.Pixels(anchors[i]);
    for (std::size_t i = 0; i < subpath.segments.size(); ++i) {
        const Segment& segment = subpath.segments[i];
        const std::size_t from = i;
        const std::size_t to = (i + 1) % count;
        KnotDescription& leaving = description->knots[from];
        KnotDescription& arriving = description->knots[to];
        ResolvedPoint control;
        if (segment.form == SegmentForm::Leaving || segment.form == SegmentForm::Curve) {
            if (!rebuilder.Resolve(segment.first, segment.line, &anchors[from], &control, error)) return false;
            leaving.out = rebuilder.Pixels(control);
        }
        if (segment.form == SegmentForm::Arriving || segment.form == SegmentForm::Curve) {
            if (!rebuilder.Resolve(segment.second, segment.line, &anchors[to], &control, error)) return false;
            arriving.in = rebuilder.Pixels(control);
        }
        arriving.smooth = !segment.corner;
    }
    return true;
}

}  // namespace

bool RebuildDocument(const File& file, const RebuildOptions& options, DocumentDescription* document,
                     ReadError* error) {
    *document = DocumentDescription{};
    const std::optional<std::int32_t> resolution = ResolutionToFix(options.resolution);
    const std::optional<std::int64_t> columns =
        resolution ? PixelsForSide(file.width, *resolution) : std::nullopt;
    const std::optional<std::int64_t> rows = resolution ? PixelsForSide(file.height, *resolution) : std::nullopt;
    if (!columns || !rows) {
        *error = {6, "a bounding box whose sides some whole number of pixels (1 to 32767) gives at " +
                         FormatNumber(options.resolution) + " pixels per inch; try another --resolution"};
        return false;
    }
    document->name = options.name;
    document->rows = *rows;
    document->columns = *columns;
    document->hResolution = options.resolution;
    document->vResolution = options.resolution;
    const std::vector<std::size_t> groups = PathGroups(file);
    if (groups.size() > DOCUMENT_MAX_PATHS) {
        *error = {file.subpaths[0].line, "at most " + std::to_string(DOCUMENT_MAX_PATHS) +
                                             " paths of 2520 records; the file's subpaths need " +
                                             std::to_string(groups.size())};
        return false;
    }
    const Rebuilder rebuilder(file, *rows, *columns);
    std::size_t next = 0;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        PathDescription& path = document->paths.emplace_back();
        path.name = "Path " + std::to_string(group + 1);
        for (std::size_t i = 0; i < groups[group]; ++i) {
            if (!RebuildSubpath(rebuilder, file.subpaths[next++], &path.subpaths.emplace_back(), error)) return false;
        }
    }
    return true;
}

}  // namespace host::eps
