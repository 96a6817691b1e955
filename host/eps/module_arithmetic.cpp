// The module's arithmetic on sides, points and their texts, and the
// searches that undo it. Every search runs over a function that never
// decreases, so a binary search finds the ends of the range that gives a
// text.
#include "host/eps/module_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace host::eps {

namespace {

constexpr std::int64_t ONE = std::int64_t{1} << 24;  // 1.0 as a path coordinate
constexpr std::int64_t UNBOUNDED = std::int64_t{1} << 40;
constexpr std::int64_t COORDINATE_LOW = -(std::int64_t{1} << 31);  // what the host's records hold
constexpr std::int64_t COORDINATE_HIGH = (std::int64_t{1} << 31) - 1;

// The module's whole-unit test lets |c| up to K x 2^24 - 1, K = ceil(32768
// / side); its mapped test keeps |c| x side x 256 within 2^47 - 1, where
// the point stays inside the FIX range.
std::int64_t LargestWholeUnit(int side) {
    if (side <= 0) return UNBOUNDED;
    const std::int64_t k = (32768 + side - 1) / side;
    return k * ONE - 1;
}
std::int64_t LargestMapped(int side) {
    if (side <= 0) return UNBOUNDED;
    return ((std::int64_t{1} << 47) - 1) / (std::int64_t{side} * 256);
}

// The mapping's argument: h itself, or 1 - v; m = truncate(u x side / 256).
// The search runs over u, in which the mapping never decreases.
std::int64_t MappedOfArgument(std::int64_t u, int side) { return u * side / 256; }

}  // namespace

std::optional<int> SideInPoints(std::int64_t pixels, std::int32_t resolution) {
    if (resolution <= 0 || pixels < 0) return std::nullopt;
    const double points = static_cast<double>(pixels) / (static_cast<double>(resolution) * 0x1p-16) * 72.0;
    if (points > 32767.0) return std::nullopt;
    const float single = static_cast<float>(points);
    const float scaled = single * 65536.0f + 32768.0f;
    return static_cast<int>(static_cast<std::int32_t>(scaled) >> 16);
}

std::optional<std::int64_t> PixelsForSide(int points, std::int32_t resolution) {
    const double estimate = points * (static_cast<double>(resolution) * 0x1p-16) / 72.0;
    // Nearest first: the estimate's neighbours, then every pixel count.
    const auto center = static_cast<std::int64_t>(std::llround(estimate));
    for (std::int64_t offset = 0; offset <= 2; ++offset) {
        for (std::int64_t pixels : {center - offset, center + offset}) {
            if (pixels >= 1 && pixels <= 32767 && SideInPoints(pixels, resolution) == points) return pixels;
        }
    }
    std::optional<std::int64_t> best;
    for (std::int64_t pixels = 1; pixels <= 32767; ++pixels) {
        if (SideInPoints(pixels, resolution) != points) continue;
        if (!best || std::fabs(static_cast<double>(pixels) - estimate) < std::fabs(static_cast<double>(*best) - estimate)) {
            best = pixels;
        }
    }
    return best;
}

std::int64_t TextKey(std::int64_t fix) {
    const std::int64_t magnitude = fix < 0 ? -fix : fix;
    const float scaled = static_cast<float>(static_cast<double>(magnitude) * 10000.0 / 65536.0);
    const auto t = static_cast<std::int64_t>(scaled);
    return fix < 0 ? -2 * t - 1 : 2 * t;
}

std::int64_t TextKey(const Number& number) {
    return number.negative ? -2 * number.tenThousandths - 1 : 2 * number.tenThousandths;
}

std::int64_t MappedFix(std::int64_t coordinate, int side, Axis axis) {
    return MappedOfArgument(axis == Axis::Horizontal ? coordinate : ONE - coordinate, side);
}

std::optional<CoordinateRange> CoordinatesOfText(const Number& number, int side, Axis axis) {
    const std::int64_t whole = LargestWholeUnit(side);
    const std::int64_t mapped = LargestMapped(side);
    // The arguments u that pass: h within both bounds; v within the
    // whole-unit bound and 1 - v within the mapped one. Both also within
    // what a record holds.
    std::int64_t low = 0, high = 0;
    if (axis == Axis::Horizontal) {
        const std::int64_t bound = std::min(whole, mapped);
        low = std::max(-bound, COORDINATE_LOW);
        high = std::min(bound, COORDINATE_HIGH);
    } else {
        const std::int64_t vLow = std::max({-whole, ONE - mapped, COORDINATE_LOW});
        const std::int64_t vHigh = std::min({whole, ONE + mapped, COORDINATE_HIGH});
        low = ONE - vHigh;
        high = ONE - vLow;
    }
    if (low > high) return std::nullopt;
    const std::int64_t target = TextKey(number);
    auto key = [side](std::int64_t u) { return TextKey(MappedOfArgument(u, side)); };
    // The first u whose key reaches target, and the first beyond it.
    auto firstReaching = [&](std::int64_t wanted) {
        std::int64_t from = low, to = high + 1;
        while (from < to) {
            const std::int64_t middle = from + (to - from) / 2;
            if (key(middle) >= wanted) {
                to = middle;
            } else {
                from = middle + 1;
            }
        }
        return from;
    };
    const std::int64_t first = firstReaching(target);
    const std::int64_t last = firstReaching(target + 1) - 1;
    if (first > last) return std::nullopt;
    if (axis == Axis::Horizontal) return CoordinateRange{first, last};
    return CoordinateRange{ONE - last, ONE - first};
}

}  // namespace host::eps
