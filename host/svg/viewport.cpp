// Units, view boxes and their alignment in a viewport.
#include "host/svg/viewport.h"

#include <algorithm>
#include <vector>

#include "host/svg/number_scan.h"

namespace host::svg {

namespace {

struct Unit {
    std::string_view name;
    double pixels;
};

// Matched exactly, so "MM" is no unit here. The percent sign is missing because it has no fixed
// size in pixels.
constexpr Unit UNITS[] = {{"px", 1},         {"pt", PX_PER_PT}, {"pc", PX_PER_PC}, {"mm", PX_PER_MM},
                          {"cm", PX_PER_CM}, {"in", PX_PER_IN}, {"em", PX_PER_EM}, {"ex", PX_PER_EX}};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSvgSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSvgSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The words are views into text, so they are valid only as long as the characters behind it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSvgSpace(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !IsSvgSpace(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Room is the viewport's size less the scaled box's. With slice it can be negative, and the offset
// then moves the box out past the viewport's near edge.
double AlignOffset(Align align, double room) {
    switch (align) {
    case Align::Min: return 0;
    case Align::Mid: return room / 2;
    case Align::Max: return room;
    case Align::None: break;
    }
    return 0;
}

}  // namespace

std::optional<Length> ParseLength(std::string_view text) {
    text = Trimmed(text);
    NumberScanner scan(text);
    double value = 0;
    if (!scan.ReadNumber(&value)) return std::nullopt;
    // Whatever follows the number must be a unit in full: "2in" leaves "in" and gives 2 * 96 =
    // 192, while "2inch" gives no value.
    std::string_view unit = text.substr(scan.Offset());
    if (unit.empty()) return Length{value, false};
    // Kept as a percentage, since the reference length is known only when Resolve is called.
    if (unit == "%") return Length{value, true};
    for (const Unit& known : UNITS) {
        if (unit == known.name) return Length{value * known.pixels, false};
    }
    return std::nullopt;
}

double Resolve(const Length& length, double reference) {
    return length.percent ? length.value * reference / 100 : length.value;
}

std::optional<ViewBox> ParseViewBox(std::string_view text) {
    NumberScanner scan(text);
    double n[4];
    scan.SkipSpace();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) scan.SkipCommaSpace();
        if (!scan.ReadNumber(&n[i])) return std::nullopt;
    }
    scan.SkipSpace();
    // Text left after the fourth number, such as a fifth one, refuses the whole value.
    if (!scan.AtEnd() || n[2] < 0 || n[3] < 0) return std::nullopt;
    return ViewBox{n[0], n[1], n[2], n[3]};
}

std::optional<AspectRatio> ParseAspectRatio(std::string_view text) {
    std::vector<std::string_view> words = Words(text);
    std::size_t i = 0;
    if (i < words.size() && words[i] == "defer") ++i;
    if (i >= words.size()) return std::nullopt;
    AspectRatio ratio;
    std::string_view align = words[i++];
    if (align == "none") {
        // Both axes are set together; ViewBoxMatrix relies on this and tests only x.
        ratio.x = ratio.y = Align::None;
    } else {
        auto part = [](std::string_view name) -> std::optional<Align> {
            if (name == "Min") return Align::Min;
            if (name == "Mid") return Align::Mid;
            if (name == "Max") return Align::Max;
            return std::nullopt;
        };
        // x then y: "xMinYMax".
        if (align.size() != 8 || align[0] != 'x' || align[4] != 'Y') return std::nullopt;
        std::optional<Align> x = part(align.substr(1, 3));
        std::optional<Align> y = part(align.substr(5, 3));
        if (!x || !y) return std::nullopt;
        ratio.x = *x;
        ratio.y = *y;
    }
    // A "slice" after "none" is accepted but has no effect, because ViewBoxMatrix reads slice only
    // for a uniform scale.
    if (i < words.size()) {
        if (words[i] == "slice") {
            ratio.slice = true;
        } else if (words[i] != "meet") {
            return std::nullopt;
        }
        ++i;
    }
    if (i != words.size()) return std::nullopt;
    return ratio;
}

// Divides by the box's sizes, so the caller must first rule out the zero sizes that ParseViewBox
// lets through.
Matrix ViewBoxMatrix(const ViewBox& box, const AspectRatio& ratio, double x, double y, double width, double height) {
    double sx = width / box.width;
    double sy = height / box.height;
    if (ratio.x != Align::None) {
        // A 100 by 50 box in a 200 by 200 viewport has scales 2 and 4. Meet takes 2, leaving 100
        // of room in y, so Mid shifts by 50; slice takes 4, making the room in x -200 and the
        // shift -100.
        double s = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = s;
    }
    // Subtracting the scaled box origin puts the box's corner at x before the alignment shift is
    // added.
    double tx = x - box.x * sx + AlignOffset(ratio.x, width - box.width * sx);
    double ty = y - box.y * sy + AlignOffset(ratio.y, height - box.height * sy);
    return {sx, 0, 0, sy, tx, ty};
}

}  // namespace host::svg
