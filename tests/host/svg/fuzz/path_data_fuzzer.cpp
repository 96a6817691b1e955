// Fuzzing the path-data parser: any bytes as a "d" attribute, the outline
// then turned into knots. The parser must end, stay within its input and
// its segment limit, and report an offset inside the data. A subpath
// without segments is only ever a closed point ("M x y Z").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/svg/geometry.h"
#include "host/svg/knots.h"
#include "host/svg/path_data.h"

namespace {

constexpr std::size_t MAX_SEGMENTS = 100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the arc tolerance, from 1 down to 2^-40, as
    // a drawing's scale would.
    double tolerance = 1.0 / static_cast<double>(std::uint64_t{1} << (data[0] % 41));
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    host::svg::Outline outline;
    host::svg::PathDataError error;
    bool ok = host::svg::ParsePathData(text, tolerance, MAX_SEGMENTS, &outline, &error);
    if (!ok && error.offset > text.size()) std::abort();
    if (host::svg::SegmentCount(outline) > MAX_SEGMENTS) std::abort();
    for (const host::svg::Subpath& subpath : outline) {
        if (host::svg::PointSubpath(subpath) && !subpath.closed) std::abort();
        host::SubpathDescription knots = host::svg::SubpathKnots(subpath);
        if (knots.knots.size() < subpath.segments.size()) std::abort();
    }
    return 0;
}
