// The path grammar, command by command.
#include "host/svg/path_data.h"

#include "host/svg/arc.h"
#include "host/svg/number_scan.h"

namespace host::svg {

namespace {

// How many numbers one repetition of each command takes.
int ArgumentCount(char command) {
    switch (command) {
    case 'M': case 'L': case 'T': return 2;
    case 'H': case 'V': return 1;
    case 'C': return 6;
    case 'S': case 'Q': return 4;
    case 'A': return 7;
    case 'Z': return 0;
    default: return -1;
    }
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct PathState {
    OutlineBuilder builder;
    char previous = 0;       // the last command done, in upper case
    Point lastCubicControl;  // its second control point, for S
    Point lastQuadControl;   // its control point, for T
};

// The reflection of control about the current point.
Point Reflect(Point control, Point current) { return {2 * current.x - control.x, 2 * current.y - control.y}; }

void Quadratic(PathState* state, Point control, Point end) {
    // The cubic of the same curve: each control two thirds of the way from
    // its end point to the quadratic's control.
    Point start = state->builder.Current();
    Point c1{start.x + 2.0 / 3.0 * (control.x - start.x), start.y + 2.0 / 3.0 * (control.y - start.y)};
    Point c2{end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)};
    state->builder.CubicTo(c1, c2, end);
    state->lastQuadControl = control;
}

// One repetition of a command with its numbers read.
void Perform(PathState* state, char command, const double* n, const bool* flags, double arcTolerance) {
    char upper = Upper(command);
    bool relative = command != upper;
    Point current = state->builder.Current();
    double dx = relative ? current.x : 0;
    double dy = relative ? current.y : 0;
    auto point = [&](int i) { return Point{n[i] + dx, n[i + 1] + dy}; };
    switch (upper) {
    case 'M': state->builder.MoveTo(point(0)); break;
    case 'L': state->builder.LineTo(point(0)); break;
    case 'H': state->builder.LineTo({n[0] + dx, current.y}); break;
    case 'V': state->builder.LineTo({current.x, n[0] + dy}); break;
    case 'C':
        state->builder.CubicTo(point(0), point(2), point(4));
        state->lastCubicControl = point(2);
        break;
    case 'S': {
        Point c1 = state->previous == 'C' || state->previous == 'S' ? Reflect(state->lastCubicControl, current)
                                                                     : current;
        state->builder.CubicTo(c1, point(0), point(2));
        state->lastCubicControl = point(0);
        break;
    }
    case 'Q': Quadratic(state, point(0), point(2)); break;
    case 'T': {
        Point control = state->previous == 'Q' || state->previous == 'T' ? Reflect(state->lastQuadControl, current)
                                                                          : current;
        Quadratic(state, control, point(0));
        break;
    }
    case 'A':
        AppendArc(&state->builder, ArcParameters{n[0], n[1], n[2], flags[0], flags[1]}, point(5), arcTolerance);
        break;
    case 'Z': state->builder.Close(); break;
    default: break;
    }
    state->previous = upper;
}

bool Fail(std::size_t offset, std::string reason, PathState* state, Outline* outline, PathDataError* error) {
    error->offset = offset;
    error->reason = std::move(reason);
    *outline = state->builder.Take();
    return false;
}

const char* Wanted(char command, int argument) {
    if (Upper(command) == 'A' && (argument == 3 || argument == 4)) return "an arc flag (0 or 1)";
    return "a number";
}

}  // namespace

bool ParsePathData(std::string_view data, double arcTolerance, std::size_t maxSegments, Outline* outline,
                   PathDataError* error) {
    NumberScanner scan(data);
    PathState state;
    state.builder.LimitSegments(maxSegments);
    scan.SkipSpace();
    char command = 0;
    while (!scan.AtEnd()) {
        const std::size_t repetitionStart = scan.Offset();
        // A new command letter, or the last one again when numbers follow.
        char c = scan.Peek();
        if (ArgumentCount(Upper(c)) >= 0) {
            if (command == 0 && Upper(c) != 'M') {
                return Fail(scan.Offset(), "path data must start with a move (M or m)", &state, outline, error);
            }
            command = c;
            scan.Advance();
            scan.SkipSpace();
        } else if (command == 0) {
            return Fail(scan.Offset(), scan.Describe("a move (M or m)"), &state, outline, error);
        } else if (!scan.AtNumber() || Upper(command) == 'Z') {
            return Fail(scan.Offset(), scan.Describe(Upper(command) == 'Z' ? "a command" : "a command or a number"),
                        &state, outline, error);
        } else if (Upper(command) == 'M') {
            // A move repeated is a line (M to L, m to l).
            command = command == 'M' ? 'L' : 'l';
        }
        int count = ArgumentCount(Upper(command));
        double numbers[7] = {};
        bool flags[2] = {};
        for (int i = 0; i < count; ++i) {
            if (i > 0) scan.SkipCommaSpace();
            bool flag = Upper(command) == 'A' && (i == 3 || i == 4);
            if (!(flag ? scan.ReadFlag(&flags[i - 3]) : scan.ReadNumber(&numbers[i]))) {
                std::string reason = !flag && scan.AtNumber() ? "a number out of range, or a sign or point without digits"
                                                               : scan.Describe(Wanted(command, i));
                return Fail(scan.Offset(), reason + " (argument " + std::to_string(i + 1) + " of " + command + ")",
                            &state, outline, error);
            }
        }
        Perform(&state, command, numbers, flags, arcTolerance);
        if (state.builder.Full()) {
            return Fail(repetitionStart, "more than " + std::to_string(maxSegments) + " segments", &state, outline,
                        error);
        }
        // A comma may stand between repetitions, but not before a command
        // or at the end.
        std::size_t before = scan.Offset();
        if (scan.SkipCommaSpace() && !scan.AtNumber()) {
            return Fail(before, "a comma where no number follows", &state, outline, error);
        }
    }
    *outline = state.builder.Take();
    return true;
}

}  // namespace host::svg
