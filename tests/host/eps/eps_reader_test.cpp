// The EPS reader on its own: which lines it refuses (with the line and what
// was expected), the module's number texts, the module's arithmetic undone
// (checked against the module's own FormatFixed), and the knots rebuilt
// from the operators. Not tested here: whole exports read back and
// exported again (eps_round_trip_test, through the module), the command
// (import_eps_command_test).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "export/number_format.h"
#include "export/pstr.h"
#include "host/document/document_build.h"
#include "host/eps/module_arithmetic.h"
#include "host/eps/number_text.h"
#include "host/eps/read_eps.h"
#include "host/eps/rebuild_document.h"

namespace {

using namespace host::eps;

// The worked example's file, with "\n" for the module's CR LF.
constexpr const char* SQUARE =
    "%!PS-Zorvi-2.0 EPSF-1.2\n"
    "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1\n"
    "%%Title: (SQUARE.EPS)\n"
    "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\n"
    "%%ColorUsage: Black&White\n"
    "%%BoundingBox: 0 0 100 100\n"
    "%VQ3_Cropmarks: 0 0 100 100\n"
    "%%DocumentPreview: None\n"
    "%%EndComments\n"
    "%%EndProlog\n"
    "%%BeginSetup\n"
    "Zorvi_Vectorsmith_1.1 begin\n"
    "n\n"
    "%%EndSetup\n"
    "0.0 0.0 0.0 1.0 k\n"
    "0 i 0 J 0 j 1 w 4 M []0 d\n"
    "%%Note:\n"
    "25 75 m\n"          // 18
    "75 75 L\n"
    "75 25 L\n"
    "25 25 L\n"
    "25 75 L\n"
    "n\n"                // 23
    "0 50 m\n"
    "12.5 75 87.5 25 100 50 c\n"
    "N\n"
    "%%Trailer\n"        // 27
    "%%EOF\n";

std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The example with line `line` (1 for the first) replaced by `with`
// (without its line end; nullptr removes the line).
std::string Replaced(int line, const char* with) {
    std::string text = SQUARE;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start) + 1;
    text.replace(start, end - start, with == nullptr ? "" : std::string(with) + "\n");
    return WithCrLf(text);
}

TEST(EpsReader, ReadsTheWorkedExample) {
    File file;
    ReadError error;
    ASSERT_TRUE(ReadExportedFile(WithCrLf(SQUARE), &file, &error)) << error.Message();
    EXPECT_EQ(file.title, "SQUARE.EPS");
    EXPECT_EQ(file.width, 100);
    EXPECT_EQ(file.height, 100);
    ASSERT_EQ(file.subpaths.size(), 2u);
    EXPECT_TRUE(file.subpaths[0].closed);
    EXPECT_EQ(file.subpaths[0].segments.size(), 4u);
    EXPECT_FALSE(file.subpaths[1].closed);
    ASSERT_EQ(file.subpaths[1].segments.size(), 1u);
    const Segment& curve = file.subpaths[1].segments[0];
    EXPECT_EQ(curve.form, SegmentForm::Curve);
    EXPECT_FALSE(curve.corner);
    EXPECT_EQ(curve.first.x.tenThousandths, 125000);
    EXPECT_EQ(curve.second.y.tenThousandths, 250000);
    EXPECT_EQ(curve.line, 25);
}

// Files outside the dialect, each refused at its line with what was
// expected there.
struct Refusal {
    const char* what;
    std::string text;
    int line;
    const char* expected;  // a piece of the expected text
};

TEST(EpsReader, RefusesWhatTheModuleDoesNotWriteAtItsLine) {
    const std::string crlf = WithCrLf(SQUARE);
    std::string lf = SQUARE;
    std::string shortened = crlf.substr(0, crlf.find("%%Trailer"));
    const Refusal refusals[] = {
        {"another program's EPS", "%!PS-Other-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 10 10\r\n", 1, "%!PS-Zorvi"},
        {"lines ending in LF alone", lf, 1, "CR LF"},
        {"a changed creator", Replaced(2, "%%Creator: someone else"), 2, "%%Creator"},
        {"a title without its parentheses", Replaced(3, "%%Title: SQUARE.EPS"), 3, "title"},
        {"a bounding box with an origin", Replaced(6, "%%BoundingBox: 10 10 100 100"), 6, "bounding box"},
        {"a fractional bounding box", Replaced(6, "%%BoundingBox: 0 0 100.5 100"), 6, "whole points"},
        {"crop marks unlike the bounding box", Replaced(7, "%VQ3_Cropmarks: 0 0 100 99"), 7, "0 0 100 100"},
        {"PostScript in the setup", Replaced(13, "/m { moveto } def"), 13, "\"n\""},
        {"a PostScript program among the paths", Replaced(19, "75 75 lineto"), 19, "a segment"},
        {"a segment operator with too few numbers", Replaced(19, "75 C"), 19, "a segment"},
        {"a number the module does not write", Replaced(19, "75.50 75 L"), 19, "a segment"},
        {"a number with a plus sign", Replaced(19, "+75 75 L"), 19, "a segment"},
        {"two blanks between numbers", Replaced(19, "75  75 L"), 19, "a segment"},
        {"a segment before any move", Replaced(18, "25 75 L"), 18, "X Y m"},
        {"a closed subpath that ends elsewhere", Replaced(22, "25 74 L"), 22, "first point (25 75)"},
        {"a comment among the paths", Replaced(24, "% a comment"), 24, "X Y m"},
        {"a file cut after its paths", shortened, 27, "the file ends here"},
        {"a file cut in its header", crlf.substr(0, crlf.find("%%EndProlog")), 10, "the file ends here"},
        {"bytes after %%EOF", crlf + "%%EOF\r\n", 29, "the end of the file"},
    };
    for (const Refusal& refusal : refusals) {
        File file;
        ReadError error;
        EXPECT_FALSE(ReadExportedFile(refusal.text, &file, &error)) << refusal.what;
        EXPECT_EQ(error.line, refusal.line) << refusal.what << ": " << error.Message();
        EXPECT_NE(error.expected.find(refusal.expected), std::string::npos) << refusal.what << ": " << error.Message();
    }
}

TEST(EpsReader, RefusesAClosedSubpathWithoutSegmentsAndANulByte) {
    File file;
    ReadError error;
    // "25 75 m" followed by n at once (line 19).
    std::string text = WithCrLf(SQUARE);
    text.erase(text.find("75 75 L"), text.find("n\r\n0 50 m") - text.find("75 75 L"));
    EXPECT_FALSE(ReadExportedFile(text, &file, &error));
    EXPECT_EQ(error.line, 19) << error.Message();
    EXPECT_NE(error.expected.find("a segment before n"), std::string::npos) << error.Message();

    text = WithCrLf(SQUARE);
    text[text.find("75 25 L") + 2] = '\0';
    EXPECT_FALSE(ReadExportedFile(text, &file, &error));
    EXPECT_EQ(error.line, 20) << error.Message();
}

TEST(EpsNumbers, ReadOnlyTheModulesForms) {
    struct Case {
        const char* text;
        bool negative;
        std::int64_t tenThousandths;  // -1: refused
    };
    const Case cases[] = {
        {"0", false, 0},          {"-0", true, 0},         {"12.5", false, 125000}, {"-0.0001", true, 1},
        {"32768", false, 327680000}, {"-32768", true, 327680000}, {"32768.0001", false, -1},
        {"01", false, -1},        {"0.50", false, -1},     {"1.", false, -1},       {".5", false, -1},
        {"1.23456", false, -1},   {"+1", false, -1},       {"--1", false, -1},      {"", false, -1},
        {"1e3", false, -1},       {"123456", false, -1},
    };
    for (const Case& c : cases) {
        const std::optional<Number> number = ParseNumber(c.text);
        if (c.tenThousandths < 0) {
            EXPECT_FALSE(number.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(number.has_value()) << c.text;
        EXPECT_EQ(number->negative, c.negative) << c.text;
        EXPECT_EQ(number->tenThousandths, c.tenThousandths) << c.text;
        EXPECT_EQ(NumberText(*number), c.text);
    }
}

std::string ModuleText(std::int64_t fix) {
    BYTE out[PSTR_BUFFER_SIZE];
    FormatFixed(static_cast<FIX>(fix), 4, 1, out);
    return std::string(PStrText(out), PStrLength(out));
}

// The order of texts agrees with the module's own FormatFixed over the
// whole FIX range (a prime stride, and the ends).
TEST(EpsArithmetic, TextKeysAreTheModulesTexts) {
    const std::int64_t stride = 1000003;
    for (std::int64_t fix = INT32_MIN; fix <= INT32_MAX; fix += stride) {
        for (std::int64_t value : {fix, fix + 1, -fix - 1}) {
            if (value < INT32_MIN || value > INT32_MAX) continue;
            const std::string text = ModuleText(value);
            const std::optional<Number> number = ParseNumber(text);
            ASSERT_TRUE(number.has_value()) << text;
            ASSERT_EQ(TextKey(*number), TextKey(value)) << text << " of " << value;
        }
    }
}

// For coordinates on sides of several sizes: the range found for the text
// of a coordinate's point holds it; its ends give that text, and the
// coordinates just outside give another.
TEST(EpsArithmetic, TheRangeOfATextIsExactlyTheCoordinatesThatGiveIt) {
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    for (int side : {1, 7, 100, 255, 256, 257, 1000, 4096, 32767}) {
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            for (int i = 0; i < 400; ++i) {
                // Coordinates up to 1.25 sizes outside the image.
                const auto c = static_cast<std::int64_t>(next() % (std::uint64_t{1} << 26)) - (std::int64_t{1} << 25);
                if (side * 1.6 > 32767) continue;
                const std::string text = ModuleText(MappedFix(c, side, axis));
                const Number number = *ParseNumber(text);
                const std::optional<CoordinateRange> range = CoordinatesOfText(number, side, axis);
                ASSERT_TRUE(range.has_value()) << text;
                ASSERT_LE(range->low, c);
                ASSERT_GE(range->high, c);
                EXPECT_EQ(ModuleText(MappedFix(range->low, side, axis)), text);
                EXPECT_EQ(ModuleText(MappedFix(range->high, side, axis)), text);
                EXPECT_NE(ModuleText(MappedFix(range->low - 1, side, axis)), text) << side << " " << c;
                EXPECT_NE(ModuleText(MappedFix(range->high + 1, side, axis)), text) << side << " " << c;
            }
        }
    }
}

TEST(EpsArithmetic, SidesComeBackFromTheirPixels) {
    for (double resolution : {72.0, 150.0, 300.0, 37.5, 96.0}) {
        const std::int32_t fix = *host::ResolutionToFix(resolution);
        for (std::int64_t pixels : {1, 2, 99, 100, 640, 4000, 32767}) {
            const std::optional<int> side = SideInPoints(pixels, fix);
            if (!side) continue;
            const std::optional<std::int64_t> back = PixelsForSide(*side, fix);
            ASSERT_TRUE(back.has_value()) << pixels << " at " << resolution;
            EXPECT_EQ(SideInPoints(*back, fix), side) << pixels << " at " << resolution;
        }
    }
    // 72 points come from 150 pixels at 150 pixels an inch, never from 0.
    EXPECT_EQ(PixelsForSide(72, *host::ResolutionToFix(150)), 150);
    EXPECT_FALSE(PixelsForSide(0, *host::ResolutionToFix(72)).has_value());
}

host::DocumentDescription Rebuilt(const std::string& pathLines, int width = 100, int height = 100) {
    std::string text = SQUARE;
    text.replace(text.find("25 75 m"), text.find("%%Trailer") - text.find("25 75 m"), pathLines);
    text.replace(text.find("0 0 100 100"), 11, "0 0 " + std::to_string(width) + " " + std::to_string(height));
    text.replace(text.find("0 0 100 100"), 11, "0 0 " + std::to_string(width) + " " + std::to_string(height));
    File file;
    ReadError error;
    EXPECT_TRUE(ReadExportedFile(WithCrLf(text), &file, &error)) << error.Message();
    host::DocumentDescription document;
    EXPECT_TRUE(RebuildDocument(file, {"X", 72}, &document, &error)) << error.Message();
    return document;
}

TEST(EpsRebuild, KnotsTakeTheirControlsAndFlagsFromTheSegmentsAround) {
    // A closed subpath of two knots: the first segment's controls are the
    // first knot's out and the second's in, the closing one's the second's
    // out and the first's in; each segment's case is its end's flag.
    const host::DocumentDescription document = Rebuilt("0 0 m\n10 20 30 40 50 60 c\n70 80 0 0 V\nn\n");
    ASSERT_EQ(document.paths.size(), 1u);
    const host::SubpathDescription& subpath = document.paths[0].subpaths.at(0);
    EXPECT_TRUE(subpath.closed);
    ASSERT_EQ(subpath.knots.size(), 2u);
    const host::KnotDescription& first = subpath.knots[0];
    const host::KnotDescription& second = subpath.knots[1];
    // y from the top: 100 - y, within the file's precision.
    const double near = 1e-3;
    EXPECT_NEAR(first.anchor.x, 0, near);
    EXPECT_NEAR(first.anchor.y, 100, near);
    EXPECT_NEAR(first.out->x, 10, near);
    EXPECT_NEAR(first.out->y, 80, near);
    EXPECT_NEAR(second.in->x, 30, near);
    EXPECT_NEAR(second.anchor.y, 40, near);
    EXPECT_FALSE(second.out.has_value());  // V: the leaving control on its anchor
    EXPECT_NEAR(first.in->x, 70, near);
    EXPECT_TRUE(second.smooth);
    EXPECT_FALSE(first.smooth);
}

TEST(EpsRebuild, ACurveControlWrittenLikeItsAnchorStillDiffersFromIt) {
    // On a side of 1000 points a text covers several FIX values, so the
    // module writes "c" for a control a FIX away from its anchor with the
    // anchor's own numbers; the rebuilt control must lie off the anchor.
    const host::DocumentDescription document = Rebuilt("1.5 2 m\n1.5 2 3 4 5 6 c\nN\n", 1000, 1000);
    const host::SubpathDescription& subpath = document.paths.at(0).subpaths.at(0);
    ASSERT_TRUE(subpath.knots[0].out.has_value());
    host::Document built;
    std::string error;
    ASSERT_TRUE(host::BuildDocument(document, &built, &error)) << error;
    // The records' anchor and leaving control differ.
    const std::vector<std::uint8_t>& records = *built.paths[0].records;
    EXPECT_NE(std::memcmp(&records[26 + 10], &records[26 + 18], 8), 0);
}

TEST(EpsRebuild, AFileOfManySubpathsFillsPathsOf2520Records) {
    std::string lines;
    // 1000 open subpaths of two knots: three records each, 840 to a path.
    for (int i = 0; i < 1000; ++i) lines += "1 1 m\n2 2 L\nN\n";
    const host::DocumentDescription document = Rebuilt(lines);
    ASSERT_EQ(document.paths.size(), 2u);
    EXPECT_EQ(document.paths[0].subpaths.size(), 840u);
    EXPECT_EQ(document.paths[1].subpaths.size(), 160u);
    EXPECT_EQ(document.paths[1].name, "Path 2");
}

}  // namespace
