// tintorama import: an SVG drawing as a JSON document, checked by the
// host's own document checker, on standard output or saved to a file as an
// export saves its file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "host/cli/commands.h"
#include "host/cli/drawing_input.h"
#include "host/cli/exit_status.h"
#include "host/cli/export_report.h"
#include "host/cli/output_name.h"
#include "host/document_build.h"
#include "host/document_json.h"
#include "platform/host_calls.h"

namespace tintorama {

namespace {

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

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

int RunImportCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    host::svg::ImportOptions options;
    options.name = line.name.value_or(host::svg::BaseName(line.input));
    if (line.resolution && !ParseResolution(*line.resolution, &options.resolution)) {
        err << "tintorama: --resolution " << *line.resolution
            << ": not a resolution (pixels per inch, more than 0 and below 32768)\n";
        return STATUS_USAGE;
    }
    bool toFile = line.output && *line.output != "-";
    std::string text, error;
    OutputName output;
    if (toFile && !CheckOutputName(*line.output, &output, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    if (toFile && SameFile(*line.output, line.input)) {
        err << "tintorama: " << *line.output << ": is the drawing itself; choose another --output\n";
        return STATUS_BAD_INPUT;
    }
    host::DocumentDescription description;
    if (!ReadInputFile(line.input, &text, &error) ||
        !ImportDrawing(line.input, text, options, &description, err, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    // The document must pass the checks every document passes.
    host::Document checked;
    if (!host::BuildDocument(description, &checked, &error)) {
        err << "tintorama: " << line.input << ": the imported document is refused: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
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
    ClearPlatformLastError();
    if (!SaveWholeFile(output.dosName.c_str(), json)) {
        err << "tintorama: " << DescribeWriteFailure(*line.output, GetPlatformLastError(), output.posixPath) << "\n";
        return STATUS_FAILED;
    }
    err << "tintorama: imported " << description.paths.size() << " paths into " << *line.output << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
