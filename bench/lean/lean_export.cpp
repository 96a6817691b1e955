// lean_export: the yardstick for whole runs of `tintorama export`. It does
// the same job as the command for a plain document, the way an engineer
// would write it for speed with nothing else in mind, and writes the same
// bytes:
//   lean_export DOCUMENT.json OUTPUT.eps
// - the whole document loaded into padded memory and read by simdjson's
//   on-demand parser, each knot converted straight into its points;
// - each coordinate rounded to the nearest 2^-24 of the image's side
//   (halves away from zero), exactly: one double quotient where it is
//   clearly away from a half, an exact integer quotient otherwise;
// - the document's size in points, the mapping of points and the four-
//   decimal text of each number computed by the same steps as the module
//   (so the output is byte for byte the command's), the text made by
//   std::to_chars and a table of the 10000 trimmed fractions;
// - lines gathered in a 256 KiB buffer handed to write();
// - the same durable save: a work file created exclusively beside the
//   output, written, synced, renamed over the output, the folder synced.
// It reads what generated documents hold (name, rows, columns, a numeric
// or per-axis resolution, paths of subpaths, rows and columns before the
// paths) and refuses anything else (raw records, null paths, comments,
// points beyond the page's coordinate range) with status 2; it checks no
// more of a document than it needs. The benchmarks of whole commands time
// it beside tintorama, and tests/bench/lean_same_bytes.sh shows its output
// equal to the command's. Every comparison of whole exports (one path, or
// the large documents of the reading benchmarks) takes this one program as
// its baseline: change it only with that test passing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace {

namespace od = simdjson::ondemand;

using Fix = std::int32_t;  // 16.16 fixed point

__extension__ typedef __int128 Int128;

// A refusal: the reason on standard error, status 2.
struct Refused {
    std::string reason;
};

// ---- Exact rounding of a scaled quotient -----------------------------------

// value x 2^shift / divisor rounded to the nearest integer, halves away from
// zero (divisor 1 to 32767, shift 0 to 24, |value| below 2^32).
std::int64_t RoundScaled(double value, int shift, std::int64_t divisor) {
    if (!std::isfinite(value) || std::fabs(value) >= 4294967296.0) throw Refused{"a number out of range"};
    const double scaled = value * static_cast<double>(std::int64_t{1} << shift);  // exact
    if (scaled == std::trunc(scaled)) {
        // A whole multiple of 2^-shift (whole pixels, 1/32 and the like):
        // one integer division.
        const auto n = static_cast<std::int64_t>(scaled);
        std::int64_t q = n / divisor;
        const std::int64_t r = n % divisor;
        if (2 * (r < 0 ? -r : r) >= divisor) q += n < 0 ? -1 : 1;
        return q;
    }
    // The double quotient carries one rounding (relative 2^-53, under 2^-13
    // here); away from a half by more than 2^-10 it rounds as the exact one.
    const double t = scaled / static_cast<double>(divisor);
    const auto nearest = static_cast<std::int64_t>(t < 0 ? t - 0.5 : t + 0.5);
    if (0.5 - std::fabs(t - static_cast<double>(nearest)) > 0x1p-10) return nearest;
    // Near a half: value = m x 2^(e - 53) exactly, so the quotient is
    // m / (divisor x 2^k) with k = 53 - e - shift, taken in 128 bits. k is
    // positive, for scaled is not whole; from k = 63 on the quotient is below
    // one half (|m| < 2^53, divisor x 2^k >= 2^63).
    int e = 0;
    const auto m = static_cast<std::int64_t>(std::frexp(value, &e) * 0x1p53);
    const int k = 53 - e - shift;
    if (k >= 63) return 0;
    const Int128 d = static_cast<Int128>(divisor) << k;
    Int128 q = m / d;
    const Int128 r = m % d;
    if (2 * (r < 0 ? -r : r) >= d) q += m < 0 ? -1 : 1;
    return static_cast<std::int64_t>(q);
}

// A coordinate in pixels as a fraction of the side (24 fraction bits).
std::int32_t PathCoord(double pixels, std::int64_t side) {
    const std::int64_t c = RoundScaled(pixels, 24, side);
    if (c < -(std::int64_t{1} << 31) || c >= (std::int64_t{1} << 31)) throw Refused{"a point beyond 128 sides"};
    return static_cast<std::int32_t>(c);
}

// ---- The module's arithmetic -------------------------------------------------

// The side in whole points: pixels / (pixels per inch) x 72 in double
// precision, rounded halves up through single precision, as the module does.
Fix PixelsToPoints(std::int64_t pixels, Fix resolution) {
    const double points = static_cast<double>(pixels) / (static_cast<double>(resolution) * 0x1p-16) * 72.0;
    if (points > 32767.0) throw Refused{"the document is too large"};
    const float scaled = static_cast<float>(points) * 65536.0f + 32768.0f;
    return static_cast<Fix>(static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)) & 0xFFFF0000u);
}

struct Point {
    Fix x;
    Fix y;
    bool operator==(const Point&) const = default;
};

// The page's point of a coordinate pair: x = h x width, y = (1 - v) x
// height, each product truncated toward zero to 16 fraction bits. A point
// must stay inside the page's coordinate space (below 32768 points).
struct Mapping {
    std::int64_t width;   // the side in points with 8 fraction bits
    std::int64_t height;
    Point operator()(std::int32_t v, std::int32_t h) const {
        const std::int64_t x = h * width;
        const std::int64_t y = ((std::int64_t{1} << 24) - v) * height;
        constexpr std::int64_t LIMIT = (std::int64_t{1} << 47) - 1;
        if (x > LIMIT || x < -LIMIT || y > LIMIT || y < -LIMIT) throw Refused{"a point beyond the page's range"};
        return {static_cast<Fix>(x / 65536), static_cast<Fix>(y / 65536)};
    }
};

// ---- Number text ---------------------------------------------------------------

// The trimmed fraction texts of 0 to 9999: ".25" for 2500, nothing for 0;
// made by the compiler.
struct Fractions {
    std::array<std::array<char, 5>, 10000> text{};
    std::array<std::uint8_t, 10000> length{};
    constexpr Fractions() {
        for (int f = 0; f < 10000; ++f) {
            const char digits[5] = {'.', static_cast<char>('0' + f / 1000), static_cast<char>('0' + f / 100 % 10),
                                    static_cast<char>('0' + f / 10 % 10), static_cast<char>('0' + f % 10)};
            int n = 5;
            while (n > 1 && digits[n - 1] == '0') --n;
            for (int i = 0; i < 5; ++i) text[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)] = digits[i];
            length[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(n == 1 ? 0 : n);
        }
    }
};
constexpr Fractions FRACTIONS;

// The number with four decimals, trailing zeros dropped, and a blank. The
// magnitude x 10^4 / 65536 is rounded to single precision and truncated, as
// the module's text is made; the sign follows the value ("-0" for a small
// negative one).
char* PutNumber(char* at, Fix value) {
    const float single = static_cast<float>(std::fabs(static_cast<double>(value)) * (625.0 / 4096.0));
    const auto t = static_cast<std::uint32_t>(single);
    *at = '-';
    at += value < 0;
    at = std::to_chars(at, at + 8, t / 10000).ptr;
    const std::uint32_t fraction = t % 10000;
    std::memcpy(at, FRACTIONS.text[fraction].data(), 5);
    at += FRACTIONS.length[fraction];
    *at = ' ';
    return at + 1;
}

// ---- The output --------------------------------------------------------------

// A work file created exclusively beside the output, written through a
// buffer, then synced and renamed over the output, the folder synced.
class Output {
public:
    explicit Output(const std::string& path) : path_(path) {
        const std::size_t slash = path.rfind('/');
        folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            work_ = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".lean_export." +
                    std::to_string(getpid()) + "." + std::to_string(attempt);
            fd_ = ::open(work_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) throw Refused{work_ + ": " + std::strerror(errno)};
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(work_.c_str());
        }
    }

    // Room for one line of at most LINE_ROOM bytes.
    static constexpr std::size_t LINE_ROOM = 128;
    char* Line() {
        if (used_ + LINE_ROOM > SIZE) Flush();
        return buffer_.get() + used_;
    }
    void Done(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
    void Put(std::string_view text) {
        for (std::size_t at = 0; at < text.size();) {
            if (used_ == SIZE) Flush();
            const std::size_t n = std::min(text.size() - at, SIZE - used_);
            std::memcpy(buffer_.get() + used_, text.data() + at, n);
            used_ += n;
            at += n;
        }
    }

    void Settle() {
        Flush();
        if (::fsync(fd_) != 0) Fail("sync");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ::unlink(work_.c_str());
            throw Refused{work_ + ": close: " + std::strerror(errno)};
        }
        if (::rename(work_.c_str(), path_.c_str()) != 0) {
            ::unlink(work_.c_str());
            throw Refused{path_ + ": " + std::strerror(errno)};
        }
        const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0) throw Refused{folder_ + ": folder sync: " + std::strerror(errno)};
        ::close(folder);
    }

private:
    static constexpr std::size_t SIZE = 256 * 1024;
    [[noreturn]] void Fail(const char* what) { throw Refused{work_ + ": " + what + ": " + std::strerror(errno)}; }
    void Flush() {
        for (std::size_t at = 0; at < used_;) {
            const ssize_t n = ::write(fd_, buffer_.get() + at, used_ - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Fail("write");
            at += static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

    std::string path_;
    std::string folder_;
    std::string work_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_{new char[SIZE]};  // not zero-filled: every byte is written before it is sent
    std::size_t used_ = 0;
};

// ---- The paths ---------------------------------------------------------------

struct Knot {
    Point preceding;
    Point anchor;
    Point leaving;
    bool corner;
};

// A knot's three points: in and out default to the anchor.
Knot ReadKnot(od::object object, const Mapping& map, std::int64_t rows, std::int64_t columns) {
    Knot knot{};
    bool in = false;
    bool out = false;
    bool smooth = false;
    for (auto field : object) {
        const std::string_view key = field.unescaped_key();
        od::value value = field.value();
        if (key == "smooth") {
            smooth = value.get_bool();
            continue;
        }
        double xy[2];
        std::size_t n = 0;
        for (auto coordinate : value.get_array()) {
            if (n == 2) throw Refused{"a point of more than two numbers"};
            xy[n++] = coordinate.get_double();
        }
        if (n != 2) throw Refused{"a point of fewer than two numbers"};
        const Point p = map(PathCoord(xy[1], rows), PathCoord(xy[0], columns));
        if (key == "anchor") {
            knot.anchor = p;
        } else if (key == "in") {
            knot.preceding = p;
            in = true;
        } else if (key == "out") {
            knot.leaving = p;
            out = true;
        } else {
            throw Refused{"a knot field other than anchor, in, out and smooth"};
        }
    }
    if (!in) knot.preceding = knot.anchor;
    if (!out) knot.leaving = knot.anchor;
    knot.corner = !smooth;
    return knot;
}

// The segment from a to b: its control points where they leave the
// anchors, the operator by which of them are there, upper case at a corner.
void PutSegment(Output& out, const Knot& a, const Knot& b) {
    const bool first = !(a.leaving == a.anchor);
    const bool second = !(b.preceding == b.anchor);
    char* at = out.Line();
    if (first) {
        at = PutNumber(at, a.leaving.x);
        at = PutNumber(at, a.leaving.y);
    }
    if (second) {
        at = PutNumber(at, b.preceding.x);
        at = PutNumber(at, b.preceding.y);
    }
    at = PutNumber(at, b.anchor.x);
    at = PutNumber(at, b.anchor.y);
    char op = first ? (second ? 'C' : 'Y') : (second ? 'V' : 'L');
    if (!b.corner) op = static_cast<char>(op + ('a' - 'A'));
    *at++ = op;
    *at++ = '\r';
    *at++ = '\n';
    out.Done(at);
}

// One subpath: the move to its first anchor, a segment to each next knot,
// back to the first when it is closed, and its closing line.
void PutSubpath(Output& out, od::object subpath, const Mapping& map, std::int64_t rows, std::int64_t columns,
                std::size_t* records) {
    bool closed = false;
    bool started = false;
    Knot first{};
    Knot previous{};
    for (auto field : subpath) {
        const std::string_view key = field.unescaped_key();
        if (key == "closed") {
            if (started) throw Refused{"closed after the knots"};
            closed = field.value().get_bool();
            continue;
        }
        if (key != "knots") throw Refused{"a subpath field other than closed and knots"};
        ++*records;  // the subpath's length record
        for (auto value : field.value().get_array()) {
            if (++*records > 2520) throw Refused{"a path of more than 2520 records"};
            const Knot knot = ReadKnot(value.get_object(), map, rows, columns);
            if (!started) {
                char* at = PutNumber(out.Line(), knot.anchor.x);
                at = PutNumber(at, knot.anchor.y);
                *at++ = 'm';
                *at++ = '\r';
                *at++ = '\n';
                out.Done(at);
                first = knot;
                started = true;
            } else {
                PutSegment(out, previous, knot);
            }
            previous = knot;
        }
    }
    if (!started) return;  // no knots: nothing written
    if (closed) PutSegment(out, previous, first);
    out.Put(closed ? "n\r\n" : "N\r\n");
}

// The resolution as 16.16, rounded to the nearest 2^-16.
Fix ResolutionFix(double pixelsPerInch) {
    const std::int64_t fix = RoundScaled(pixelsPerInch, 16, 1);
    if (fix < 1 || fix > 0x7FFFFFFF) throw Refused{"a resolution out of range"};
    return static_cast<Fix>(fix);
}

void Export(const char* document, const std::string& output) {
    simdjson::padded_string text;
    if (simdjson::padded_string::load(document).get(text) != simdjson::SUCCESS) {
        throw Refused{std::string(document) + ": cannot be read"};
    }
    od::parser parser;
    od::document root = parser.iterate(text);
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    Fix hResolution = 0;
    Fix vResolution = 0;
    bool wrote = false;
    std::unique_ptr<Output> out;
    for (auto field : root.get_object()) {
        const std::string_view key = field.unescaped_key();
        od::value value = field.value();
        if (key == "name") {
            (void)value.get_string().value();
        } else if (key == "rows" || key == "columns") {
            const std::int64_t n = value.get_int64();
            if (n < 1 || n > 32767) throw Refused{"rows or columns out of range"};
            (key == "rows" ? rows : columns) = n;
        } else if (key == "resolution") {
            if (value.type() == od::json_type::object) {
                od::object axes = value.get_object();
                hResolution = ResolutionFix(axes["horizontal"].get_double());
                vResolution = ResolutionFix(axes["vertical"].get_double());
            } else {
                hResolution = vResolution = ResolutionFix(value.get_double());
            }
        } else if (key == "paths") {
            if (rows == 0 || columns == 0 || hResolution == 0) throw Refused{"paths before the size"};
            const Fix width = PixelsToPoints(columns, hResolution);
            const Fix height = PixelsToPoints(rows, vResolution);
            out = std::make_unique<Output>(output);
            const std::size_t slash = output.rfind('/');
            const std::string title = slash == std::string::npos ? output : output.substr(slash + 1);
            char bounds[32];
            const auto n = std::snprintf(bounds, sizeof bounds, "0 0 %d %d\r\n", width >> 16, height >> 16);
            out->Put(
                "%!PS-Zorvi-2.0 EPSF-1.2\r\n"
                "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1\r\n"
                "%%Title: (");
            out->Put(title);
            out->Put(
                ")\r\n"
                "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\r\n"
                "%%ColorUsage: Black&White\r\n"
                "%%BoundingBox: ");
            out->Put(std::string_view(bounds, static_cast<std::size_t>(n)));
            out->Put("%VQ3_Cropmarks: ");
            out->Put(std::string_view(bounds, static_cast<std::size_t>(n)));
            out->Put(
                "%%DocumentPreview: None\r\n"
                "%%EndComments\r\n"
                "%%EndProlog\r\n"
                "%%BeginSetup\r\n"
                "Zorvi_Vectorsmith_1.1 begin\r\n"
                "n\r\n"
                "%%EndSetup\r\n"
                "0.0 0.0 0.0 1.0 k\r\n"
                "0 i 0 J 0 j 1 w 4 M []0 d\r\n"
                "%%Note:\r\n");
            const Mapping map{width >> 8, height >> 8};
            std::size_t count = 0;
            for (auto pathValue : value.get_array()) {
                if (++count > 32767) throw Refused{"more than 32767 paths"};
                std::size_t records = 0;
                for (auto pathField : pathValue.get_object()) {
                    const std::string_view pathKey = pathField.unescaped_key();
                    if (pathKey == "name") {
                        (void)pathField.value().get_string().value();
                    } else if (pathKey == "subpaths") {
                        for (auto subpath : pathField.value().get_array()) {
                            PutSubpath(*out, subpath.get_object(), map, rows, columns, &records);
                        }
                    } else {
                        throw Refused{"a path of other than subpaths (records or null)"};
                    }
                }
            }
            out->Put("%%Trailer\r\n%%EOF\r\n");
            wrote = true;
        } else {
            throw Refused{"a document field this program does not read"};
        }
    }
    if (!wrote) throw Refused{"no paths"};
    out->Settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lean_export DOCUMENT.json OUTPUT.eps\n");
        return 2;
    }
    try {
        Export(argv[1], argv[2]);
    } catch (const Refused& refused) {
        std::fprintf(stderr, "lean_export: %s: %s\n", argv[1], refused.reason.c_str());
        return 2;
    } catch (const simdjson::simdjson_error& error) {
        std::fprintf(stderr, "lean_export: %s: %s\n", argv[1], error.what());
        return 2;
    }
    return 0;
}
