// Reading stroke-width, stroke-linejoin, stroke-linecap, stroke-miterlimit,
// stroke-dasharray, stroke-dashoffset and vector-effect.
#include "host/svg/stroke_style.h"

#include <cmath>
#include <optional>

#include "host/svg/number_scan.h"
#include "host/svg/properties.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// A length of 0 or more in user units, percentages of the diagonal.
std::optional<double> NonNegativeLength(std::string_view text, double diagonal) {
    std::optional<Length> length = ParseLength(text);
    if (!length) return std::nullopt;
    double value = Resolve(*length, diagonal);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; the second test refuses infinity.
    if (!(value >= 0) || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A dash list: lengths separated by commas and/or white space, "none" for
// none. No value when it is not understood or a length is negative. A list
// of an odd count is repeated to make it even; one whose sum is zero
// draws solid, as none does.
std::optional<std::vector<double>> DashList(const std::string& text, double diagonal) {
    std::vector<double> dashes;
    if (text == "none") return dashes;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (IsSvgSpace(text[at]) || text[at] == ',')) ++at;
        // Trailing separators end the list here; otherwise an empty piece would be handed on as a
        // length.
        if (at >= text.size()) break;
        std::size_t end = at;
        while (end < text.size() && !IsSvgSpace(text[end]) && text[end] != ',') ++end;
        std::optional<double> dash = NonNegativeLength(std::string_view(text).substr(at, end - at), diagonal);
        if (!dash) return std::nullopt;
        dashes.push_back(*dash);
        at = end;
    }
    // Text that is empty or holds nothing but separators is a bad value, so the caller keeps the
    // inherited dashes. That differs from "none", which gives an empty list and replaces them.
    if (dashes.empty()) return std::nullopt;
    if (dashes.size() % 2 == 1) {
        // The count is taken before the loop because the list grows inside it: 5 3 2 becomes 5 3 2
        // 5 3 2.
        std::size_t count = dashes.size();
        for (std::size_t i = 0; i < count; ++i) dashes.push_back(dashes[i]);
    }
    double sum = 0;
    for (double dash : dashes) sum += dash;
    // No entry is negative here, so the sum is zero just when each dash is zero.
    if (!(sum > 0)) dashes.clear();
    return dashes;
}

}  // namespace

// The style is input and output at once: a field is written after its new value has passed its
// checks, so what the caller copied from the parent stays where a property is absent or bad.
// Properties are read independently, and problems are appended to what the list already holds.
void ApplyStrokeProperties(const AttributeLookup& attribute, double viewportDiagonal, StrokeStyle* style,
                           std::vector<std::string>* problems) {
    // An absent property and "inherit" both come out as no value, which leaves the field untouched
    // and reports nothing.
    auto value = [&](std::string_view name) -> std::optional<std::string> {
        std::optional<std::string> found = PropertyValue(attribute, name);
        if (found && *found == "inherit") return std::nullopt;
        return found;
    };
    auto bad = [&](std::string_view name, const std::string& text, const char* expected) {
        problems->push_back("attribute " + std::string(name) + ": \"" + text + "\" is not " + expected +
                            "; the inherited value is used");
    };
    // Reset before reading, because the style arrives with the parent's flag in it. The lookup
    // below bypasses the value helper, so "inherit" is compared like other text and leaves the
    // flag off.
    style->nonScaling = false;
    if (std::optional<std::string> effect = PropertyValue(attribute, "vector-effect")) {
        style->nonScaling = *effect == "non-scaling-stroke";
    }
    if (std::optional<std::string> text = value("stroke-width")) {
        if (std::optional<double> width = NonNegativeLength(*text, viewportDiagonal)) style->width = *width;
        else bad("stroke-width", *text, "a length of 0 or more");
    }
    if (std::optional<std::string> text = value("stroke-linejoin")) {
        if (*text == "miter" || *text == "arcs") style->join = LineJoin::Miter;
        else if (*text == "miter-clip") style->join = LineJoin::MiterClip;
        else if (*text == "round") style->join = LineJoin::Round;
        else if (*text == "bevel") style->join = LineJoin::Bevel;
        else bad("stroke-linejoin", *text, "miter, miter-clip, round, bevel or arcs");
    }
    if (std::optional<std::string> text = value("stroke-linecap")) {
        if (*text == "butt") style->cap = LineCap::Butt;
        else if (*text == "round") style->cap = LineCap::Round;
        else if (*text == "square") style->cap = LineCap::Square;
        else bad("stroke-linecap", *text, "butt, round or square");
    }
    if (std::optional<std::string> text = value("stroke-miterlimit")) {
        NumberScanner scanner(*text);
        double limit = 0;
        // The scanner must be at the end after the number, so "4px" is refused. The limit is held
        // in a local until it passes, and NaN fails the comparison with 1.
        if (scanner.ReadNumber(&limit) && scanner.AtEnd() && limit >= 1 && std::isfinite(limit)) {
            style->miterLimit = limit;
        } else {
            bad("stroke-miterlimit", *text, "a number of 1 or more");
        }
    }
    if (std::optional<std::string> text = value("stroke-dasharray")) {
        // One bad entry discards the whole list, not just that dash: "5 -1" keeps the inherited
        // dashes.
        if (std::optional<std::vector<double>> dashes = DashList(*text, viewportDiagonal)) style->dashes = *dashes;
        else bad("stroke-dasharray", *text, "none or a list of lengths of 0 or more");
    }
    if (std::optional<std::string> text = value("stroke-dashoffset")) {
        std::optional<Length> length = ParseLength(*text);
        // An offset may be negative, unlike a width or a dash, so NonNegativeLength is not used.
        // NAN stands for text that did not parse, which lets one finiteness test catch both
        // failures.
        double offset = length ? Resolve(*length, viewportDiagonal) : NAN;
        if (std::isfinite(offset)) style->dashOffset = offset;
        else bad("stroke-dashoffset", *text, "a length");
    }
}

}  // namespace host::svg
