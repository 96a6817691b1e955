// Reading an input file, and importing it when it is a drawing.
#include "host/cli/drawing_input.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/cli/drawing_importer.h"
#include "host/document/document_build.h"
#include "host/document/document_json.h"

namespace tintorama {

namespace {

// No drawing a host could hold comes near this.
constexpr std::streamoff INPUT_MAX_BYTES = std::streamoff{256} << 20;

// The resolution of --resolution: a number the host can hand over.
bool ParseResolution(const std::string& text, double* resolution) {
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno != 0 || !std::isfinite(value)) return false;
    if (!host::ResolutionToFix(value)) return false;
    *resolution = value;
    return true;
}

// Standard input to its end, as long as it stays within INPUT_MAX_BYTES.
bool ReadStandardInput(std::string* text, std::string* error) {
    std::string contents;
    char piece[1 << 16];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::string("standard input: cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        contents.append(piece, static_cast<std::size_t>(n));
        if (static_cast<std::streamoff>(contents.size()) > INPUT_MAX_BYTES) {
            *error = "standard input: more than " + std::to_string(INPUT_MAX_BYTES) + " bytes; at most that many are read";
            return false;
        }
    }
    *text = std::move(contents);
    return true;
}

}  // namespace

bool DrawingChoicesOf(const CommandLine& line, DrawingChoices* choices, std::string* error) {
    DrawingChoices chosen;
    if (line.resolution) {
        if (!ParseResolution(*line.resolution, &chosen.options.resolution)) {
            *error = "--resolution " + *line.resolution +
                     ": not a resolution (pixels per inch, more than 0 and below 32768)";
            return false;
        }
        chosen.given.push_back("--resolution");
    }
    if (line.strokes) {
        // The command line has checked the name.
        chosen.options.strokes = host::svg::StrokeModeNamed(*line.strokes).value_or(host::svg::StrokeMode::Centre);
        chosen.given.push_back("--strokes");
    }
    *choices = std::move(chosen);
    return true;
}

bool ReadInputFile(const std::string& path, std::string* text, std::string* error) {
    if (path == "-") return ReadStandardInput(text, error);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& reason) {
        close(fd);
        *error = path + ": " + reason;
        return false;
    };
    struct stat info {};
    if (fstat(fd, &info) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("cannot be read: not a regular file");
    const std::streamoff size = info.st_size;
    if (size > INPUT_MAX_BYTES) {
        return fail(std::to_string(size) + " bytes; at most " + std::to_string(INPUT_MAX_BYTES) + " are read");
    }
    // The file's size as it stands, read straight into place; a file that
    // grows meanwhile is read to its end all the same. Once the size is
    // read, the end is looked for in a small piece of its own, so that a
    // file that does not grow is held once, in a string of its size.
    std::string contents(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    for (;;) {
        char piece[4096];
        const bool full = done == contents.size();
        const ssize_t n = full ? read(fd, piece, sizeof piece) : read(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        if (full) {
            contents.append(piece, static_cast<std::size_t>(n));
            contents.resize(contents.size() + (1 << 16));
        }
        done += static_cast<std::size_t>(n);
        if (static_cast<std::streamoff>(done) > INPUT_MAX_BYTES) {
            return fail("more than " + std::to_string(INPUT_MAX_BYTES) + " bytes; at most that many are read");
        }
    }
    close(fd);
    contents.resize(done);
    *text = std::move(contents);
    return true;
}

bool ImportDrawing(const std::string& path, std::string text, const host::svg::ImportOptions& options,
                   host::DocumentDescription* description, std::ostream& err, std::string* error) {
    const host::svg::ImportEntry* importer = DrawingImporter(error);
    if (importer == nullptr) {
        *error = path + ": " + *error;
        return false;
    }
    host::svg::ImportResult result;
    const bool imported =
        importer->importDrawing(&text, static_cast<std::size_t>(INPUT_MAX_BYTES), &options, &result, error);
    if (!imported) {
        *error = path + ": " + *error;
        return false;
    }
    for (const std::string& warning : result.warnings) err << "tintorama: " << path << ": warning: " << warning << "\n";
    *description = std::move(result.document);
    return true;
}

}  // namespace tintorama
