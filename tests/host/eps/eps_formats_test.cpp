// The formats made from exported files, each read by a real reader: the
// PDF rendered by Ghostscript and by pdftoppm, the SVG by rsvg-convert and
// parsed as XML, both compared with view's PNG of the same file; the format
// chosen by --format or the --output name; view's names that look like
// options; standard output. Not tested here: the EPS reader itself
// (eps_reader_test, eps_round_trip_test).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/picture_compare.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

namespace {

using pq7test::CanRunAsNobody;
using pq7test::ProgramRun;
using pq7test::RunOptions;
using pq7test::RunProgram;
using pq7test::ReadFile;

const std::string TINTORAMA = TINTORAMA_PATH;
const char* const PICTURE_SIDE = "4096";

class EpsFormats : public ::testing::Test {
protected:
    // tintorama with args; the run's status, with what it said on failure.
    ProgramRun Tintorama(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("--plugins");
        args.push_back(PQ7_PLUGIN_DIR);
        // --plugins does not apply to view and import.
        if (args[0] == "view" || args[0] == "import") args.resize(args.size() - 2);
        RunOptions options;
        options.directory = scratch_.Path();
        options.input = input;
        return RunProgram(TINTORAMA, args, options);
    }
    std::string Path(const std::string& name) const { return scratch_.PosixName(name); }

    // The document exported into name (an EPS).
    void Export(const std::string& document, const std::string& name) {
        const ProgramRun run = Tintorama({"export", document, "-o", Path(name), "-y"});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // A program run; true when it ended with 0.
    static bool Run(const std::string& program, const std::vector<std::string>& args, std::string* said) {
        const ProgramRun run = RunProgram(program, args);
        *said = run.err;
        return run.status == 0;
    }

    pq7test::FilledPixels Pixels(const std::string& png) {
        pq7test::FilledPixels pixels;
        std::string error;
        EXPECT_TRUE(pq7test::ReadFilledPixels(png, false, &pixels, &error)) << error;
        return pixels;
    }

    pq7test::ScratchDirectory scratch_;
};

// view's PNG and the PDF and SVG of the same file, drawn by other readers
// at the same size, outlined and filled. The least IoU of each style and
// reader: Ghostscript's PDF reader covers a line's edge pixels more
// thickly than its PostScript reader (pdftoppm and rsvg-convert agree with
// the latter), and rsvg-convert's thin joins differ by a little more than
// one per cent of a line drawing of one point; filled, all agree.
TEST_F(EpsFormats, PdfAndSvgDrawWhatViewsPictureShows) {
    struct Style {
        std::vector<std::string> options;
        double ghostscript, poppler, rsvg;  // the least IoU of each reader
    };
    const Style styles[] = {
        {{}, 0.95, 0.99, 0.98},
        {{"--line-width", "3"}, 0.98, 0.99, 0.99},
        {{"--fill"}, 0.99, 0.99, 0.99},
    };
    for (const char* document : {"paths.json", "square.json"}) {
        Export(std::string(PQ7_EXAMPLES_DIR) + "/" + document, "F.eps");
        for (const Style& style : styles) {
            const std::string what = std::string(document) + (style.options.empty() ? "" : " " + style.options[0]);
            for (const char* extension : {".png", ".pdf", ".svg"}) {
                // At a size where a line of one point is several pixels wide,
                // so that the readers' ways of covering a line's edge pixels
                // weigh little beside the line itself.
                std::vector<std::string> made = {"view", Path("F.eps"), "--size", PICTURE_SIDE, "-o",
                                                 Path(std::string("F") + extension)};
                made.insert(made.end(), style.options.begin(), style.options.end());
                const ProgramRun run = Tintorama(made);
                ASSERT_EQ(run.status, 0) << what << ": " << run.err;
            }
            const pq7test::FilledPixels view = Pixels(Path("F.png"));
            ASSERT_GT(view.width, 0);
            const std::string size = std::to_string(view.width) + "x" + std::to_string(view.height);
            std::string said;
            // The PDF's page onto the PNG's size.
            ASSERT_TRUE(Run(PQ7_GHOSTSCRIPT, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                                              "-dGraphicsAlphaBits=4", "-g" + size, "-dPDFFitPage",
                                              "-sOutputFile=" + Path("gs.png"), Path("F.pdf")},
                            &said))
                << said;
            ASSERT_TRUE(Run(PQ7_PDFTOPPM, {"-scale-to-x", std::to_string(view.width), "-scale-to-y",
                                           std::to_string(view.height), "-png", "-singlefile", Path("F.pdf"),
                                           Path("poppler")},
                            &said))
                << said;
            ASSERT_TRUE(Run(PQ7_RSVG_CONVERT, {"-w", std::to_string(view.width), "-h", std::to_string(view.height),
                                               "-b", "white", "-o", Path("rsvg.png"), Path("F.svg")},
                            &said))
                << said;
            const struct {
                const char* reader;
                std::string png;
                double least;
            } readers[] = {{"Ghostscript's PDF", Path("gs.png"), style.ghostscript},
                           {"pdftoppm's PDF", Path("poppler.png"), style.poppler},
                           {"rsvg-convert's SVG", Path("rsvg.png"), style.rsvg}};
            for (const auto& reader : readers) {
                const pq7test::FilledPixels other = Pixels(reader.png);
                ASSERT_EQ(other.width, view.width) << reader.reader;
                ASSERT_EQ(other.height, view.height) << reader.reader;
                const double iou = pq7test::IntersectionOverUnion(view, other);
                std::printf("%s, %s: IoU %.4f\n", what.c_str(), reader.reader, iou);
                EXPECT_GE(iou, reader.least) << what << ", " << reader.reader;
            }
        }
    }
}

// The SVG is XML with one path element per path of the file, a subpath per
// move and a Z per closed subpath.
TEST_F(EpsFormats, TheSvgHoldsOnePathElementPerPath) {
    Export(std::string(PQ7_EXAMPLES_DIR) + "/square.json", "S.eps");
    ProgramRun run = Tintorama({"view", Path("S.eps"), "-o", Path("S.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(Path("S.svg").c_str()));
    const pugi::xml_node svg = xml.child("svg");
    EXPECT_STREQ(svg.attribute("viewBox").value(), "0 0 100 100");
    EXPECT_STREQ(svg.child_value("title"), "S.eps");
    const pugi::xpath_node_set paths = xml.select_nodes("//path");
    ASSERT_EQ(paths.size(), 1u);
    const std::string d = paths[0].node().attribute("d").value();
    // The square (closed) and the curve (open); y runs down.
    EXPECT_EQ(d, "M 25 25 L 75 25 L 75 75 L 25 75 L 25 25 Z M 0 50 C 12.5 25 87.5 75 100 50");
    EXPECT_EQ(xml.select_nodes("//*").size(), 4u);  // svg, title, g, path
}

// An export made straight into SVG knows its document: one path element
// per path that writes a subpath (not the null "Hidden"), its id the
// path's name as an XML name.
TEST_F(EpsFormats, AnExportedSvgKeepsTheDocumentsPathsAndNames) {
    const ProgramRun run = Tintorama(
        {"export", std::string(PQ7_EXAMPLES_DIR) + "/paths.json", "-o", Path("P.svg")});
    ASSERT_EQ(run.status, 0) << run.err;
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(Path("P.svg").c_str()));
    std::vector<std::string> ids;
    for (const pugi::xpath_node& path : xml.select_nodes("//path")) ids.push_back(path.node().attribute("id").value());
    EXPECT_EQ(ids, (std::vector<std::string>{"Shape", "Wave", "Dots", "Square_records"}));
    // view of the same file has no document: the file's subpaths fill
    // paths of 2520 records, here one.
    ASSERT_EQ(Tintorama({"export", std::string(PQ7_EXAMPLES_DIR) + "/paths.json", "-o", Path("P.eps")}).status, 0);
    ASSERT_EQ(Tintorama({"view", Path("P.eps"), "-o", Path("V.svg")}).status, 0);
    pugi::xml_document viewed;
    ASSERT_TRUE(viewed.load_file(Path("V.svg").c_str()));
    ASSERT_EQ(viewed.select_nodes("//path").size(), 1u);
    EXPECT_STREQ(viewed.select_node("//path").node().attribute("id").value(), "path1");
}

// The format by --format, else by the --output name's extension; an
// unknown extension gets the module's EPS.
TEST_F(EpsFormats, TheOutputNameNeverLiesAboutTheContent) {
    const struct {
        std::vector<std::string> args;
        const char* name;
        std::string begins;
    } cases[] = {
        {{}, "x.pdf", "%PDF-1.4"},
        {{}, "x.SVG", "<?xml"},
        {{}, "x.png", "\x89PNG"},
        {{}, "x.eps", "%!PS-Zorvi-2.0"},
        {{}, "x.bin", "%!PS-Zorvi-2.0"},
        {{"--format", "pdf"}, "y.eps", "%PDF-1.4"},
        {{"--format", "eps"}, "y.pdf", "%!PS-Zorvi-2.0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json", "-o", Path(c.name),
                                         "-y"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = Tintorama(args);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "exported to " + Path(c.name) + "\n");
        EXPECT_EQ(ReadFile(Path(c.name)).substr(0, c.begins.size()), c.begins) << c.name;
    }
    // Standard output: the PDF alone.
    const ProgramRun run =
        Tintorama({"export", std::string(PQ7_EXAMPLES_DIR) + "/square.json", "-o", "-", "--format", "pdf"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 8), "%PDF-1.4");
    EXPECT_EQ(run.out.substr(run.out.size() - 6), "%%EOF\n");
}

// A made file is not put over an existing one without --yes; the existing
// file stays as it was.
TEST_F(EpsFormats, AnExistingFileIsReplacedOnlyWithYes) {
    pq7test::WriteFile(Path("old.svg"), "old");
    const std::string document = std::string(PQ7_EXAMPLES_DIR) + "/square.json";
    ProgramRun run = Tintorama({"export", document, "-o", Path("old.svg")});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("exists; use --yes"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(Path("old.svg")), "old");
    run = Tintorama({"export", document, "-o", Path("old.svg"), "-y"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(Path("old.svg")).substr(0, 5), "<?xml");
    EXPECT_EQ(scratch_.Files(), std::vector<std::string>{"old.svg"});
}

// A made file that cannot be saved is a failure that names the file and
// leaves nothing behind: not the module's EPS, not a work file.
TEST_F(EpsFormats, AFormatThatCannotBeSavedFailsAndLeavesNothing) {
    const std::string document = std::string(PQ7_EXAMPLES_DIR) + "/square.json";
    for (const char* name : {"nosuch/x.pdf", "nosuch/x.svg", "nosuch/x.png"}) {
        const ProgramRun run = Tintorama({"export", document, "-o", Path(name), "-y"});
        EXPECT_EQ(run.status, 1) << name << ": " << run.err;
        EXPECT_NE(run.err.find("cannot write " + Path(name)), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(scratch_.Files().empty());
}

// A folder that takes no new file, over a file the user may write: the
// made file is written where the old one is, as the module's EPS is, and
// only over that file; no work file is left.
TEST_F(EpsFormats, AMadeFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    std::string reason;
    if (!CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
    const std::string document = std::string(PQ7_EXAMPLES_DIR) + "/square.json";
    Export(document, "square.eps");
    ASSERT_EQ(chmod(scratch_.Path().c_str(), 0755), 0);
    const std::string folder = Path("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* starts;
    } cases[] = {
        {"x.pdf", {"export", document, "-y", "-o"}, "%PDF-1.4"},
        {"x.svg", {"export", document, "-y", "-o"}, "<?xml"},
        {"x.png", {"export", document, "-y", "-o"}, "\x89PNG"},
        {"v.pdf", {"view", Path("square.eps"), "-o"}, "%PDF-1.4"},
        {"v.png", {"view", Path("square.eps"), "-o"}, "\x89PNG"},
    };
    for (const auto& c : cases) {
        pq7test::WriteFile(folder + "/" + c.name, "old");
        ASSERT_EQ(chmod((folder + "/" + c.name).c_str(), 0666), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(folder + "/" + c.name);
        if (args[0] == "export") {
            args.push_back("--plugins");
            args.push_back(PQ7_PLUGIN_DIR);
        }
        RunOptions options;
        options.directory = scratch_.Path();
        options.asNobody = true;
        const ProgramRun run = RunProgram(TINTORAMA, args, options);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string starts = c.starts;
        EXPECT_EQ(ReadFile(folder + "/" + c.name).substr(0, starts.size()), starts) << c.name;
    }
    chmod(folder.c_str(), 0755);
    std::vector<std::string> left;
    for (const auto& c : cases) left.push_back(c.name);
    std::sort(left.begin(), left.end());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, left);
}

// Names that begin with "-" or "@" are file names to Ghostscript too: the
// picture is the file's, not a blank page or a list of arguments read.
TEST_F(EpsFormats, ViewTakesNamesThatLookLikeOptionsAsFileNames) {
    Export(std::string(PQ7_EXAMPLES_DIR) + "/square.json", "plain.eps");
    ASSERT_EQ(Tintorama({"view", Path("plain.eps"), "-o", Path("plain.png")}).status, 0);
    const pq7test::FilledPixels plain = Pixels(Path("plain.png"));
    for (const char* name : {"-dNOSAFER.eps", "@args.eps", "-sOutputFile=x.eps", "50%d.eps"}) {
        pq7test::WriteFile(Path(name), ReadFile(Path("plain.eps")));
        // Run in the scratch directory with the bare name, after "--".
        const ProgramRun run = Tintorama({"view", "--", name});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        std::string picture = name;
        picture.replace(picture.size() - 4, 4, ".png");
        const pq7test::FilledPixels got = Pixels(Path(picture));
        EXPECT_EQ(pq7test::IntersectionOverUnion(plain, got), 1.0) << name;
    }
}

TEST_F(EpsFormats, ViewWritesToStandardOutput) {
    Export(std::string(PQ7_EXAMPLES_DIR) + "/square.json", "S.eps");
    ProgramRun run = Tintorama({"view", Path("S.eps"), "-o", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 4), "\x89PNG");
    run = Tintorama({"view", Path("S.eps"), "-o", "-", "--format", "svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 5), "<?xml");
    EXPECT_EQ(scratch_.Files(), std::vector<std::string>{"S.eps"});
}

// A file outside the module's dialect is refused for the formats written
// from the file, with its line, as input refused (5).
TEST_F(EpsFormats, AFileTheModuleDidNotWriteIsRefusedForPdfAndSvg) {
    pq7test::WriteFile(Path("other.eps"), "%!PS-Other-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 10 10\r\n");
    const ProgramRun run = Tintorama({"view", Path("other.eps"), "-o", Path("other.pdf")});
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.err.find("line 1: expected \"%!PS-Zorvi-2.0 EPSF-1.2\""), std::string::npos) << run.err;
    EXPECT_EQ(scratch_.Files(), std::vector<std::string>{"other.eps"});
}

}  // namespace
