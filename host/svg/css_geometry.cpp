// Geometry properties, positions in a box, transform-origin and path().
#include "host/svg/css_geometry.h"

#include <algorithm>
#include <cmath>

#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// Rows with fewer than six properties leave the remaining views empty.
struct GeometryProperties {
    std::string_view element;
    std::string_view properties[6];
};

// One row per element, since the search stops at the first row with the element's name.
constexpr GeometryProperties GEOMETRY[] = {
    {"rect", {"x", "y", "width", "height", "rx", "ry"}},
    {"circle", {"cx", "cy", "r"}},
    {"ellipse", {"cx", "cy", "rx", "ry"}},
    {"svg", {"x", "y", "width", "height"}},
    {"symbol", {"x", "y", "width", "height"}},
    {"use", {"x", "y", "width", "height"}},
    {"path", {"d"}},
};

bool IsWord(const CssToken& word, CssTokenKind kind, std::string_view text) {
    return word.kind == kind && word.text == text;
}

// Where a keyword puts a position along its axis, as a fraction of the box.
std::optional<double> Horizontal(const CssToken& word) {
    if (word.kind != CssTokenKind::Ident) return std::nullopt;
    if (word.text == "left") return 0.0;
    if (word.text == "center") return 0.5;
    if (word.text == "right") return 1.0;
    return std::nullopt;
}
// "center" is a keyword of both axes, so it alone does not tell which axis a word belongs to.
std::optional<double> Vertical(const CssToken& word) {
    if (word.kind != CssTokenKind::Ident) return std::nullopt;
    if (word.text == "top") return 0.0;
    if (word.text == "center") return 0.5;
    if (word.text == "bottom") return 1.0;
    return std::nullopt;
}

// These two recognise the words that fix an axis, which lets ParsePosition put swapped words in
// order.
bool IsVerticalOnly(const CssToken& word) { return word.kind == CssTokenKind::Ident && (word.text == "top" || word.text == "bottom"); }
bool IsHorizontalOnly(const CssToken& word) { return word.kind == CssTokenKind::Ident && (word.text == "left" || word.text == "right"); }

// One word of a position along an axis: a keyword or a length.
std::optional<double> Along(const CssToken& word, bool horizontal, double size) {
    // The result is an offset from the box's left or top edge, not yet a coordinate: "right" in a
    // box 200 wide gives 200. A keyword of the other axis is no length either, so it gives none.
    std::optional<double> fraction = horizontal ? Horizontal(word) : Vertical(word);
    if (fraction) return *fraction * size;
    return CssLength(word, size);
}

}  // namespace

bool IsGeometryProperty(std::string_view element, std::string_view property) {
    for (const GeometryProperties& entry : GEOMETRY) {
        if (entry.element != element) continue;
        return std::find(std::begin(entry.properties), std::end(entry.properties), property) !=
               std::end(entry.properties);
    }
    return false;
}

// With the spaces gone, callers can tell forms apart by the number of words and find each at a
// fixed place.
std::vector<CssToken> CssWords(std::string_view text) {
    std::vector<CssToken> words = TokenizeCss(text);
    std::erase_if(words, [](const CssToken& token) { return token.kind == CssTokenKind::Space; });
    return words;
}

// None for a token that is not a number, for text ParseLength refuses and for a result that is
// infinite or not a number, so callers can calculate with whatever they get.
std::optional<double> CssLength(const CssToken& word, double reference) {
    if (word.kind != CssTokenKind::Number) return std::nullopt;
    std::optional<Length> length = ParseLength(word.text);
    if (!length) return std::nullopt;
    double value = Resolve(*length, reference);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Turns a CSS value into the text an attribute would hold. An unset *attribute means the property
// is as good as absent, whereas an empty string is a value of its own. Lengths are passed on
// unchecked, and only d can fail, which leaves *attribute as it was.
bool GeometryFromCss(std::string_view property, std::string_view value, std::optional<std::string>* attribute,
                     std::string* reason) {
    if (property != "d") {
        if (value == "auto") {
            attribute->reset();
        } else {
            *attribute = std::string(value);
        }
        return true;
    }
    std::vector<CssToken> words = CssWords(value);
    // "none" gives empty path data, which draws nothing.
    if (words.size() == 1 && IsWord(words[0], CssTokenKind::Ident, "none")) {
        *attribute = std::string();
        return true;
    }
    std::string data;
    bool evenOdd = false;
    // path("M0 0H5") is three words: the function, the string and the closing parenthesis. The
    // size test comes first because the inner range needs both ends to exist. A fill rule is
    // accepted but dropped, as only the data goes into the attribute.
    if (words.size() >= 2 && IsWord(words.front(), CssTokenKind::Function, "path") &&
        words.back().kind == CssTokenKind::CloseParen &&
        ParsePathFunction(std::vector<CssToken>(words.begin() + 1, words.end() - 1), &data, &evenOdd)) {
        *attribute = std::move(data);
        return true;
    }
    *reason = "is not path(\"...\") or none";
    return false;
}

// Reads one, two or four words into a point in the units of the box. In a box at (10, 20) of 100
// by 50, "right" gives x = 100 and the middle y = 25, hence (110, 45). *at is written only on
// success.
bool ParsePosition(const std::vector<CssToken>& words, const Box& box, Point* at, std::string* reason) {
    std::optional<double> x, y;
    if (words.size() == 1) {
        if (IsVerticalOnly(words[0])) {
            x = box.width / 2;
            y = Along(words[0], false, box.height);
        } else {
            x = Along(words[0], true, box.width);
            y = box.height / 2;
        }
    } else if (words.size() == 2) {
        // The words count as swapped when the first can only be vertical or the second only
        // horizontal, as in "top left" or "center left". A pair that names one axis twice, such as
        // "left right", fails the test below and leaves x and y unset.
        const bool swapped = IsVerticalOnly(words[0]) || IsHorizontalOnly(words[1]);
        const CssToken& across = swapped ? words[1] : words[0];
        const CssToken& down = swapped ? words[0] : words[1];
        if (!IsVerticalOnly(across) && !IsHorizontalOnly(down)) {
            x = Along(across, true, box.width);
            y = Along(down, false, box.height);
        }
    } else if (words.size() == 4) {
        // Two keywords, each followed by its offset from that side.
        for (std::size_t i = 0; i < 4; i += 2) {
            // In a box of 200 by 100, "right 10 bottom 20" gives x = 200 - 10 = 190 and y = 100 -
            // 20 = 80; the pairs may come in either order. "center" has no side to measure from
            // and is refused.
            std::optional<double> offset;
            const CssToken& side = words[i];
            if (side.kind != CssTokenKind::Ident || side.text == "center") break;
            bool horizontal = IsHorizontalOnly(side);
            offset = CssLength(words[i + 1], horizontal ? box.width : box.height);
            if (!offset) break;
            std::optional<double>& slot = horizontal ? x : y;
            // Two pairs fill both axes only if each names a different one. A second pair on the
            // same axis ends the loop with the position incomplete, which the check after the
            // branches reports.
            if (slot) {
                x.reset();
                break;
            }
            if (side.text == "left" || side.text == "top") slot = *offset;
            else if (side.text == "right") slot = box.width - *offset;
            else if (side.text == "bottom") slot = box.height - *offset;
            else break;
        }
    } else {
        *reason = "a position of " + std::to_string(words.size()) + " words is not read";
        return false;
    }
    if (!x || !y) {
        *reason = "is not a position";
        return false;
    }
    *at = Point{box.x + *x, box.y + *y};
    return true;
}

// border-box goes with the stroke box here, unlike in ClipBox, where it stands for the bounding
// box. Other keywords, padding-box and margin-box among them, give none.
std::optional<TransformBox> ParseTransformBox(std::string_view value) {
    if (value == "view-box") return TransformBox::ViewBox;
    if (value == "fill-box" || value == "content-box") return TransformBox::FillBox;
    if (value == "stroke-box" || value == "border-box") return TransformBox::StrokeBox;
    return std::nullopt;
}

bool ParseTransformOrigin(std::string_view value, const Box& box, Point* origin, std::string* reason) {
    std::vector<CssToken> words = CssWords(value);
    if (words.size() == 3) {
        // A third word is the depth. It is dropped when it comes to 0, so "5 5 0" is read as "5
        // 5".
        std::optional<double> z = CssLength(words[2], 0);
        if (!z || *z != 0) {
            *reason = "a z offset other than 0 is not drawn";
            return false;
        }
        words.pop_back();
    }
    // ParsePosition would also read four words, which transform-origin does not take, so the count
    // is checked before the call.
    if (words.empty() || words.size() > 2) {
        *reason = "is not a position of one or two words";
        return false;
    }
    return ParsePosition(words, box, origin, reason);
}

// Expects the words between the parentheses with the spaces already removed, since it goes by
// their number. The path data itself is not checked, and *data is written only on success.
bool ParsePathFunction(const std::vector<CssToken>& arguments, std::string* data, bool* evenOdd) {
    std::size_t at = 0;
    *evenOdd = false;
    if (arguments.size() == 3 && arguments[0].kind == CssTokenKind::Ident && arguments[1].kind == CssTokenKind::Comma) {
        if (arguments[0].text != "evenodd" && arguments[0].text != "nonzero") return false;
        *evenOdd = arguments[0].text == "evenodd";
        // With a fill rule and a comma in front, the string is the third word; without them it is
        // the first. In both cases it has to be the last, which the next test checks as size = at
        // + 1.
        at = 2;
    }
    if (arguments.size() != at + 1 || arguments[at].kind != CssTokenKind::String) return false;
    *data = arguments[at].text;
    return true;
}

}  // namespace host::svg
