// The quick reading of a document: one pass over its text, a window at a
// time, building the host's records as the knots arrive.
//
// The text is read in pieces of 1 MiB; a reader of the document's own
// grammar takes each value where it stands (comments as blanks), and turns
// each knot straight into its record. Every byte is looked at once.
// Memory: the records and the window (one piece, more only while a single
// string or number longer than that is read). Nothing is kept per knot but
// its 26-byte record.
//
// This pass accepts: it says yes for a document the checking pass
// (ParseDocumentJson, then BuildDocument) accepts, with the same Document,
// and no for every other one, without saying why; the checking pass then
// reads the document again to name the place of the problem. It refuses
// on its own only a document beyond one of the host's limits, as soon as
// the limit is passed, so that such a document is never read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/document/document.h"

namespace host {

// Fills up to room bytes at into the text; answers how many (0 at the end of
// the text), or -1 when the text cannot be read.
using DocumentSource = std::function<long(char* at, std::size_t room)>;

enum class StreamOutcome {
    // *document is built: the text is a good document that needs nothing
    // but this pass.
    Read,
    // "Not here": the document may be bad, or good in a way this pass
    // leaves to the checking pass (its "paths" before its "rows" or
    // "columns", say).
    Left,
    // The document goes beyond a limit of the host (its size, its number
    // of paths, a path's records), found as soon as the text shows it,
    // before the rest is read: refused, with "<place>: <reason>" naming
    // the limit in *refusal, as the checking pass names it.
    Refused,
};

// Reads the text from source.
StreamOutcome StreamDocument(const DocumentSource& source, Document* document, std::string* refusal);

// A text that can be read from any place, a regular file say.
struct PlacedText {
    std::uint64_t size = 0;  // its length
    // Fills up to room bytes at `at` with the text from offset on; answers
    // how many (0 at the end), or -1 when it cannot be read. Called from
    // several threads at once when threads is more than 1.
    std::function<long(std::uint64_t offset, char* at, std::size_t room)> readAt;
    // The paths are read by this many threads, each given a stretch of the
    // text at a time; the records are joined in the document's order, so
    // the Document is the same as one reader's.
    unsigned threads = 1;
    std::size_t stretch = std::size_t{512} << 10;
    // Told, on the calling thread, the offset up to which the paths are
    // read and joined (while threads read them).
    std::function<void(std::uint64_t done)> progress;
};

// Reads the text from text.
StreamOutcome StreamDocumentAt(const PlacedText& text, Document* document, std::string* refusal);
StreamOutcome StreamDocumentText(std::string_view text, Document* document, std::string* refusal);

// The same, true only for Read.
bool StreamDocument(const DocumentSource& source, Document* document);
bool StreamDocumentText(std::string_view text, Document* document);

}  // namespace host
