// The round trips through the built module, on every document the tests
// generate: a file the module writes, read back and exported again, is the
// same file byte for byte; and a document exported and read back holds the
// subpaths and knots the module exported, each point within the file's
// precision. Not tested here: the reader's refusals and its arithmetic on
// their own (eps_reader_test), the command line (import_eps_command_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "entry/host_records.h"
#include "host/document/document_build.h"
#include "host/document/document_generate.h"
#include "host/eps/read_eps.h"
#include "host/eps/rebuild_document.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/hosted_module.h"
#include "tests/support/scripted_driver.h"

namespace {

// A knot of a subpath as the module walks the records: its three points
// (v, h as path coordinates) and whether it is a corner.
struct WalkedKnot {
    std::int64_t point[3][2];  // preceding, anchor, leaving; each v, h
    bool corner;
};
struct WalkedSubpath {
    bool closed;
    std::vector<WalkedKnot> knots;
};

std::int32_t Long(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                                     std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3]);
}
std::int16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The subpaths the module writes of a document's records: each length
// record with knots opens a subpath of the records after it (as many as
// there are); other records are passed over; null paths write nothing.
std::vector<WalkedSubpath> WrittenSubpaths(const host::Document& document) {
    std::vector<WalkedSubpath> subpaths;
    for (const host::DocumentPath& path : document.paths) {
        if (!path.records) continue;
        const std::vector<std::uint8_t>& bytes = *path.records;
        const std::size_t count = bytes.size() / 26;
        std::size_t index = 0;
        while (index < count) {
            const std::int16_t type = Word(bytes, index * 26);
            const std::int16_t knots = Word(bytes, index * 26 + 2);
            if ((type != RECORD_CLOSED_LENGTH && type != RECORD_OPEN_LENGTH) || knots <= 0) {
                ++index;
                continue;
            }
            WalkedSubpath subpath{type == RECORD_CLOSED_LENGTH, {}};
            for (std::size_t k = index + 1; k <= index + static_cast<std::size_t>(knots) && k < count; ++k) {
                WalkedKnot knot{};
                const std::int16_t knotType = Word(bytes, k * 26);
                knot.corner = knotType == RECORD_CLOSED_CORNER || knotType == RECORD_OPEN_CORNER;
                for (int p = 0; p < 3; ++p) {
                    knot.point[p][0] = Long(bytes, k * 26 + 2 + 8 * static_cast<std::size_t>(p));
                    knot.point[p][1] = Long(bytes, k * 26 + 6 + 8 * static_cast<std::size_t>(p));
                }
                subpath.knots.push_back(knot);
            }
            if (!subpath.knots.empty()) subpaths.push_back(subpath);
            index += static_cast<std::size_t>(knots) + 1;
        }
    }
    return subpaths;
}

class EpsRoundTrip : public pq7test::HostedModule {
protected:

    // The module's file of document, saved as name in directory.
    std::string Export(const host::Document& document, const pq7test::ScratchDirectory& directory,
                       const std::string& name) {
        std::remove(directory.PosixName(name).c_str());
        host_.SetDocument(document);
        driver_.Type(FILEDLG_EDT1, directory.DosName(name));
        driver_.PressEnter();
        ClearEventLog();
        EXPECT_EQ(host_.Call(SEL_START), RESULT_OK);
        return pq7test::ReadFile(directory.PosixName(name));
    }

    // Both properties for one document.
    void CheckBothWays(const host::Document& document, const std::string& what) {
        const std::string exported = Export(document, first_, "ROUND.EPS");
        host::eps::File file;
        host::eps::ReadError readError;
        ASSERT_TRUE(host::eps::ReadExportedFile(exported, &file, &readError)) << what << ": " << readError.Message();
        host::DocumentDescription description;
        ASSERT_TRUE(host::eps::RebuildDocument(file, {"ROUND.PSD", 72}, &description, &readError))
            << what << ": " << readError.Message();
        host::Document rebuilt;
        std::string error;
        ASSERT_TRUE(host::BuildDocument(description, &rebuilt, &error)) << what << ": " << error;
        // export(import(E)) = E: saved under the same name, so the titles
        // agree too.
        const std::string again = Export(rebuilt, second_, "ROUND.EPS");
        ASSERT_TRUE(again == exported) << what << ": the file exported again differs";
        // import(export(D)): the exported subpaths, point by point.
        CompareRecords(document, rebuilt, file.width, file.height, what);
        ++documents_;
    }

    // The points of both documents in points (x right, y up), within the
    // file's precision: the truncation to FIX and to four decimals, and
    // beyond 1677.7216 points the 24 significant bits the module's text
    // keeps.
    static void CompareRecords(const host::Document& original, const host::Document& rebuilt, int width, int height,
                               const std::string& what) {
        const std::vector<WalkedSubpath> expected = WrittenSubpaths(original);
        const std::vector<WalkedSubpath> got = WrittenSubpaths(rebuilt);
        ASSERT_EQ(got.size(), expected.size()) << what;
        auto x = [width](std::int64_t h) { return static_cast<double>(h) * width / 16777216.0; };
        auto y = [height](std::int64_t v) { return static_cast<double>(16777216 - v) * height / 16777216.0; };
        auto near = [](double a, double b) {
            const double tolerance = 1e-4 + 0x1p-16 + std::fabs(a) * 0x1p-23 + 1e-9;
            return std::fabs(a - b) <= tolerance;
        };
        for (std::size_t s = 0; s < expected.size(); ++s) {
            const WalkedSubpath& e = expected[s];
            const WalkedSubpath& g = got[s];
            ASSERT_EQ(g.closed, e.closed) << what << " subpath " << s;
            ASSERT_EQ(g.knots.size(), e.knots.size()) << what << " subpath " << s;
            for (std::size_t k = 0; k < e.knots.size(); ++k) {
                // What an open subpath's ends keep to themselves is not in
                // the file: the first knot's preceding control and flag, the
                // last knot's leaving control.
                const bool first = k == 0;
                const bool last = k + 1 == e.knots.size();
                if (e.closed || !first) {
                    EXPECT_EQ(g.knots[k].corner, e.knots[k].corner) << what << " " << s << ":" << k;
                }
                for (int p = 0; p < 3; ++p) {
                    if (!e.closed && ((p == 0 && first) || (p == 2 && last))) continue;
                    const double ex = x(e.knots[k].point[p][1]), gx = x(g.knots[k].point[p][1]);
                    const double ey = y(e.knots[k].point[p][0]), gy = y(g.knots[k].point[p][0]);
                    ASSERT_TRUE(near(ex, gx) && near(ey, gy))
                        << what << " subpath " << s << " knot " << k << " point " << p << ": (" << ex << ", " << ey
                        << ") came back as (" << gx << ", " << gy << ")";
                }
            }
        }
    }

    pq7test::CurrentDirectoryKeeper keeper_;
    pq7test::ScratchDirectory first_;
    pq7test::ScratchDirectory second_;
    int documents_ = 0;
};

TEST_F(EpsRoundTrip, TheTestDocumentsComeBackBothWays) {
    CheckBothWays(pq7test::WorkedExample(), "the worked example");
    CheckBothWays(pq7test::SegmentForms(), "the segment forms");
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const int paths = 1 + static_cast<int>(seed % 4);
        const int records = 2 + static_cast<int>(seed * 37 % 300);
        CheckBothWays(pq7test::GeneratedDocument(pq7test::GeneratedPaths(paths, records, seed)),
                      "generated paths, seed " + std::to_string(seed));
    }
    std::printf("documents tried both ways: %d\n", documents_);
}

TEST_F(EpsRoundTrip, GeneratedDocumentsOfEverySizeAndResolutionComeBackBothWays) {
    // Sides from 1 pixel to the most the module's coordinates allow with
    // control points a quarter of the size outside; resolutions that make
    // a point several pixels, or a pixel several points.
    const double resolutions[] = {72, 150, 300, 37.5, 96, 1200, 7.25};
    std::uint64_t state = 99;
    auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % bound;
    };
    for (std::uint64_t seed = 1; seed <= 160; ++seed) {
        host::GenerateOptions options;
        options.seed = seed;
        options.resolution = resolutions[seed % 7];
        // At most 20000 points a side, so that controls 1.25 sizes out stay
        // inside the module's 32767.
        const auto largest = static_cast<std::uint64_t>(20000 * options.resolution / 72);
        options.columns = 1 + static_cast<std::int64_t>(next(std::min<std::uint64_t>(largest, 32767)));
        options.rows = 1 + static_cast<std::int64_t>(next(std::min<std::uint64_t>(largest, 32767)));
        options.paths = 1 + static_cast<int>(next(3));
        options.recordsPerPath = 2 + static_cast<int>(next(seed % 10 == 0 ? 2519 : 200));
        options.maxKnotsPerSubpath = 1 + static_cast<int>(next(30));
        host::Document document;
        std::string error;
        ASSERT_TRUE(host::BuildDocument(host::GenerateDocument(options), &document, &error)) << error;
        CheckBothWays(document, "generated document, seed " + std::to_string(seed) + " (" +
                                    std::to_string(options.columns) + " x " + std::to_string(options.rows) + " at " +
                                    host::FormatNumber(options.resolution) + ")");
        if (HasFatalFailure()) return;
    }
    std::printf("documents tried both ways: %d\n", documents_);
}

}  // namespace
