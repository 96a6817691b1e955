// Reading a document from a file or from an open descriptor (a pipe, say):
// the quick pass as the bytes arrive, a piece at a time, and only when it
// leaves the document to the checking pass, the whole text again.
//
// Memory: the quick pass's (its window and the records). A file is read a
// second time from its start for the checking pass; a descriptor that
// cannot seek keeps every byte it gives, as the checking pass may need them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/document/document.h"

namespace host {

// Told the bytes read so far and the size of the file (0 when not known).
using ReadProgress = std::function<void(std::int64_t done, std::int64_t total)>;

struct DescriptorReading {
    std::string_view head;  // bytes the caller has read from the descriptor already, the text's start
    ReadProgress progress;  // told after each piece read
    // Told once, when the checking pass is about to read the text.
    std::function<void()> checking;
};

// Reads and builds the document from descriptor, which the caller closes.
// False, with "<place>: <reason>" (or "cannot read the document: ...") in
// *error, when it cannot be read or the document is refused; a document
// beyond a limit of the host is refused as soon as the limit is passed.
bool ReadDocumentDescriptor(int descriptor, const DescriptorReading& how, Document* document, std::string* error);

// Appends what is left of descriptor to *text, a piece at a time, up to
// the host's limit on a document's size; progress, when given, is told the
// size of *text (and total) after each piece. False, with "cannot read the
// document: <reason>" or the limit's refusal in *error, when a read fails
// or the limit is passed.
bool ReadRestOfDescriptor(int descriptor, std::string* text, const ReadProgress& progress, std::int64_t total,
                          std::string* error);

// Reads, parses and builds the document in file path. False, with
// "<path>: <reason>" in *error, when the file cannot be read or the document
// is refused.
bool ReadDocumentFile(const std::string& path, Document* document, std::string* error);

}  // namespace host
