// The subpaths' lines: numbers separated by one blank, then the operator.
// A closed subpath has at least one segment and its last one ends on the
// subpath's first point (the module writes the closing segment back to the
// first knot); an open one may have none (a single knot).
#include "host/eps/subpath_lines.h"

#include <array>
#include <string>

#include "host/eps/number_text.h"
#include "host/eps/read_eps.h"

namespace host::eps {

namespace {

constexpr int MAX_NUMBERS = 6;

// A line split into its numbers and its one-letter operator.
struct OperatorLine {
    std::array<Number, MAX_NUMBERS> numbers;
    int count = 0;
    char op = 0;
};

// False when the line is not numbers, each followed by one blank, then a
// one-letter operator.
bool SplitLine(std::string_view line, OperatorLine* split) {
    if (line.empty()) return false;
    split->op = line.back();
    std::string_view rest = line.substr(0, line.size() - 1);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos || blank == 0 || split->count == MAX_NUMBERS) return false;
        const std::optional<Number> number = ParseNumber(rest.substr(0, blank));
        if (!number) return false;
        split->numbers[static_cast<std::size_t>(split->count++)] = *number;
        rest.remove_prefix(blank + 1);
    }
    return true;
}

Point PointAt(const OperatorLine& split, int index) {
    return {split.numbers[static_cast<std::size_t>(index)], split.numbers[static_cast<std::size_t>(index + 1)]};
}

// The segment of a split line, when its operator is a segment's and its
// count of numbers the operator's.
bool SegmentOf(const OperatorLine& split, Segment* segment) {
    struct Form {
        char lower;
        SegmentForm form;
        int numbers;
    };
    static constexpr Form FORMS[] = {{'l', SegmentForm::Line, 2},
                                     {'y', SegmentForm::Leaving, 4},
                                     {'v', SegmentForm::Arriving, 4},
                                     {'c', SegmentForm::Curve, 6}};
    for (const Form& form : FORMS) {
        const bool upper = split.op == form.lower - 'a' + 'A';
        if (split.op != form.lower && !upper) continue;
        if (split.count != form.numbers) return false;
        segment->form = form.form;
        segment->corner = upper;
        segment->end = PointAt(split, split.count - 2);
        if (form.form == SegmentForm::Leaving || form.form == SegmentForm::Curve) segment->first = PointAt(split, 0);
        if (form.form == SegmentForm::Arriving) segment->second = PointAt(split, 0);
        if (form.form == SegmentForm::Curve) segment->second = PointAt(split, 2);
        return true;
    }
    return false;
}

constexpr const char* EXPECT_MOVE = "a subpath's first point (\"X Y m\") or \"%%Trailer\"";
constexpr const char* EXPECT_SEGMENT =
    "a segment (\"X Y L\" or l, \"X1 Y1 X3 Y3 Y\" or y, \"X2 Y2 X3 Y3 V\" or v, \"X1 Y1 X2 Y2 X3 Y3 C\" or c) or "
    "the subpath's end (n closed, N open)";

bool Fail(const FileLines& lines, std::string expected, ReadError* error) {
    *error = {lines.Number(), std::move(expected)};
    return false;
}

}  // namespace

bool ReadSubpaths(FileLines* lines, File* file, ReadError* error) {
    for (;;) {
        std::string_view line;
        if (!lines->Take(&line, EXPECT_MOVE, error)) return false;
        if (line == "%%Trailer") return true;
        OperatorLine move;
        if (!SplitLine(line, &move) || move.op != 'm' || move.count != 2) return Fail(*lines, EXPECT_MOVE, error);
        Subpath subpath;
        subpath.start = PointAt(move, 0);
        subpath.line = lines->Number();
        for (;;) {
            if (!lines->Take(&line, EXPECT_SEGMENT, error)) return false;
            if (line == "n" || line == "N") {
                subpath.closed = line == "n";
                break;
            }
            OperatorLine split;
            Segment segment;
            if (!SplitLine(line, &split) || !SegmentOf(split, &segment)) return Fail(*lines, EXPECT_SEGMENT, error);
            segment.line = lines->Number();
            subpath.segments.push_back(segment);
        }
        // The knots: one per segment of a closed subpath (the last segment
        // returns to the first), one more than the segments of an open one.
        const std::size_t knots = subpath.segments.size() + (subpath.closed ? 0 : 1);
        if (subpath.closed && subpath.segments.empty()) {
            return Fail(*lines, "a segment before n: a closed subpath has at least the segment back to its first point", error);
        }
        if (subpath.closed && !(subpath.segments.back().end == subpath.start)) {
            *error = {subpath.segments.back().line,
                      "a last segment that ends on the subpath's first point (" + NumberText(subpath.start.x) + " " +
                          NumberText(subpath.start.y) + "), as the segment closing a subpath does"};
            return false;
        }
        if (knots > SUBPATH_MAX_KNOTS) {
            return Fail(*lines, "at most " + std::to_string(SUBPATH_MAX_KNOTS) + " knots in a subpath (this one has " +
                                    std::to_string(knots) + ")",
                        error);
        }
        file->subpaths.push_back(std::move(subpath));
    }
}

}  // namespace host::eps
