// Reading a document from a descriptor: the quick pass fed straight from
// read(), the checking pass only for what the quick pass leaves to it.
#include "host/document/document_file.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"

namespace host {

namespace {

constexpr std::size_t PIECE_BYTES = std::size_t{1} << 20;
// A file from this size on has its paths read by several threads. Whole
// exports side by side, with threads and without: 1.15x the wall time at
// 1 MB, 1.07x at 2.5 MB, 0.84x at 5 MB, 0.72x at 10 MB, 0.5-0.67x from
// 40 MB on.
constexpr std::uint64_t PARALLEL_FROM = std::uint64_t{4} << 20;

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

namespace {

// What cannot be read again (a pipe, a terminal) is read as it comes: the
// head first, then the descriptor, every piece kept for the checking pass.
DocumentSource StreamSource(int descriptor, const DescriptorReading& how, std::int64_t total,
                            std::vector<std::string>* kept, std::atomic<int>* readError) {
    auto headAt = std::make_shared<std::size_t>(0);
    auto done = std::make_shared<std::int64_t>(static_cast<std::int64_t>(how.head.size()));
    return [=, &how](char* at, std::size_t room) -> long {
        if (*headAt < how.head.size()) {
            const std::size_t n = std::min(room, how.head.size() - *headAt);
            std::memcpy(at, how.head.data() + *headAt, n);
            *headAt += n;
            return static_cast<long>(n);
        }
        const ssize_t n = ReadSome(descriptor, at, room);
        if (n < 0) {
            *readError = errno;
            return -1;
        }
        if (n > 0) kept->emplace_back(at, static_cast<std::size_t>(n));
        *done += n;
        if (n > 0 && how.progress) how.progress(*done, total);
        return static_cast<long>(n);
    };
}

// The threads that read a large file's paths: one per processor this
// process may run on, at most four (each more gains less: 53 MB read by
// eight took as long as by four, with more memory).
unsigned ReadingThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                              : static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp(processors, 1, 4));
}

}  // namespace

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

    std::atomic<int> readError{0};
    std::string refusal;
    StreamOutcome outcome;
    if (!keep) {
        // A file is read where the reader asks, by as many threads as pay
        // for a large one; the head is read again from the file.
        const off_t at = lseek(descriptor, 0, SEEK_CUR);
        const auto base = static_cast<std::uint64_t>(at) - std::min<std::uint64_t>(static_cast<std::uint64_t>(at), how.head.size());
        PlacedText text;
        text.size = static_cast<std::uint64_t>(total) - std::min<std::uint64_t>(static_cast<std::uint64_t>(total), base);
        text.readAt = [&readError, descriptor, base](std::uint64_t offset, char* into, std::size_t room) -> long {
            for (;;) {
                const ssize_t n = ::pread(descriptor, into, room, static_cast<off_t>(base + offset));
                if (n >= 0) return static_cast<long>(n);
                if (errno != EINTR) {
                    readError = errno;
                    return -1;
                }
            }
        };
        if (text.size >= PARALLEL_FROM) text.threads = ReadingThreads();
        if (how.progress) {
            text.progress = [&how, total](std::uint64_t done) { how.progress(static_cast<std::int64_t>(done), total); };
        }
        outcome = StreamDocumentAt(text, document, &refusal);
    } else {
        outcome = StreamDocument(StreamSource(descriptor, how, total, &kept, &readError), document, &refusal);
    }
    switch (outcome) {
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
