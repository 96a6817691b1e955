// Reading a document's paths on several threads: the reading gives the
// Document, the refusal or the handing over to the checking pass that one
// reader in turn gives, whatever the stretches the text is cut into, the
// number of threads, and whatever in the text looks like the start of a
// path without being one.
// Not tested here: what the quick pass accepts and refuses (the parse,
// limits and number tests), which reads in turn.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "host/document/document_file.h"
#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"

namespace {

using host::StreamOutcome;

struct Reading {
    StreamOutcome outcome = StreamOutcome::Left;
    std::string refusal;
    host::Document document;
};

// text read in turn, as from a pipe.
Reading InTurn(const std::string& text) {
    Reading reading;
    reading.outcome = host::StreamDocumentText(text, &reading.document, &reading.refusal);
    return reading;
}

// text read from memory as from a file, the paths by threads in stretches
// of stretch bytes; failAt: the offset from which a read fails.
Reading InParallel(const std::string& text, unsigned threads, std::size_t stretch,
                   std::uint64_t failAt = ~std::uint64_t{0}) {
    host::PlacedText placed;
    placed.size = text.size();
    placed.threads = threads;
    placed.stretch = stretch;
    placed.readAt = [&text, failAt](std::uint64_t offset, char* at, std::size_t room) -> long {
        if (offset >= failAt) return -1;
        if (offset >= text.size()) return 0;
        const std::size_t n = std::min<std::size_t>(room, text.size() - offset);
        std::memcpy(at, text.data() + offset, n);
        return static_cast<long>(n);
    };
    Reading reading;
    reading.outcome = host::StreamDocumentAt(placed, &reading.document, &reading.refusal);
    return reading;
}

void ExpectSame(const Reading& parallel, const Reading& inTurn, const std::string& what) {
    EXPECT_EQ(parallel.outcome, inTurn.outcome) << what;
    EXPECT_EQ(parallel.refusal, inTurn.refusal) << what;
    if (inTurn.outcome != StreamOutcome::Read) return;
    const host::Document& a = parallel.document;
    const host::Document& b = inTurn.document;
    EXPECT_EQ(a.name, b.name) << what;
    EXPECT_EQ(a.rows, b.rows) << what;
    EXPECT_EQ(a.columns, b.columns) << what;
    EXPECT_EQ(a.hResolution, b.hResolution) << what;
    EXPECT_EQ(a.offersPathData, b.offersPathData) << what;
    ASSERT_EQ(a.paths.size(), b.paths.size()) << what;
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        EXPECT_EQ(a.paths[i].name, b.paths[i].name) << what << " path " << i;
        EXPECT_EQ(a.paths[i].records, b.paths[i].records) << what << " path " << i;
    }
}

std::string Generated(int paths, int records) {
    host::GenerateOptions options;
    options.paths = paths;
    options.recordsPerPath = records;
    options.seed = 4049;
    return host::WriteDocumentJson(host::GenerateDocument(options));
}

const std::string HEAD = R"({"name": "A.PSD", "rows": 10, "columns": 10, "resolution": 72, "paths": [)";
const std::string KNOTS = R"({"name": "k", "subpaths": [{"closed": true, "knots": [{"anchor": [1, 2]}, {"anchor": [3.5, 4]}]}]})";

std::string Repeated(const std::string& path, std::size_t count) {
    std::string paths;
    for (std::size_t i = 0; i < count; ++i) paths += (i ? ", " : "") + path;
    return paths;
}

TEST(DocumentParallel, EveryCutAndEveryFalseStartGivesTheDocumentReadInTurn) {
    // Text that opens like a path without being one: a path in a comment,
    // a name full of braces, a "{" in a comment before a real path.
    const std::string falseStarts =
        HEAD + KNOTS + R"(, /* {"name": "fake", "null": true}, */ )" + KNOTS +
        R"(, {"name": "{\"name\": \"x\", \"null\": true}, {", "null": true}, // {"name": "line", "null": true},
        )" + KNOTS + R"(, {"name": "r", "records": ["0003 0000", "0000"]}, /* { */ )" + KNOTS +
        R"(], "services": {"pathData": false}})";
    // A path far longer than a stretch, between short ones.
    const std::string longPath = HEAD + KNOTS + ", " +
                                 R"({"name": "long", "subpaths": [{"closed": false, "knots": [)" +
                                 Repeated(R"({"anchor": [1.25, 2], "in": [0, 0]})", 300) + "]}]}, " + KNOTS + "]}";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"generated", Generated(12, 100)},
        {"false starts", falseStarts},
        {"a path longer than many stretches", longPath},
        {"no paths", HEAD + "]}"},
        {"one path", HEAD + KNOTS + "]}"},
    };
    for (const Case& c : cases) {
        const Reading inTurn = InTurn(c.text);
        ASSERT_EQ(inTurn.outcome, StreamOutcome::Read) << c.what;
        for (unsigned threads : {2u, 5u}) {
            for (std::size_t stretch : {std::size_t{40}, std::size_t{300}, std::size_t{4096}, std::size_t{1} << 22}) {
                ExpectSame(InParallel(c.text, threads, stretch), inTurn,
                           std::string(c.what) + ", " + std::to_string(threads) + " threads, stretches of " +
                               std::to_string(stretch));
            }
        }
    }
}

// A problem anywhere among the paths is met as in turn: the same refusal
// naming the same path, or the text left to the checking pass.
TEST(DocumentParallel, AProblemAmongThePathsIsMetAsInTurn) {
    const std::string many = Repeated(KNOTS, 100);
    struct Case {
        const char* what;
        std::string text;
        StreamOutcome outcome;
    };
    const Case cases[] = {
        {"a bad knot late", HEAD + many + R"(, {"name": "b", "subpaths": [{"closed": true, "knots": [{"anchor": 5}]}]}, )" +
                                many + "]}",
         StreamOutcome::Left},
        {"a comma before the end", HEAD + many + ", ]}", StreamOutcome::Left},
        {"knots before closed", HEAD + many + R"(, {"name": "o", "subpaths": [{"knots": [], "closed": true}]}])",
         StreamOutcome::Left},
        {"too many records in the 101st path",
         HEAD + many + R"(, {"name": "big", "subpaths": [{"closed": true, "knots": [)" +
             Repeated(R"({"anchor": [1, 1]})", 2520) + "]}]}, " + many + "]}",
         StreamOutcome::Refused},
        {"too many paths", HEAD + Repeated(R"({"name": "n", "null": true})", 32768) + "]}", StreamOutcome::Refused},
        {"the end cut off", HEAD + many, StreamOutcome::Left},
    };
    for (const Case& c : cases) {
        const Reading inTurn = InTurn(c.text);
        ASSERT_EQ(inTurn.outcome, c.outcome) << c.what;
        for (std::size_t stretch : {std::size_t{300}, std::size_t{1} << 16}) {
            ExpectSame(InParallel(c.text, 4, stretch), inTurn, std::string(c.what) + ", stretches of " + std::to_string(stretch));
        }
    }
}

// A read that fails, wherever it is asked for, stops the reading and hands
// the text over; nothing is read as if the text ended there (the blanks
// after the document are the reader's too).
TEST(DocumentParallel, AReadThatFailsLeavesTheText) {
    const std::string document = Generated(12, 200);
    const std::string text = document + std::string(5000, ' ');
    ASSERT_EQ(InParallel(text, 3, 2000).outcome, StreamOutcome::Read);
    for (std::uint64_t failAt : {std::uint64_t{0}, std::uint64_t{200}, std::uint64_t{document.size() / 3},
                                 std::uint64_t{document.size() + 100}}) {
        const Reading reading = InParallel(text, 3, 2000, failAt);
        EXPECT_EQ(reading.outcome, StreamOutcome::Left) << failAt;
        EXPECT_EQ(reading.refusal, "") << failAt;
    }
}

// A file read through its descriptor, its paths by threads from the
// size on where that pays, gives the document read in turn.
TEST(DocumentParallel, AFileIsReadByThreadsAsInTurn) {
    const std::string text = Generated(24, 2520);
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    char name[] = "/tmp/pq7-parallel-XXXXXX";
    const int descriptor = mkstemp(name);
    ASSERT_GE(descriptor, 0);
    const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(descriptor);
    Reading fromFile;
    std::string error;
    const bool read = written && host::ReadDocumentFile(name, &fromFile.document, &error);
    unlink(name);
    ASSERT_TRUE(read) << error;
    fromFile.outcome = StreamOutcome::Read;
    ExpectSame(fromFile, InTurn(text), "a file");
}

}  // namespace
