// tintorama view: the picture of an exported file. "-" reads the file from
// standard input, "-o -" writes the picture to standard output; either goes
// through the scratch folder, since Ghostscript reads and writes files.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "host/cli/commands.h"
#include "host/cli/exit_status.h"
#include "host/cli/preview.h"
#include "host/cli/scratch_folder.h"

namespace tintorama {

int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    const bool fromInput = line.input == "-";
    const bool toOutput = line.output == "-";
    std::optional<ScratchFolder> scratch;
    if (fromInput || toOutput) {
        scratch.emplace();
        if (scratch->Path().empty()) {
            err << "tintorama: " << scratch->Error() << "\n";
            return STATUS_FAILED;
        }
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
    // The file is checked before Ghostscript is run: what is no exported
    // file is the input refused, as for every command.
    int width = 0;
    int height = 0;
    if (!ReadBoundingBox(eps, &width, &height, &error)) {
        if (fromInput) error.replace(0, eps.size(), "standard input");
        err << "tintorama: " << error << "\n";
        return STATUS_BAD_INPUT;
    }
    std::string picture;
    if (toOutput) {
        picture = scratch->File("picture.png");
    } else if (line.output) {
        picture = *line.output;
    } else if (fromInput) {
        err << "tintorama: a file read from standard input needs --output for its picture\n";
        return STATUS_USAGE;
    } else {
        picture = std::filesystem::path(line.input).replace_extension(".png").string();
    }
    // The picture must not take the place of the file it shows.
    struct stat shown {}, target {};
    if (!toOutput && stat(eps.c_str(), &shown) == 0 && stat(picture.c_str(), &target) == 0 &&
        shown.st_dev == target.st_dev && shown.st_ino == target.st_ino) {
        err << "tintorama: " << picture << ": is the file to view itself; choose another --output\n";
        return STATUS_BAD_INPUT;
    }
    if (line.verbose) {
        err << "tintorama: " << (fromInput ? "standard input" : line.input) << ": " << width << " x " << height
            << " points, rendered at " << PreviewResolution(width, height, line.size) << " pixels an inch\n";
    }
    if (!RenderPreview(eps, picture, line.size, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_FAILED;
    }
    if (toOutput) {
        if (!CopyFileToStandardOutput(picture, &error)) {
            err << "tintorama: failed: the picture could not be written to standard output: " << error << "\n";
            return STATUS_FAILED;
        }
        if (!line.quiet) err << "tintorama: rendered to standard output\n";
        return STATUS_OK;
    }
    if (!line.quiet) out << picture << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
