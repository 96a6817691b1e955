// tintorama import: an SVG drawing as a JSON document, checked by the
// host's own document checker, on standard output or saved to a file as an
// export saves its file; either way written a piece at a time.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <sys/stat.h>

#include "host/cli/commands.h"
#include "host/cli/drawing_input.h"
#include "host/cli/eps_input.h"
#include "host/cli/exit_status.h"
#include "host/cli/output_name.h"
#include "host/cli/user_file_save.h"
#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "platform/host_calls.h"

namespace tintorama {

namespace {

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
    std::string text;
    OutputName output;
    if (toFile && !CheckOutputName(*line.output, &output, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    if (toFile && !fromInput && SameFile(*line.output, line.input)) {
        err << "tintorama: " << *line.output << ": is the drawing itself; choose another --output\n";
        return STATUS_BAD_INPUT;
    }
    host::DocumentDescription description;
    // An exported file is told from a drawing by its first bytes; it is
    // read at a point a pixel unless --resolution says otherwise.
    const bool read = ReadInputFile(line.input, &text, &error);
    const bool exported = read && IsExportedFile(text);
    if (exported) {
        options.resolution = line.resolution ? options.resolution : 72;
        if (fromInput && !line.name) options.name = "stdin.eps";
    }
    if (!read || !(exported ? ImportExportedFile(shown, text, options.name, options.resolution, &description, &error)
                            : ImportDrawing(shown, std::move(text), options, &description, err, &error))) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    // The document must pass the checks every document passes.
    if (!host::CheckDocument(description, &error)) {
        err << "tintorama: " << shown << ": the imported document is refused: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    const std::size_t paths = description.paths.size();
    const std::string pathCount = std::to_string(paths) + (paths == 1 ? " path" : " paths");
    if (line.verbose) {
        err << "tintorama: " << shown << ": " << description.columns << " x " << description.rows
            << " pixels at " << options.resolution << " pixels an inch, " << pathCount << "\n";
    }
    // The result line: on standard output, or on standard error when
    // standard output holds the document itself, which goes there a piece
    // at a time as it is written.
    const std::string result = "imported " + pathCount + " into ";
    if (!toFile) {
        host::WriteDocumentJson(description, [&out](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
        out.flush();
        if (!out) {
            err << "tintorama: standard output: cannot be written\n";
            return STATUS_FAILED;
        }
        if (!line.quiet) err << "tintorama: " << result << "standard output\n";
        return STATUS_OK;
    }
    // Saved as it is written, a piece at a time, never whole in memory.
    const auto pieces = [&description](const FilePiece& put) { host::WriteDocumentJson(description, put); };
    if (SaveUserFile(*line.output, output.posixPath, pieces, true, &error) != SaveOutcome::Saved) {
        err << "tintorama: failed: " << error << "\n";
        return STATUS_FAILED;
    }
    if (!line.quiet) out << result << *line.output << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
