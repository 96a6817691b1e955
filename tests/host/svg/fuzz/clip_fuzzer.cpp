// Fuzzing the clipper: the bytes as two lots of path data (split at the
// first "|"), each filled, the first clipped by the second and cut as a
// line by it. It must end without a fault, and what an intersection gives
// must lie within the bounds of both.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/svg/clip_area.h"
#include "host/svg/path_data.h"

namespace {

// Few segments, so that each input is quick.
constexpr std::size_t FUZZ_MAX_SEGMENTS = 64;

host::svg::Outline Read(std::string_view data) {
    host::svg::Outline outline;
    host::svg::PathDataError error;
    host::svg::ParsePathData(data, 0.01, FUZZ_MAX_SEGMENTS, &outline, &error);
    return outline;
}

bool Within(const host::svg::Bounds& inner, const host::svg::Bounds& outer) {
    // The nudge that keeps edges apart moves a clip by far less than this.
    double slack = 1e-3 * (1 + std::max(outer.right - outer.left, outer.bottom - outer.top));
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
           inner.bottom <= outer.bottom + slack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) return 0;
    host::svg::Outline subject = Read(text.substr(0, bar));
    host::svg::Outline clip = host::svg::AreaOf(Read(text.substr(bar + 1)), size % 2 == 1);
    host::svg::Outline area = host::svg::AreaOf(subject, false);
    host::svg::Outline result;
    if (host::svg::IntersectAreas(area, clip, &result) && !result.empty()) {
        std::optional<host::svg::Bounds> got = host::svg::BoundsOf(result);
        std::optional<host::svg::Bounds> a = host::svg::BoundsOf(area), b = host::svg::BoundsOf(clip);
        if (!got || !a || !b || !Within(*got, *a) || !Within(*got, *b)) std::abort();
    }
    host::svg::CutLines(subject, clip, &result);
    host::svg::UniteAreas(area, clip, &result);
    return 0;
}
