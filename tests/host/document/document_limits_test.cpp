// The host's limits on a document (32767 paths, 2520 records a path, 256
// MiB of text): a document at a limit is read, one beyond it is refused,
// naming the limit, by both passes alike, and as soon as the text passes
// the limit, without reading the rest. Reading from descriptors: a pipe
// and a file give the same document, and the checking pass names the
// place of a problem in either.
// Not tested here: the single values' ranges (the parse and records tests).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "host/document/document_build.h"
#include "host/document/document_file.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"
#include "tests/support/files.h"

namespace {

using host::StreamOutcome;

const std::string HEAD = R"({"name": "A.PSD", "rows": 10, "columns": 10, "resolution": 72, "paths": [)";
const std::string NULL_PATH = R"({"name": "n", "null": true})";
const std::string KNOT = R"({"anchor": [1, 2]})";

// A path of one subpath of knots (knots + 1 records).
std::string PathOfKnots(std::size_t knots) {
    std::string path = R"({"name": "k", "subpaths": [{"closed": true, "knots": [)";
    for (std::size_t i = 0; i < knots; ++i) path += (i ? ", " : "") + KNOT;
    return path + "]}]}";
}

// A path of `subpaths` subpaths of one knot each (2 records each).
std::string PathOfSubpaths(std::size_t subpaths) {
    std::string path = R"({"name": "s", "subpaths": [)";
    for (std::size_t i = 0; i < subpaths; ++i) path += std::string(i ? ", " : "") + R"({"closed": false, "knots": [)" + KNOT + "]}";
    return path + "]}";
}

std::string Document(const std::string& paths) { return HEAD + paths + "]}"; }

std::string Repeated(const std::string& path, std::size_t count) {
    std::string paths;
    for (std::size_t i = 0; i < count; ++i) paths += (i ? ", " : "") + path;
    return paths;
}

// The checking pass's answer alone.
std::string CheckingRefusal(const std::string& text) {
    host::DocumentDescription description;
    host::Document document;
    std::string error;
    if (host::ParseDocumentJson(text, &description, &error) && host::BuildDocument(description, &document, &error)) {
        return "";
    }
    return error;
}

TEST(DocumentLimits, ADocumentAtEachLimitIsReadAndOneBeyondIsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;  // "" for read
    };
    const Case cases[] = {
        {"32767 paths", Document(Repeated(NULL_PATH, 32767)), ""},
        {"32768 paths", Document(Repeated(NULL_PATH, 32768)),
         "paths: more than 32767 paths; the host counts at most 32767"},
        {"2520 records in one subpath", Document(NULL_PATH + ", " + PathOfKnots(2519)), ""},
        {"2521 records in one subpath", Document(NULL_PATH + ", " + PathOfKnots(2520)),
         "paths[1]: more than 2520 records; a path holds at most 2520 records (65535 bytes)"},
        {"2520 records in subpaths", Document(PathOfSubpaths(1260)), ""},
        {"2521 records: a subpath's length record the one too many",
         Document(PathOfSubpaths(1260).insert(PathOfSubpaths(1260).size() - 2, R"(, {"closed": true, "knots": []})")),
         "paths[0]: more than 2520 records; a path holds at most 2520 records (65535 bytes)"},
    };
    for (const Case& c : cases) {
        host::Document document;
        std::string error;
        EXPECT_EQ(host::ParseDocument(c.text, &document, &error), c.refusal.empty()) << c.what;
        EXPECT_EQ(error, c.refusal) << c.what;
        EXPECT_EQ(CheckingRefusal(c.text), c.refusal) << c.what;
        std::string refusal;
        EXPECT_EQ(host::StreamDocumentText(c.text, &document, &refusal),
                  c.refusal.empty() ? StreamOutcome::Read : StreamOutcome::Refused)
            << c.what;
        EXPECT_EQ(refusal, c.refusal) << c.what;
    }
}

// A text that never ends: the head, then `element` over and over. The
// quick pass must refuse it at the limit, having taken little more.
struct EndlessText {
    std::string head;
    std::string element;
    std::size_t given = 0;
    std::size_t at = 0;  // within the element

    long Fill(char* into, std::size_t room) {
        std::size_t n = 0;
        if (given >= head.size() && element.size() == 1) {
            std::memset(into, element[0], room);
            given += room;
            return static_cast<long>(room);
        }
        while (n < room) {
            if (given < head.size()) {
                into[n++] = head[given];
            } else {
                into[n++] = element[at];
                at = (at + 1) % element.size();
            }
            ++given;
        }
        return static_cast<long>(n);
    }
};

TEST(DocumentLimits, TheQuickPassRefusesAtTheLimitWithoutReadingTheRest) {
    struct Case {
        const char* what;
        EndlessText text;
        std::size_t atLimit;  // bytes up to the element beyond the limit
        std::string refusal;
    };
    const std::string knotHead = HEAD + R"({"name": "k", "subpaths": [{"closed": true, "knots": [)";
    const Case cases[] = {
        {"paths", {HEAD, NULL_PATH + ", "}, HEAD.size() + 32767 * (NULL_PATH.size() + 2),
         "paths: more than 32767 paths; the host counts at most 32767"},
        {"knots", {knotHead, KNOT + ", "}, knotHead.size() + 2520 * (KNOT.size() + 2),
         "paths[0]: more than 2520 records; a path holds at most 2520 records (65535 bytes)"},
        // Blanks between the paths, as a pipe might give them without end.
        {"size", {HEAD, " "}, std::size_t{1} << 28,
         "the document: more than 268435456 bytes; the host reads documents of at most 268435456 bytes"},
    };
    for (Case c : cases) {
        host::Document document;
        std::string refusal;
        const StreamOutcome outcome = host::StreamDocument(
            [&c](char* into, std::size_t room) { return c.text.Fill(into, room); }, &document, &refusal);
        EXPECT_EQ(outcome, StreamOutcome::Refused) << c.what;
        EXPECT_EQ(refusal, c.refusal) << c.what;
        // At most the piece that held the limit and the one after it.
        EXPECT_LT(c.text.given, c.atLimit + (std::size_t{2} << 20)) << c.what;
    }
}

// ---- Descriptors ---------------------------------------------------------------

// Reads text through a pipe, written by a thread of its own as the reader
// takes it.
bool ReadThroughPipe(const std::string& text, host::Document* document, std::string* error, bool* checked) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = write(ends[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    host::DescriptorReading how;
    how.checking = [checked] { *checked = true; };
    const bool read = host::ReadDocumentDescriptor(ends[0], how, document, error);
    // Whatever the reader left unread goes, so that the writer ends.
    char sink[4096];
    while (::read(ends[0], sink, sizeof sink) > 0) {
    }
    close(ends[0]);
    writer.join();
    return read;
}

TEST(DocumentDescriptor, AFileAndAPipeGiveTheSameDocumentOrTheSameRefusal) {
    struct Case {
        const char* what;
        std::string text;
        bool checking;  // whether the checking pass is needed
        std::string error;
    };
    const Case cases[] = {
        {"read by the quick pass", Document(Repeated(PathOfKnots(300), 40)), false, ""},
        {"paths before the sizes",
         R"({"name": "A.PSD", "paths": [)" + PathOfKnots(5) + R"(], "rows": 10, "columns": 10, "resolution": 72})",
         true, ""},
        {"a problem late in a long text", Document(Repeated(PathOfKnots(300), 40) + R"(, {"name": 5, "null": true})"),
         true, "paths[40].name: expected a string, found a number"},
        {"beyond a limit", Document(NULL_PATH + ", " + PathOfKnots(2600)), false,
         "paths[1]: more than 2520 records; a path holds at most 2520 records (65535 bytes)"},
    };
    for (const Case& c : cases) {
        host::Document fromPipe;
        std::string pipeError;
        bool checked = false;
        EXPECT_EQ(ReadThroughPipe(c.text, &fromPipe, &pipeError, &checked), c.error.empty()) << c.what;
        EXPECT_EQ(pipeError, c.error) << c.what;
        EXPECT_EQ(checked, c.checking) << c.what;

        const pq7test::ScratchDirectory scratch;
        const std::string file = scratch.PosixName("document.json");
        pq7test::WriteFile(file, c.text);
        host::Document fromFile;
        std::string fileError;
        EXPECT_EQ(host::ReadDocumentFile(file, &fromFile, &fileError), c.error.empty()) << c.what;
        EXPECT_EQ(fileError, c.error.empty() ? "" : file + ": " + c.error) << c.what;
        if (!c.error.empty()) continue;
        host::Document inMemory;
        std::string error;
        ASSERT_TRUE(host::ParseDocument(c.text, &inMemory, &error)) << c.what << ": " << error;
        ASSERT_EQ(fromPipe.paths.size(), inMemory.paths.size()) << c.what;
        ASSERT_EQ(fromFile.paths.size(), inMemory.paths.size()) << c.what;
        for (std::size_t i = 0; i < inMemory.paths.size(); ++i) {
            EXPECT_EQ(fromPipe.paths[i].records, inMemory.paths[i].records) << c.what << " " << i;
            EXPECT_EQ(fromFile.paths[i].records, inMemory.paths[i].records) << c.what << " " << i;
        }
    }
}

// A file beyond 256 MiB is refused by its size, before a byte is read (the
// file is sparse: it takes no room on the disk).
TEST(DocumentDescriptor, AFileBeyondTheSizeLimitIsRefusedBeforeItIsRead) {
    const pq7test::ScratchDirectory scratch;
    const std::string file = scratch.PosixName("document.json");
    pq7test::WriteFile(file, "");
    const int fd = open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, (off_t{1} << 28) + 1), 0);
    close(fd);
    host::Document document;
    std::string error;
    EXPECT_FALSE(host::ReadDocumentFile(file, &document, &error));
    EXPECT_EQ(error, file + ": the document: 268435457 bytes; the host reads documents of at most 268435456 bytes");
}

}  // namespace
