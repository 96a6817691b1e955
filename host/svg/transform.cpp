// The transform list grammar.
#include "host/svg/transform.h"

#include <cmath>
#include <numbers>

#include "host/svg/number_scan.h"

namespace host::svg {

namespace {

struct TransformKind {
    std::string_view name;
    int fewest;  // arguments
    int most;
};

// No name is the beginning of another, so the prefix match in ParseTransformList finds at most one
// entry whatever the order.
constexpr TransformKind KINDS[] = {
    {"matrix", 6, 6}, {"translate", 1, 2}, {"scale", 1, 2}, {"rotate", 1, 3}, {"skewX", 1, 1}, {"skewY", 1, 1},
};

// Whole turns are dropped while still in degrees, where 360 is exact, so large angles lose no
// precision to pi.
double Radians(double degrees) { return std::fmod(degrees, 360.0) * std::numbers::pi / 180; }

Matrix Rotation(double degrees) {
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360;
    // Quarter turns exactly, so that rotate(90) maps whole numbers to whole
    // numbers.
    static constexpr double QUARTER_COS[] = {1, 0, -1, 0};
    if (std::fmod(turn, 90.0) == 0) {
        // The remainder matters when a tiny negative angle plus 360 rounds to 360 itself: that is
        // quarter 4, which wraps to 0.
        int quarter = static_cast<int>(turn / 90) % 4;
        // The sine is the cosine a quarter turn earlier, hence the index three further on: for 90
        // degrees, quarter 1, c is 0 and s is entry 0, which is 1.
        double c = QUARTER_COS[quarter], s = QUARTER_COS[(quarter + 3) % 4];
        return {c, s, -s, c, 0, 0};
    }
    double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {c, s, -s, c, 0, 0};
}

Matrix ItemMatrix(std::string_view name, const double* n, int count) {
    if (name == "matrix") return {n[0], n[1], n[2], n[3], n[4], n[5]};
    if (name == "translate") return Translation(n[0], count > 1 ? n[1] : 0);
    // A missing second factor repeats the first, whereas translate takes 0 for it.
    if (name == "scale") return Scaling(n[0], count > 1 ? n[1] : n[0]);
    if (name == "rotate") {
        if (count == 1) return Rotation(n[0]);
        // About a centre: there and back around the turn.
        return Multiply(Translation(n[1], n[2]), Multiply(Rotation(n[0]), Translation(-n[1], -n[2])));
    }
    if (name == "skewX") return {1, 0, std::tan(Radians(n[0])), 1, 0, 0};
    return {1, std::tan(Radians(n[0])), 0, 1, 0, 0};  // skewY
}

}  // namespace

bool ParseTransformList(std::string_view text, Matrix* matrix, std::size_t* errorOffset, std::string* reason) {
    NumberScanner scan(text);
    Matrix result;
    // The offset is wherever the scanner stands, so a failure has to be raised before moving past
    // the offending text.
    auto fail = [&](std::string why) {
        *errorOffset = scan.Offset();
        *reason = std::move(why);
        *matrix = Matrix{};
        return false;
    };
    scan.SkipSpace();
    bool first = true;
    while (!scan.AtEnd()) {
        // Separators are skipped between items but not before the first. After a trailing comma no
        // name follows, so the list is refused.
        if (!first) scan.SkipCommaSpace();
        first = false;
        const TransformKind* kind = nullptr;
        for (const TransformKind& candidate : KINDS) {
            if (text.substr(scan.Offset(), candidate.name.size()) == candidate.name) kind = &candidate;
        }
        if (kind == nullptr) return fail(scan.Describe("matrix, translate, scale, rotate, skewX or skewY"));
        for (std::size_t i = 0; i < kind->name.size(); ++i) scan.Advance();
        scan.SkipSpace();
        if (scan.Peek() != '(') return fail(scan.Describe("\"(\""));
        scan.Advance();
        scan.SkipSpace();
        double numbers[6] = {};
        int count = 0;
        while (scan.Peek() != ')') {
            if (count > 0) scan.SkipCommaSpace();
            // The count is tested first, so a seventh argument of matrix is refused before it
            // could be written past the end of numbers.
            if (count == kind->most || !scan.ReadNumber(&numbers[count])) {
                return fail(scan.Describe(count == kind->most ? "\")\"" : "a number"));
            }
            ++count;
            scan.SkipSpace();
        }
        // rotate takes one or three arguments, a gap that the fewest and most of the table cannot
        // express.
        if (count < kind->fewest || (count == 2 && kind->name == "rotate")) {
            return fail(std::string(kind->name) + " with " + std::to_string(count) + " arguments");
        }
        scan.Advance();
        // Each new item goes on the right, so it acts on the point first: "translate(10) scale(2)"
        // takes x = 1 to 2 and then to 12.
        result = Multiply(result, ItemMatrix(kind->name, numbers, count));
        scan.SkipSpace();
    }
    *matrix = result;
    return true;
}

}  // namespace host::svg
