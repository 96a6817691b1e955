// tintorama view: a picture of an exported file, or a PDF or SVG file of
// it. "-" reads the file from standard input (through the scratch folder,
// since Ghostscript reads files), "-o -" writes what is made to standard
// output.
#include "host/cli/command_view.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "host/cli/exit_status.h"
#include "host/cli/made_formats.h"
#include "host/cli/output_format.h"
#include "host/cli/preview.h"
#include "host/cli/scratch_folder.h"

namespace tintorama {

int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const bool fromInput = line.input == "-";
    const bool toOutput = line.output == "-";
    FormatOptions options;
    options.format = line.format ? *ParseOutputFormat(*line.format)
                                 : FormatOfName(line.output.value_or(""), OutputFormat::Png);
    options.style.fill = line.fill;
    options.lineWidthGiven = line.lineWidth.has_value();
    if (line.lineWidth) options.style.lineWidth = *line.lineWidth;
    options.size = line.size;
    // A scratch folder where Ghostscript needs files: the file read from
    // standard input, the picture and its procedures.
    std::optional<ScratchFolder> scratch;
    if (fromInput || options.format == OutputFormat::Png) scratch.emplace();
    if (scratch && scratch->Path().empty()) {
        err << "tintorama: " << scratch->Error() << "\n";
        return STATUS_FAILED;
    }
    std::string error;
    std::string eps = line.input;
    if (fromInput) {
        eps = scratch->File("input.eps");
        if (!CopyStandardInputToFile(eps, &error)) {
            err << "tintorama: standard input: cannot be read: " << error << "\n";
            return STATUS_BAD_INPUT;
        }
    }
    // The file is checked before anything is made of it: what is no
    // exported file is the input refused, as for every command.
    int width = 0;
    int height = 0;
    if (!ReadBoundingBox(eps, &width, &height, &error)) {
        if (fromInput) error.replace(0, eps.size(), "standard input");
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    std::string target;
    if (line.output) {
        target = *line.output;
    } else if (fromInput) {
        err << "tintorama: a file read from standard input needs --output for what is made of it\n";
        return STATUS_USAGE;
    } else {
        target = std::filesystem::path(line.input).replace_extension(FormatExtension(options.format)).string();
    }
    // What is made must not take the place of the file it shows.
    struct stat shown {}, made {};
    if (!toOutput && stat(eps.c_str(), &shown) == 0 && stat(target.c_str(), &made) == 0 &&
        shown.st_dev == made.st_dev && shown.st_ino == made.st_ino) {
        err << "tintorama: " << target << ": is the file to view itself; choose another --output\n";
        return STATUS_BAD_INPUT;
    }
    if (line.verbose) {
        err << "tintorama: " << (fromInput ? "standard input" : line.input) << ": " << width << " x " << height
            << " points";
        if (options.format == OutputFormat::Png) {
            err << ", rendered at " << PreviewResolution(width, height, line.size) << " pixels an inch";
        }
        err << "\n";
    }
    if (options.format == OutputFormat::Png && line.size > 0 && line.size < PictureMinSide(width, height)) {
        err << "tintorama: --size " << line.size << ": a picture of " << width << " x " << height
            << " points needs at least " << PictureMinSide(width, height)
            << " pixels on its longer side (Ghostscript draws at no less than 2 pixels an inch)\n";
        return STATUS_USAGE;
    }
    // A picture of a very large box is kept to a size that can be drawn
    // and opened, and the user is told.
    if (options.format == OutputFormat::Png && line.size == 0 && DefaultPictureIsCapped(width, height) &&
        !line.quiet) {
        err << "tintorama: " << (fromInput ? "standard input" : line.input) << ": " << width << " x " << height
            << " points: the picture is drawn " << PICTURE_DEFAULT_MAX_SIDE
            << " pixels on its longer side, not at 144 pixels an inch (--size PIXELS sets another size, up to "
               "20000)\n";
    }
    if (scratch) options.scratch = scratch->Path();
    const SaveOutcome outcome = MakeFormatFile(eps, options, target, true, &error);
    if (outcome != SaveOutcome::Saved) {
        if (fromInput) {
            for (std::size_t at = error.find(eps); at != std::string::npos; at = error.find(eps)) {
                error.replace(at, eps.size(), "standard input");
            }
        }
        err << "tintorama: " << error << "\n";
        return outcome == SaveOutcome::Refused ? STATUS_BAD_INPUT : STATUS_FAILED;
    }
    if (toOutput) {
        if (!line.quiet) err << "tintorama: " << (options.format == OutputFormat::Png ? "rendered" : "written")
                             << " to standard output\n";
        return STATUS_OK;
    }
    if (!line.quiet) out << target << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
