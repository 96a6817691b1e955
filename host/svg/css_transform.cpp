// CSS transform functions, each turned into the SVG transform item of the
// same matrix, so that one piece of code builds every transform's matrix.
#include "host/svg/css_transform.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "host/svg/ascii_lower.h"
#include "host/svg/css_syntax.h"
#include "host/svg/number_scan.h"
#include "host/svg/transform.h"
#include "host/svg/viewport.h"

namespace host::svg {

namespace {

// A number token split into its value and its unit (lower case).
bool SplitNumber(const std::string& text, double* value, std::string* unit) {
    NumberScanner scan(text);
    if (!scan.ReadNumber(value)) return false;
    *unit = AsciiLower(std::string_view(text).substr(scan.Offset()));
    return true;
}

// Works only from the token's text, so a value that depends on a box or a font size comes back
// empty instead of being guessed.
std::optional<double> Pixels(const std::string& text) {
    double value = 0;
    std::string unit;
    if (!SplitNumber(text, &value, &unit)) return std::nullopt;
    // A bare number is a length only when it is zero: "0" gives 0, while "5" is refused.
    if (unit.empty()) return value == 0 ? std::optional<double>(0) : std::nullopt;
    if (unit == "px") return value;
    // The absolute units, as lengths elsewhere in a drawing take them.
    std::optional<Length> length = ParseLength(std::to_string(1) + unit);
    // The unit is parsed as a length of exactly one, so length->value is the factor for that unit:
    // "2in" parses "1in" and doubles the result. Percentages, em and ex are turned away even if
    // ParseLength accepts them.
    if (!length || length->percent || unit == "em" || unit == "ex") return std::nullopt;
    return value * length->value;
}

// The result stays in degrees, the unit that SVG's rotate, skewX and skewY take. "0.25turn" and
// "100grad" both give 90.
std::optional<double> Degrees(const std::string& text) {
    double value = 0;
    std::string unit;
    if (!SplitNumber(text, &value, &unit)) return std::nullopt;
    if (unit.empty()) return value == 0 ? std::optional<double>(0) : std::nullopt;
    if (unit == "deg") return value;
    if (unit == "rad") return value * 180 / std::numbers::pi;
    if (unit == "grad") return value * 360 / 400;
    if (unit == "turn") return value * 360;
    return std::nullopt;
}

// Unlike lengths and angles, a bare number of any size is accepted here; "50%" gives 0.5.
std::optional<double> Factor(const std::string& text) {
    double value = 0;
    std::string unit;
    if (!SplitNumber(text, &value, &unit)) return std::nullopt;
    if (unit.empty()) return value;
    if (unit == "%") return value / 100;
    return std::nullopt;
}

// The shortest text that reads back as exactly the number.
std::string Exact(double value) {
    // The shortest form of a double takes at most 24 characters, sign and exponent included, so 32
    // are enough.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// One function and its arguments as an SVG transform item, or empty with
// the reason.
std::string SvgItem(const std::string& name, const std::vector<std::string>& args, std::string* reason) {
    // Both bounds are inclusive. It has to run before read, since the branches below index n on
    // the strength of this check.
    auto count = [&](std::size_t fewest, std::size_t most) {
        if (args.size() >= fewest && args.size() <= most) return true;
        *reason = name + "() with " + std::to_string(args.size()) + " arguments";
        return false;
    };
    std::vector<double> n;
    // Converts the arguments in order into n with a single converter and stops at the first
    // failure. The finite check catches overflow in the unit conversion, such as "1e308turn",
    // which would otherwise be written into the item as "inf".
    auto read = [&](std::optional<double> (*kind)(const std::string&), const char* what) {
        for (const std::string& arg : args) {
            std::optional<double> value = kind(arg);
            if (!value || !std::isfinite(*value)) {
                *reason = name + "(): \"" + arg + "\" is not " + what;
                return false;
            }
            n.push_back(*value);
        }
        return true;
    };
    // Whole turns are removed while the angle is still in degrees, where fmod is exact; 405
    // becomes 45 before the rounding that pi brings in.
    auto tan = [](double degrees) { return std::tan(std::fmod(degrees, 360.0) * std::numbers::pi / 180); };
    if (name == "matrix") {
        if (!count(6, 6) || !read(Factor, "a number")) return {};
        return "matrix(" + Exact(n[0]) + " " + Exact(n[1]) + " " + Exact(n[2]) + " " + Exact(n[3]) + " " +
               Exact(n[4]) + " " + Exact(n[5]) + ")";
    }
    if (name == "translate" || name == "translatex" || name == "translatey") {
        if (!count(1, name == "translate" ? 2 : 1) || !read(Pixels, "a length")) return {};
        if (name == "translatey") return "translate(0 " + Exact(n[0]) + ")";
        // A missing second offset is 0, so translate(10px) becomes "translate(10 0)"; translatex
        // shares this line.
        return "translate(" + Exact(n[0]) + " " + Exact(n.size() > 1 ? n[1] : 0) + ")";
    }
    if (name == "scale" || name == "scalex" || name == "scaley") {
        if (!count(1, name == "scale" ? 2 : 1) || !read(Factor, "a number")) return {};
        if (name == "scalex") return "scale(" + Exact(n[0]) + " 1)";
        if (name == "scaley") return "scale(1 " + Exact(n[0]) + ")";
        // A missing second factor repeats the first, unlike translate: scale(2) becomes "scale(2
        // 2)".
        return "scale(" + Exact(n[0]) + " " + Exact(n.size() > 1 ? n[1] : n[0]) + ")";
    }
    if (name == "rotate") {
        if (!count(1, 1) || !read(Degrees, "an angle")) return {};
        return "rotate(" + Exact(n[0]) + ")";
    }
    if (name == "skew" || name == "skewx" || name == "skewy") {
        if (!count(1, name == "skew" ? 2 : 1) || !read(Degrees, "an angle")) return {};
        if (name == "skewx") return "skewX(" + Exact(n[0]) + ")";
        if (name == "skewy") return "skewY(" + Exact(n[0]) + ")";
        // SVG has no two-angle skew, and skewX followed by skewY would not do: their product adds
        // tan(x)·tan(y) to a diagonal entry. The matrix is written column by column, so the y
        // angle's tangent comes second and the x angle's third.
        return "matrix(1 " + Exact(n.size() > 1 ? tan(n[1]) : 0) + " " + Exact(tan(n[0])) + " 1 0 0)";
    }
    *reason = name + "() is not a transform function the importer knows";
    return {};
}

}  // namespace

bool ParseCssTransform(std::string_view text, Matrix* matrix, std::string* reason) {
    *matrix = Matrix{};
    std::vector<CssToken> tokens = TokenizeCss(text);
    std::string list;
    std::size_t at = 0;
    auto skipSpace = [&] {
        while (at < tokens.size() && tokens[at].kind == CssTokenKind::Space) ++at;
    };
    skipSpace();
    // "none" counts only when it stands alone. In "none rotate(5deg)" the scan restarts below and
    // fails on the identifier, which is not a function.
    if (at < tokens.size() && tokens[at].kind == CssTokenKind::Ident && AsciiLower(tokens[at].text) == "none") {
        ++at;
        skipSpace();
        if (at == tokens.size()) return true;
    }
    at = 0;
    skipSpace();
    if (at == tokens.size()) {
        *reason = "no transform function";
        return false;
    }
    while (at < tokens.size()) {
        if (tokens[at].kind != CssTokenKind::Function) {
            *reason = "expected a transform function at offset " + std::to_string(tokens[at].offset);
            return false;
        }
        std::string name = AsciiLower(tokens[at].text);
        ++at;
        // Arguments: numbers with commas between them.
        std::vector<std::string> args;
        // False at the start and after a comma, true after a number. This refuses "translate(10px
        // 5px)" and a leading or doubled comma.
        bool wantComma = false;
        for (;;) {
            skipSpace();
            if (at == tokens.size()) {
                *reason = name + "() is not closed";
                return false;
            }
            const CssToken& token = tokens[at++];
            if (token.kind == CssTokenKind::CloseParen) break;
            if (wantComma && token.kind == CssTokenKind::Comma) {
                wantComma = false;
                continue;
            }
            if (wantComma || token.kind != CssTokenKind::Number) {
                *reason = name + "(): expected " + std::string(wantComma ? "\",\" or \")\"" : "a number") +
                          " at offset " + std::to_string(token.offset);
                return false;
            }
            args.push_back(token.text);
            wantComma = true;
        }
        // Empty parentheses pass this test; SvgItem then refuses them, as each function it knows
        // needs at least one argument.
        if (!wantComma && !args.empty()) {
            *reason = name + "(): a comma before \")\"";
            return false;
        }
        std::string item = SvgItem(name, args, reason);
        // An empty item means failure, with the reason already set by SvgItem.
        if (item.empty()) return false;
        // Items keep their written order, which decides the product of the matrices.
        list += item + " ";
        skipSpace();
    }
    // Positions here would refer to the rebuilt list, not the caller's text, so offset is not
    // passed on.
    std::size_t offset = 0;
    return ParseTransformList(list, matrix, &offset, reason);
}

}  // namespace host::svg
