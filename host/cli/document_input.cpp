// Reads a document file or standard input a piece at a time, then hands
// the text to the document reader.
#include "host/cli/document_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/cli/drawing_input.h"
#include "host/document_build.h"
#include "host/document_json.h"
#include "host/svg/gzip_text.h"

namespace tintorama {

namespace {

constexpr std::size_t PIECE_BYTES = 1 << 20;

}  // namespace

std::string DocumentShownName(const std::string& path) { return path == "-" ? "standard input" : path; }

bool ReadDocumentInput(const std::string& path, const DrawingChoices& drawing,
                       const std::function<void(std::int64_t, std::int64_t)>& progress,
                       const std::function<void()>& checking, host::Document* document, std::ostream& err,
                       std::string* error) {
    const std::string shown = DocumentShownName(path);
    const bool fromInput = path == "-";
    const int fd = fromInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = shown + ": cannot read the document: " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& reason) {
        if (!fromInput) close(fd);
        *error = shown + ": " + reason;
        return false;
    };
    struct stat info {};
    if (fstat(fd, &info) != 0) return fail(std::string("cannot read the document: ") + std::strerror(errno));
    if (!fromInput && !S_ISREG(info.st_mode)) return fail("cannot read the document: not a regular file");
    const std::int64_t total = S_ISREG(info.st_mode) ? static_cast<std::int64_t>(info.st_size) : 0;
    const std::string tooLarge = "too large for a document (at most " + std::to_string(host::MAX_DOCUMENT_BYTES) +
                                 " bytes)";
    if (static_cast<std::uintmax_t>(total) > host::MAX_DOCUMENT_BYTES) {
        return fail(std::to_string(total) + " bytes is " + tooLarge);
    }
    std::string text;
    // Room for the whole file and the last piece's read beyond it, so that
    // the text is never moved to a larger copy while it grows.
    if (total > 0) text.reserve(static_cast<std::size_t>(total) + PIECE_BYTES);
    for (;;) {
        const std::size_t before = text.size();
        text.resize(before + PIECE_BYTES);
        const ssize_t n = read(fd, text.data() + before, PIECE_BYTES);
        if (n < 0 && errno == EINTR) {
            text.resize(before);
            continue;
        }
        if (n < 0) return fail(std::string("cannot read the document: ") + std::strerror(errno));
        text.resize(before + static_cast<std::size_t>(n));
        if (n == 0) break;
        if (text.size() > host::MAX_DOCUMENT_BYTES) return fail(tooLarge);
        if (progress) progress(static_cast<std::int64_t>(text.size()), total);
    }
    if (!fromInput) close(fd);
    if (checking) checking();
    if (host::svg::LooksLikeSvg(text) || host::svg::IsGzip(text)) {
        host::svg::ImportOptions options = drawing.options;
        options.name = host::svg::BaseName(fromInput ? std::string("stdin.svg") : path);
        host::DocumentDescription description;
        if (!ImportDrawing(shown, std::move(text), options, &description, err, error)) return false;
        if (!host::BuildDocument(description, document, error)) {
            *error = shown + ": the imported document is refused: " + *error;
            return false;
        }
        return true;
    }
    for (const std::string& option : drawing.given) {
        err << "tintorama: " << shown << ": warning: " << option
            << " applies to drawings; this is a document, which has its own paths and resolution\n";
    }
    std::string reason;
    if (!host::ParseDocument(text, document, &reason)) {
        *error = shown + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace tintorama
