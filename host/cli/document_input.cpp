// Reads a document file or standard input: its first bytes tell a drawing
// from a document; a document then goes to the streaming reader as the
// bytes arrive, a drawing is read whole and imported.
#include "host/cli/document_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/cli/drawing_input.h"
#include "host/document/document_build.h"
#include "host/document/document_file.h"
#include "host/document/document_json.h"
#include "host/svg/drawing_kind.h"

namespace tintorama {

namespace {

constexpr std::size_t PIECE_BYTES = 1 << 20;
// The first read: enough to tell a drawing from a document.
constexpr std::size_t HEAD_BYTES = 4096;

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
    if (static_cast<std::uintmax_t>(total) > host::MAX_DOCUMENT_BYTES) {
        return fail(host::TooLargeRefusal(static_cast<std::uintmax_t>(total)));
    }

    // The first characters tell a drawing from a document: read until one
    // that is not blank (or the end).
    std::string head;
    for (;;) {
        const std::size_t before = head.size();
        head.resize(before + HEAD_BYTES);
        const ssize_t n = read(fd, head.data() + before, HEAD_BYTES);
        if (n < 0 && errno == EINTR) {
            head.resize(before);
            continue;
        }
        if (n < 0) return fail(std::string("cannot read the document: ") + std::strerror(errno));
        head.resize(before + static_cast<std::size_t>(n));
        if (n == 0) break;
        if (head.size() > host::MAX_DOCUMENT_BYTES) return fail(host::TooLargeRefusal());
        if (progress) progress(static_cast<std::int64_t>(head.size()), total);
        std::string_view text = head;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) break;
    }

    if (host::svg::LooksLikeSvg(head) || host::svg::IsGzip(head)) {
        // A drawing (or a compressed one) is imported from its whole text.
        std::string text = std::move(head);
        if (total > 0) text.reserve(static_cast<std::size_t>(total) + PIECE_BYTES);
        std::string reason;
        if (!host::ReadRestOfDescriptor(fd, &text, progress, total, &reason)) return fail(reason);
        if (!fromInput) close(fd);
        if (checking) checking();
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
    // A document is read as its bytes arrive, never whole in memory but
    // when the checking pass needs it.
    host::DescriptorReading how;
    how.head = head;
    how.progress = progress;
    how.checking = checking;
    std::string reason;
    const bool read = host::ReadDocumentDescriptor(fd, how, document, &reason);
    if (!fromInput) close(fd);
    if (!read) *error = shown + ": " + reason;
    return read;
}

}  // namespace tintorama
