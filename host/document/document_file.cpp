// Reading a document from a descriptor: the quick pass fed straight from
// read(), the checking pass only for what the quick pass leaves to it.
#include "host/document/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"

namespace host {

namespace {

constexpr std::size_t PIECE_BYTES = std::size_t{1} << 20;

std::string CannotRead(int error) { return std::string("cannot read the document: ") + std::strerror(error); }

// read() until it answers, EINTR aside.
ssize_t ReadSome(int descriptor, char* at, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(descriptor, at, room);
        if (n >= 0 || errno != EINTR) return n;
    }
}

}  // namespace

bool ReadRestOfDescriptor(int descriptor, std::string* text, const ReadProgress& progress, std::int64_t total,
                          std::string* error) {
    for (;;) {
        const std::size_t before = text->size();
        text->resize(before + PIECE_BYTES);
        const ssize_t n = ReadSome(descriptor, text->data() + before, PIECE_BYTES);
        if (n < 0) {
            *error = CannotRead(errno);
            return false;
        }
        text->resize(before + static_cast<std::size_t>(n));
        if (n == 0) return true;
        if (text->size() > MAX_DOCUMENT_BYTES) {
            *error = TooLargeRefusal();
            return false;
        }
        if (progress) progress(static_cast<std::int64_t>(text->size()), total);
    }
}

bool ReadDocumentDescriptor(int descriptor, const DescriptorReading& how, Document* document, std::string* error) {
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        *error = CannotRead(errno);
        return false;
    }
    const bool file = S_ISREG(info.st_mode);
    const std::int64_t total = file ? static_cast<std::int64_t>(info.st_size) : 0;
    if (static_cast<std::uintmax_t>(total) > MAX_DOCUMENT_BYTES) {
        *error = TooLargeRefusal(static_cast<std::uintmax_t>(total));
        return false;
    }
    // What cannot be read again is kept as it passes, in the pieces it came
    // in, so that nothing is copied while it grows.
    const bool keep = !file || lseek(descriptor, 0, SEEK_CUR) < 0;
    std::vector<std::string> kept;
    if (keep) kept.emplace_back(how.head);

    std::size_t headAt = 0;
    std::int64_t done = static_cast<std::int64_t>(how.head.size());
    int readError = 0;
    const DocumentSource source = [&](char* at, std::size_t room) -> long {
        if (headAt < how.head.size()) {
            const std::size_t n = std::min(room, how.head.size() - headAt);
            std::memcpy(at, how.head.data() + headAt, n);
            headAt += n;
            return static_cast<long>(n);
        }
        const ssize_t n = ReadSome(descriptor, at, room);
        if (n < 0) {
            readError = errno;
            return -1;
        }
        if (keep && n > 0) kept.emplace_back(at, static_cast<std::size_t>(n));
        done += n;
        if (n > 0 && how.progress) how.progress(done, total);
        return static_cast<long>(n);
    };
    std::string refusal;
    switch (StreamDocument(source, document, &refusal)) {
    case StreamOutcome::Read: return true;
    case StreamOutcome::Refused: *error = refusal; return false;
    case StreamOutcome::Left: break;
    }
    if (readError != 0) {
        *error = CannotRead(readError);
        return false;
    }

    // The checking pass, on the whole text: what was kept and the rest, or
    // the file again from its start.
    if (how.checking) how.checking();
    std::string text;
    if (keep) {
        std::size_t size = PIECE_BYTES;
        for (const std::string& piece : kept) size += piece.size();
        text.reserve(size);
        for (std::string& piece : kept) {
            text += piece;
            std::string().swap(piece);
        }
    } else if (lseek(descriptor, 0, SEEK_SET) < 0) {
        *error = CannotRead(errno);
        return false;
    } else {
        text.reserve(static_cast<std::size_t>(total) + PIECE_BYTES);
    }
    if (!ReadRestOfDescriptor(descriptor, &text, {}, 0, error)) return false;
    DocumentDescription description;
    return ParseDocumentJson(text, &description, error) && BuildDocument(description, document, error);
}

bool ReadDocumentFile(const std::string& path, Document* document, std::string* error) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *error = path + ": " + CannotRead(errno);
        return false;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = path + ": cannot read the document: " + (S_ISREG(info.st_mode) ? std::strerror(errno) : "not a regular file");
        close(descriptor);
        return false;
    }
    const bool read = ReadDocumentDescriptor(descriptor, DescriptorReading{}, document, error);
    close(descriptor);
    if (!read) *error = path + ": " + *error;
    return read;
}

}  // namespace host
