// tintorama import: an SVG drawing as a JSON document, checked by the
// host's own document checker, on standard output or written to a file in
// one step (a new file beside the old one, renamed over it).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/cli/commands.h"
#include "host/cli/drawing_input.h"
#include "host/cli/eps_input.h"
#include "host/cli/exit_status.h"
#include "host/document_build.h"
#include "host/document_json.h"

namespace tintorama {

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes text to path so that the file is either the old one or the whole
// new one: a new file in the same directory, flushed, renamed over path.
// An existing file's permissions carry over.
bool ReplaceFile(const std::string& path, const std::string& text, std::string* error) {
    std::size_t slash = path.find_last_of('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string temporary = directory + "/.tintorama-import-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *error = path + ": cannot create a file in " + directory + ": " + std::strerror(errno);
        return false;
    }
    struct stat old {};
    mode_t mode = 0;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    int saved = errno;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        if (ok) saved = errno;
        unlink(temporary.c_str());
        *error = path + ": cannot be written: " + std::strerror(saved);
        return false;
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

int RunImportCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    DrawingChoices choices;
    std::string error;
    if (!DrawingChoicesOf(line, &choices, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_USAGE;
    }
    host::svg::ImportOptions options = choices.options;
    const bool fromInput = line.input == "-";
    const std::string shown = fromInput ? "standard input" : line.input;
    options.name = line.name.value_or(host::svg::BaseName(fromInput ? std::string("stdin.svg") : line.input));
    bool toFile = line.output && *line.output != "-";
    if (toFile && !fromInput && SameFile(*line.output, line.input)) {
        err << "tintorama: " << *line.output << ": is the drawing itself; choose another --output\n";
        return STATUS_BAD_INPUT;
    }
    std::string text;
    host::DocumentDescription description;
    // An exported file is told from a drawing by its first line; it is read
    // at a point a pixel unless --resolution says otherwise.
    const bool read = ReadInputFile(line.input, &text, &error);
    const bool exported = read && IsExportedFile(text);
    if (exported) {
        options.resolution = line.resolution ? options.resolution : 72;
        if (fromInput && !line.name) options.name = "stdin.eps";
    }
    if (!read || !(exported ? ImportExportedFile(shown, text, options.name, options.resolution, &description, &error)
                            : ImportDrawing(shown, text, options, &description, err, &error))) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    // The document must pass the checks every document passes.
    host::Document checked;
    if (!host::BuildDocument(description, &checked, &error)) {
        err << "tintorama: " << shown << ": the imported document is refused: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    if (line.verbose) {
        err << "tintorama: " << shown << ": " << description.columns << " x " << description.rows
            << " pixels at " << options.resolution << " pixels an inch, " << description.paths.size() << " paths\n";
    }
    // The result line, on standard output when that does not hold the
    // document itself (which is then the result).
    const std::string result = "imported " + std::to_string(description.paths.size()) + " paths into ";
    std::string json = host::WriteDocumentJson(description);
    if (!toFile) {
        out << json;
        out.flush();
        if (!out) {
            err << "tintorama: standard output: cannot be written\n";
            return STATUS_FAILED;
        }
        return STATUS_OK;
    }
    if (!ReplaceFile(*line.output, json, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_FAILED;
    }
    if (!line.quiet) out << result << *line.output << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
