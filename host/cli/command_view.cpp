// tintorama view: the picture of an exported file.
#include <filesystem>

#include "host/cli/commands.h"
#include "host/cli/exit_status.h"
#include "host/cli/preview.h"

namespace tintorama {

int RunViewCommand(const CommandLine& line, std::ostream& out, std::ostream& err) {
    std::string picture = line.output.value_or(std::filesystem::path(line.input).replace_extension(".png").string());
    std::string error;
    if (!RenderPreview(line.input, picture, line.size, &error)) {
        err << "tintorama: " << error << "\n";
        return STATUS_FAILED;
    }
    out << picture << "\n";
    return STATUS_OK;
}

}  // namespace tintorama
