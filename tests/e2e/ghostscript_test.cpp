// A real PostScript interpreter reads exported files: Ghostscript runs the
// viewer procedure set, a readback file that prints every path operator with
// its coordinates, and the exported file, with no EPS handling. Every
// operator and coordinate it reports is checked against the host's source
// points mapped to points. Not tested here: the exact digits (the golden
// files and export_e2e_test do that) and what a page looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/hosted_module.h"
#include "tests/support/scripted_driver.h"

namespace {

using pq7test::SourcePath;
using pq7test::SourcePoint;

struct Operation {
    std::string name;
    std::vector<double> numbers;  // points
};

// Runs Ghostscript on the exported file; its output, one operation a line.
std::vector<Operation> ReadBack(const std::string& file, int* status) {
    const std::string command = std::string(PQ7_GHOSTSCRIPT) +
                                " -dNODISPLAY -dBATCH -dNOPAUSE -dQUIET '" + PQ7_PROCSET +
                                "' '" + PQ7_READBACK + "' '" + file + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<Operation> operations;
    if (pipe == nullptr) {
        *status = -1;
        return operations;
    }
    std::string output;
    char buffer[65536];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    *status = pclose(pipe);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Operation op;
        words >> op.name;
        long long scaled;
        while (words >> scaled) op.numbers.push_back(static_cast<double>(scaled) / 1048576.0);
        operations.push_back(op);
    }
    return operations;
}

// What the file should make the interpreter do, from the source points.
class Expectation {
public:
    Expectation(double width, double height) : width_(width), height_(height) {}

    void Path(const SourcePath& path) {
        for (const pq7test::SourceSubpath& subpath : path) {
            const auto& knots = subpath.knots;
            Add("m", {knots[0].anchor});
            for (std::size_t j = 1; j < knots.size(); ++j) Segment(knots[j - 1], knots[j]);
            if (subpath.closed) Segment(knots.back(), knots.front());
            Add(subpath.closed ? "n" : "N", {});
        }
    }
    void Add(const std::string& name, const std::vector<SourcePoint>& points) {
        Operation op{name, {}};
        for (const SourcePoint& p : points) {
            op.numbers.push_back(p.h / 16777216.0 * width_);
            op.numbers.push_back((1.0 - p.v / 16777216.0) * height_);
        }
        operations.push_back(op);
    }
    std::vector<Operation> operations;

private:
    void Segment(const pq7test::SourceKnot& a, const pq7test::SourceKnot& b) {
        // The test documents place a control point either on its anchor or
        // well off it, so the source points decide the form.
        const bool first = !(a.leaving == a.anchor);
        const bool second = !(b.preceding == b.anchor);
        std::vector<SourcePoint> points;
        if (first) points.push_back(a.leaving);
        if (second) points.push_back(b.preceding);
        points.push_back(b.anchor);
        std::string name = first ? (second ? "C" : "Y") : (second ? "V" : "L");
        if (!b.corner) name[0] = static_cast<char>(name[0] + 32);
        Add(name, points);
    }
    double width_;
    double height_;
};

// Within what the four decimals and the interpreter's single precision
// allow: a ten-thousandth of a point, plus a few units in the last place of
// a single-precision number.
void ExpectSame(const std::vector<Operation>& seen, const std::vector<Operation>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    int reported = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].name, expected[i].name) << "operation " << i;
        ASSERT_EQ(seen[i].numbers.size(), expected[i].numbers.size()) << "operation " << i;
        for (std::size_t k = 0; k < seen[i].numbers.size(); ++k) {
            const double e = expected[i].numbers[k];
            const double tolerance = 2e-4 + std::fabs(e) * 4 * 0x1p-24;
            if (std::fabs(seen[i].numbers[k] - e) > tolerance && reported++ < 10) {
                ADD_FAILURE() << "operation " << i << " (" << seen[i].name << ") number " << k
                              << ": Ghostscript has " << seen[i].numbers[k] << ", the source "
                              << e;
            }
        }
    }
    EXPECT_EQ(reported, 0);
}

class GhostscriptTest : public pq7test::HostedModule {
protected:

    std::string Export(const host::Document& document, const std::string& file) {
        host_.SetDocument(document);
        driver_.Type(FILEDLG_EDT1, directory.DosName(file));
        driver_.PressEnter();
        EXPECT_EQ(host_.Call(SEL_START), RESULT_OK);
        return directory.PosixName(file);
    }

    pq7test::CurrentDirectoryKeeper keeper;
    pq7test::ScratchDirectory directory;
};

TEST_F(GhostscriptTest, TheWorkedExampleReadsBackAsItsSquareAndCurve) {
    const std::string file = Export(pq7test::WorkedExample(), "SQUARE.EPS");
    int status = 0;
    const std::vector<Operation> seen = ReadBack(file, &status);
    ASSERT_EQ(status, 0) << "Ghostscript failed";
    std::vector<Operation> expected = {
        {"n", {}},  // the one of the setup
        {"m", {25, 75}},     {"L", {75, 75}}, {"L", {75, 25}}, {"L", {25, 25}},
        {"L", {25, 75}},     {"n", {}},       {"m", {0, 50}},
        {"c", {12.5, 75, 87.5, 25, 100, 50}}, {"N", {}}};
    ExpectSame(seen, expected);
}

TEST_F(GhostscriptTest, ThousandsOfKnotsOfEveryFormReadBackAtTheirSourcePoints) {
    const std::vector<SourcePath> paths = pq7test::GeneratedPaths(4, 2520, 20240611u);
    const host::Document document = pq7test::GeneratedDocument(paths);
    const std::string file = Export(document, "MANY.EPS");
    int status = 0;
    const std::vector<Operation> seen = ReadBack(file, &status);
    ASSERT_EQ(status, 0) << "Ghostscript failed";

    // 1000 x 800 pixels at 72 pixels per inch: 1000 x 800 points.
    Expectation expected(1000.0, 800.0);
    expected.Add("n", {});
    for (const SourcePath& path : paths) expected.Path(path);
    ExpectSame(seen, expected.operations);

    // Every form came up, in both cases.
    std::string forms;
    for (const Operation& op : expected.operations) {
        if (forms.find(op.name) == std::string::npos) forms += op.name;
    }
    for (char form : std::string("CcYyVvLl")) {
        EXPECT_NE(forms.find(form), std::string::npos) << form;
    }
    EXPECT_GT(seen.size(), 8000u);
}

}  // namespace
